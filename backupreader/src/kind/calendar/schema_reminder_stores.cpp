#include "kind/calendar/schema_reminder_stores.h"

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "kind/calendar/calendar.h"
#include "kind/device_database.h"

namespace br {
namespace {

struct StoreFolder {
    const char *domain;
    std::string_view folder;
};

const StoreFolder kStoreFolders[] = {
    {"HomeDomain", "Library/Reminders/Container_v1/Stores/"},
    {"AppDomainGroup-group.com.apple.reminders", "Container_v1/Stores/"},
};
const std::string_view kStorePrefix = "Data-";
const std::string_view kStoreSuffix = ".sqlite";

bool IsStore(const Catalogue &catalogue, const CatalogueFile &file)
{
    for (const StoreFolder &store : kStoreFolders) {
        if (!catalogue.InDomain(file, store.domain) || file.path.substr(0, store.folder.size()) != store.folder)
            continue;
        const std::string_view name = file.path.substr(store.folder.size());
        if (name.size() > kStorePrefix.size() + kStoreSuffix.size() && name.find('/') == std::string_view::npos &&
            name.substr(0, kStorePrefix.size()) == kStorePrefix &&
            name.substr(name.size() - kStoreSuffix.size()) == kStoreSuffix)
            return true;
    }
    return false;
}

// A reminder without a due date has no start: empty.  An all-day due date
// is a floating time, its date the same in every zone.
std::string DateOrNothing(const DeviceDatabase::Row &row, const char *column, bool floating)
{
    return row.IsNull(column) ? std::string() : ItemDate(static_cast<std::int64_t>(row.Real(column)), floating);
}

void AddReminder(const DeviceDatabase::Row &row, std::vector<CalendarItem *> &items)
{
    if (row.Integer("ZMARKEDFORDELETION") == 1)
        return;
    CalendarItem *item = new CalendarItem;
    items.push_back(item);
    const bool allDay = row.Integer("ZALLDAY") != 0;
    const std::string zone = row.Text("ZTIMEZONE");
    item->type = 0;
    item->title = row.IsNull("ZTITLE") ? row.Text("ZTITLE1") : row.Text("ZTITLE");
    item->description = row.Text("ZNOTES");
    item->startDate = DateOrNothing(row, "ZDUEDATE", allDay || IsFloatingZone(zone));
    item->endDate = item->startDate;
    item->area = IsFloatingZone(zone) ? std::string() : zone;
    item->allDay = allDay ? "YES" : "NO";
    item->status = row.Integer("ZCOMPLETED") != 0 ? "Completed" : "Uncompleted";
}

void ReadStore(const Catalogue &catalogue, std::size_t index, std::vector<CalendarItem *> &items)
{
    DeviceDatabase db(catalogue, index);
    const std::vector<const char *> columns = {"ZTITLE",     "ZTITLE1",   "ZNOTES",
                                               "ZDUEDATE",   "ZCOMPLETED", "ZMARKEDFORDELETION",
                                               "ZALLDAY",    "ZTIMEZONE"};
    auto add = [&items](const DeviceDatabase::Row &row) { AddReminder(row, items); };
    if (!db.Columns("ZREMCDREMINDER").empty()) {
        db.Select("ZREMCDREMINDER", columns, "order by Z_PK", add);
        return;
    }
    // One table for lists and reminders: Core Data numbers the entity per file.
    if (!db.Columns("ZREMCDOBJECT").empty() && !db.Columns("Z_PRIMARYKEY").empty())
        db.Select("ZREMCDOBJECT", columns,
                  "where Z_ENT = (select Z_ENT from Z_PRIMARYKEY where Z_NAME = 'REMCDReminder') order by Z_PK", add);
}

} // namespace

void ReadReminderStores(const Catalogue &catalogue, std::vector<CalendarItem *> &items)
{
    for (std::size_t i = 0, count = catalogue.Count(); i < count; ++i)
        if (IsStore(catalogue, catalogue.File(i)))
            ReadStore(catalogue, i, items);
}

} // namespace br
