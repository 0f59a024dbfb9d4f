#include "carve/device_tables.h"

#include <cstring>
#include <vector>

namespace br::carve {
namespace {

// 2001 to 2100 as each kind of date column counts it.
enum class Dates { Cocoa, CocoaOrNanoseconds, Unix };

struct DeviceTable {
    const char *table;
    std::vector<const char *> identity;
    Dates unit;
    std::vector<const char *> dates;
};

const DeviceTable kTables[] = {
    {"message", {"guid"}, Dates::CocoaOrNanoseconds, {"date"}},
    {"chat_message_join", {"chat_id", "message_id"}, Dates::CocoaOrNanoseconds, {"message_date"}},
    {"chat", {"guid"}, Dates::CocoaOrNanoseconds, {}},
    {"call", {"date", "address"}, Dates::Unix, {"date"}},
    {"ZCALLRECORD", {"ZUNIQUE_ID"}, Dates::Cocoa, {"ZDATE"}},
    {"ABPerson", {"GUID"}, Dates::Cocoa, {"CreationDate", "ModificationDate"}},
    {"ABMultiValue", {"record_id", "UID"}, Dates::Cocoa, {}},
    {"history_items", {"url"}, Dates::Cocoa, {}},
    {"history_visits", {"history_item", "visit_time"}, Dates::Cocoa, {"visit_time"}},
    {"ZICCLOUDSYNCINGOBJECT", {"ZIDENTIFIER"}, Dates::Cocoa, {"ZCREATIONDATE1", "ZCREATIONDATE3", "ZMODIFICATIONDATE1"}},
    {"ZICNOTEDATA", {"ZNOTE"}, Dates::Cocoa, {}},
    {"ZNOTE", {"ZGUID"}, Dates::Cocoa, {"ZCREATIONDATE", "ZMODIFICATIONDATE"}},
    {"ZNOTEBODY", {"ZOWNER"}, Dates::Cocoa, {}},
};

const std::int64_t kCocoa2100 = 3155760000LL; // 2100-01-01 in Cocoa seconds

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
                shape.Range(column, 978307200, 4102444800);
            else
                shape.Range(column, 1, known.unit == Dates::Cocoa ? kCocoa2100 : kCocoa2100 * 1000000000LL);
        }
    }
    return shape;
}

} // namespace br::carve
