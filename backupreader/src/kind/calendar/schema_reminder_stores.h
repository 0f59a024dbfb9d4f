/*
** Reminders of iOS 13 and later, which left Calendar.sqlitedb for Core Data
** stores Container_v1/Stores/Data-*.sqlite: under HomeDomain
** Library/Reminders/ up to iOS 16, in the Reminders app group from iOS 17.
** iOS 16 gave reminders their own table ZREMCDREMINDER; iOS 13-15 keep them
** in ZREMCDOBJECT as the REMCDReminder entity.
*/
#ifndef SCHEMA_REMINDER_STORES_H
#define SCHEMA_REMINDER_STORES_H

#include <vector>

namespace br {

class Catalogue;
class CalendarItem;

// Appends the reminders of every store, stores in catalogue order and rows in
// Z_PK order, as reminder items (type 0): title, notes as description, due
// date as start date, completion as status.  Rows marked for deletion are
// left out.
void ReadReminderStores(const Catalogue &catalogue, std::vector<CalendarItem *> &items);

} // namespace br

#endif
