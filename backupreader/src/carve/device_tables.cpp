#include "carve/device_tables.h"

#include <cstring>
#include <vector>

namespace br::carve {
namespace {

// 2001 to 2100 as each kind of date column counts it.
enum class Dates { Cocoa, CocoaOrNanoseconds, Unix };

// What a column of numbers that are not dates holds.
struct Bound {
    const char *column;
    std::int64_t least, most;
};

struct DeviceTable {
    const char *table;
    std::vector<const char *> identity;
    Dates unit;
    std::vector<const char *> dates;
    std::vector<Bound> bounds;
    std::vector<const char *> set; // columns every row of the phone's sets
};

const DeviceTable kTables[] = {
    {"message", {"guid"}, Dates::CocoaOrNanoseconds, {"date"}, {}, {}},
    {"chat_message_join", {"chat_id", "message_id"}, Dates::CocoaOrNanoseconds, {"message_date"}, {},
     {"chat_id", "message_id"}},
    {"chat", {"guid"}, Dates::CocoaOrNanoseconds, {}, {}, {}},
    {"attachment", {"guid"}, Dates::CocoaOrNanoseconds, {}, {}, {}},
    {"message_attachment_join", {"message_id", "attachment_id"}, Dates::CocoaOrNanoseconds, {},
     {{"message_id", 1, 2147483647}, {"attachment_id", 1, 2147483647}}, {"message_id", "attachment_id"}},
    {"call", {"date", "address"}, Dates::Unix, {"date"}, {}, {}},
    {"ZCALLRECORD", {"ZUNIQUE_ID"}, Dates::Cocoa, {"ZDATE"}, {}, {}},
    {"ABPerson", {"GUID"}, Dates::Cocoa, {"CreationDate", "ModificationDate"}, {}, {}},
    // A person's row, a property of the address book's few (phone 3, e-mail
    // 4, address 5, ...), the value's place among the person's, a label's row.
    {"ABMultiValue", {"record_id", "UID"}, Dates::Cocoa, {},
     {{"record_id", 1, 2147483647}, {"property", 1, 99}, {"identifier", 0, 65535}, {"label", 1, 2147483647}},
     {"record_id", "property"}},
    {"history_items", {"url"}, Dates::Cocoa, {}, {}, {}},
    {"history_visits", {"history_item", "visit_time"}, Dates::Cocoa, {"visit_time"}, {}, {"history_item"}},
    // Core Data numbers its entities from 1, a few dozen in a store.
    {"ZICCLOUDSYNCINGOBJECT", {"ZIDENTIFIER"}, Dates::Cocoa, {"ZCREATIONDATE1", "ZCREATIONDATE3", "ZMODIFICATIONDATE1"},
     {{"Z_ENT", 1, 9999}}, {"Z_ENT"}},
    {"ZICNOTEDATA", {"ZNOTE"}, Dates::Cocoa, {}, {{"Z_ENT", 1, 9999}, {"ZNOTE", 1, 2147483647}}, {"Z_ENT", "ZNOTE"}},
    {"ZNOTE", {"ZGUID"}, Dates::Cocoa, {"ZCREATIONDATE", "ZMODIFICATIONDATE"}, {}, {}},
    {"ZNOTEBODY", {"ZOWNER"}, Dates::Cocoa, {}, {}, {"ZOWNER"}},
};


} // namespace

TableShape DeviceTableShape(DeviceDatabase &db, const char *table)
{
    TableShape shape(db, table);
    for (const DeviceTable &known : kTables) {
        if (std::strcmp(known.table, table) != 0)
            continue;
        shape.Identify(known.identity);
        for (const char *column : known.dates) {
            if (known.unit == Dates::Unix)
                shape.Date(column, 978307200, 4102444800);
            else
                shape.Date(column, 1, known.unit == Dates::Cocoa ? kCocoa2100 : kCocoa2100 * 1000000000LL);
        }
        for (const Bound &bound : known.bounds)
            shape.Range(bound.column, bound.least, bound.most);
        shape.Require(known.set);
    }
    return shape;
}

} // namespace br::carve
