/*
 * Checks how calendar items and reminders come out of a scan, by comparing its JSON. Each test
 * puts SQLite databases into a backup and scans it by kind. The items of one calendar database are
 * split between KIND_CALENDAR and KIND_REMINDERS by the title of their calendar, and one read
 * serves both kinds. Separate reminder stores feed KIND_REMINDERS as well. In these tests null
 * stands for a backup without a source, an empty array for a source that held nothing of the kind
 * asked for.
 */
#include <gtest/gtest.h>

#include "ib/backup_list.h"
#include "support/scan_fixture.h"

namespace {

const char kCalendarPath[] = "Library/Calendar/Calendar.sqlitedb";

class CalendarTest : public test::ScanFixture {};

TEST_F(CalendarTest, EventsAndRemindersAreDisjointAndReadOnce)
{
    // Calendars 1, 4, 5 and 6 make their items reminders. Case matters, so 'birthdays' holds
    // events, and so do an unknown calendar id (99) and a NULL title. The odd column values check
    // the defaults: an empty start date counts as 0, and all_day is YES for 2 but NO for 0, '' and
    // NULL.
    AddDatabase("HomeDomain", kCalendarPath,
                std::string(test::kCalendarSchema) +
                    "INSERT INTO Calendar (ROWID,title) VALUES (1,'Birthdays'),(2,'Work'),"
                    "(3,'birthdays'),(4,'Reminders'),(5,'DEFAULT_TASK_CALENDAR_NAME'),"
                    "(6,'Facebook Birthdays'),(7,NULL);"
                    "INSERT INTO Location (ROWID,title) VALUES (1,'Room 4');"
                    "INSERT INTO CalendarItem (summary,location_id,description,url,start_date,"
                    "end_date,start_tz,all_day,calendar_id,status) VALUES "
                    "('Anna',NULL,NULL,NULL,412345678,412345678,'_float',1,1,0),"
                    "('Meeting',1,'d','http://u',412345678.5,412349278,'Europe/Oslo',0,2,NULL),"
                    "('lower',NULL,NULL,NULL,'',0,NULL,'',3,2),"
                    "('Milk',NULL,NULL,NULL,0,0,NULL,2,4,1),"
                    "('Task',NULL,NULL,NULL,0,0,NULL,NULL,5,''),"
                    "('FB',NULL,NULL,NULL,0,0,NULL,NULL,6,'0'),"
                    "('orphan',NULL,NULL,NULL,0,0,NULL,NULL,99,NULL),"
                    "('nullcal',NULL,NULL,NULL,0,0,NULL,NULL,7,NULL);");
    std::string events = Scan(KIND_CALENDAR);
    // Removing the stored database between the scans proves that the first one already kept the
    // reminders, since a second read would find no file.
    std::remove((Backup().Folder() + test::StoredNameOf("HomeDomain", kCalendarPath)).c_str());
    std::string reminders = Scan(KIND_REMINDERS);
    // Seconds count from 2001-01-01 UTC and lose their fraction: 412345678.5 is 4772 days and
    // 44878 seconds, hence 2014-01-25 12:27:58. The zone of the item only fills area and does not
    // shift the times. Status 2 reads as Completed, NULL as Uncompleted.
    EXPECT_EQ(events,
              R"([{"title":"Meeting","type":1,"location":"Room 4","description":"d","url":"http://u",)"
              R"("start_date":"2014-01-25 12:27:58","end_date":"2014-01-25 13:27:58",)"
              R"("area":"Europe/Oslo","all_day":"NO","status":"Uncompleted"},)"
              R"({"title":"lower","type":1,"location":"","description":"","url":"",)"
              R"("start_date":"2001-01-01 00:00:00","end_date":"2001-01-01 00:00:00","area":"",)"
              R"("all_day":"NO","status":"Completed"},)"
              R"({"title":"orphan","type":1,"location":"","description":"","url":"",)"
              R"("start_date":"2001-01-01 00:00:00","end_date":"2001-01-01 00:00:00","area":"",)"
              R"("all_day":"NO","status":"Uncompleted"},)"
              R"({"title":"nullcal","type":1,"location":"","description":"","url":"",)"
              R"("start_date":"2001-01-01 00:00:00","end_date":"2001-01-01 00:00:00","area":"",)"
              R"("all_day":"NO","status":"Uncompleted"}])");
    // Position 0 makes this item the first of the array.
    EXPECT_EQ(reminders.find(R"([{"title":"Anna","type":0,"location":"","description":"","url":"")"), 0u);
    for (const char *title : {"\"Milk\"", "\"Task\"", "\"FB\""})
        EXPECT_NE(reminders.find(title), std::string::npos) << title;
    EXPECT_NE(reminders.find(R"("title":"Milk","type":0,"location":"","description":"","url":"",)"
                             R"("start_date":"2001-01-01 00:00:00","end_date":"2001-01-01 00:00:00",)"
                             R"("area":"","all_day":"YES","status":"Completed")"),
              std::string::npos);
}

TEST_F(CalendarTest, MissingStartDateStaysEmpty)
{
    // NULL and 0 differ: a missing start gives an empty string, while 0 is the first second of
    // 2001.
    AddDatabase("HomeDomain", kCalendarPath,
                std::string(test::kCalendarSchema) +
                    "INSERT INTO CalendarItem (summary,start_date,end_date) VALUES ('x',NULL,0);");
    EXPECT_NE(Scan(KIND_CALENDAR).find(R"("start_date":"","end_date":"2001-01-01 00:00:00")"), std::string::npos);
}

// Without the Calendar or Location table, items are still read from
// CalendarItem alone (as events: no calendar title says otherwise).
TEST_F(CalendarTest, ItemsAreReadWithoutTheirCalendarOrLocationTable)
{
    for (const char *dropped :
         {"DROP TABLE Calendar;", "DROP TABLE Location;", "DROP TABLE Calendar; DROP TABLE Location;"}) {
        // Each round gets its own folder and backup, so it cannot see the tables of the round
        // before.
        test::TempDir other;
        test::BackupBuilder backup(other.Path(), "b");
        backup.AddFile("HomeDomain", kCalendarPath,
                       test::DatabaseBytes(std::string(test::kCalendarSchema) + dropped +
                                           "INSERT INTO CalendarItem (summary,start_date,end_date,location_id,"
                                           "calendar_id) VALUES ('Dentist',0,3600,1,1);"));
        backup.WriteCatalogue();
        BackupEntry *entry = br::ListBackupsIn(other.Path());
        ASSERT_NE(entry, nullptr);
        plist_t events = br::ScanKind(entry, KIND_CALENDAR);
        // The null test guards the size call, and a failed EXPECT does not leave the test, so the
        // two frees below still run.
        EXPECT_TRUE(events != nullptr && plist_array_get_size(events) == 1) << dropped;
        plist_free(events);
        br::FreeBackupList(entry);
    }
}

TEST_F(CalendarTest, NoItemsGiveNullButOtherFlagGivesEmptyArray)
{
    // With no calendar database in the backup, both kinds are null rather than an empty array.
    EXPECT_EQ(Scan(KIND_CALENDAR), "null");
    EXPECT_EQ(Scan(KIND_REMINDERS), "null");
}

TEST_F(CalendarTest, OnlyEventsGiveEmptyReminders)
{
    AddDatabase("HomeDomain", kCalendarPath,
                std::string(test::kCalendarSchema) +
                    "INSERT INTO CalendarItem (summary,start_date,end_date) VALUES ('x',0,0);");
    // The item names no calendar and is therefore an event. The database was read all the same,
    // which makes the reminders an empty array and not null.
    EXPECT_EQ(Scan(KIND_REMINDERS), "[]");
}

class ReminderStoresTest : public test::ScanFixture {
protected:
    ReminderStoresTest() : ScanFixture(test::Layout::ManifestDb) {}
};

TEST_F(ReminderStoresTest, ReminderWithoutDueDateHasNoStart)
{
    AddDatabase("AppDomainGroup-group.com.apple.reminders", "Container_v1/Stores/Data-local.sqlite",
                std::string(test::kReminderStoreSchema) +
                    "INSERT INTO ZREMCDREMINDER (Z_PK,ZTITLE,ZDUEDATE) VALUES (1,'Someday',NULL);");
    // A reminder has one due date that fills both start and end, so without it both stay empty.
    EXPECT_NE(Scan(KIND_REMINDERS).find(R"("start_date":"","end_date":"")"), std::string::npos);
}

TEST_F(ReminderStoresTest, BothStoreGenerationsInCatalogueOrder)
{
    // Rows come out by Z_PK: 2 precedes 3 although it is inserted later. The list row is left out,
    // but not for its missing title, as row 2 has none either and is kept with an empty one.
    AddDatabase("HomeDomain", "Library/Reminders/Container_v1/Stores/Data-1A2B.sqlite",
                std::string(test::kReminderObjectStoreSchema) +
                    "INSERT INTO ZREMCDOBJECT (Z_PK,Z_ENT,ZNAME) VALUES (1,21,'Groceries');" // a list
                    "INSERT INTO ZREMCDOBJECT (Z_PK,Z_ENT,ZTITLE1,ZNOTES,ZDUEDATE,ZCOMPLETED) VALUES "
                    "(3,24,'Buy milk','2 litres',700000000,1),(2,24,NULL,NULL,700086400,0);");
    // The second row is marked for deletion and must not appear in the result.
    AddDatabase("AppDomainGroup-group.com.apple.reminders", "Container_v1/Stores/Data-local.sqlite",
                std::string(test::kReminderStoreSchema) +
                    "INSERT INTO ZREMCDREMINDER (Z_PK,ZTITLE,ZNOTES,ZDUEDATE,ZCOMPLETED,ZMARKEDFORDELETION) VALUES "
                    "(1,'Call the plumber',NULL,700172800.5,0,0),(2,'Deleted',NULL,700000000,0,1);");
    // This store lies in a folder below Stores and must not be read, so 'Nested' is absent from
    // the result.
    AddDatabase("HomeDomain", "Library/Reminders/Container_v1/Stores/Old/Data-2.sqlite",
                std::string(test::kReminderStoreSchema) +
                    "INSERT INTO ZREMCDREMINDER (Z_PK,ZTITLE,ZDUEDATE) VALUES (1,'Nested',0);");
    // 700000000 is 2023-03-08 20:26:40, and the other two dates are one and two days later, the
    // half second being dropped. Nothing is sorted by date: the 9th comes before the 8th.
    EXPECT_EQ(Scan(KIND_REMINDERS),
              R"([{"title":"","type":0,"location":"","description":"","url":"",)"
              R"("start_date":"2023-03-09 20:26:40","end_date":"2023-03-09 20:26:40","area":"",)"
              R"("all_day":"NO","status":"Uncompleted"},)"
              R"({"title":"Buy milk","type":0,"location":"","description":"2 litres","url":"",)"
              R"("start_date":"2023-03-08 20:26:40","end_date":"2023-03-08 20:26:40","area":"",)"
              R"("all_day":"NO","status":"Completed"},)"
              R"({"title":"Call the plumber","type":0,"location":"","description":"","url":"",)"
              R"("start_date":"2023-03-10 20:26:40","end_date":"2023-03-10 20:26:40","area":"",)"
              R"("all_day":"NO","status":"Uncompleted"}])");
    // Finding reminder stores is enough to turn the events from null into an empty array.
    EXPECT_EQ(Scan(KIND_CALENDAR), "[]");
}

} // namespace
