/*
 * Writes sample iOS backups below a root folder, filled from fixed tables and arithmetic on row
 * numbers. The *Sql functions return a schema followed by INSERT statements, DatabaseBytes turns
 * that text into a database file, and a BackupBuilder puts the file under a domain and path. Each
 * writer adds its files first and calls WriteCatalogue after the last of them. The encrypted
 * writers also call EncryptWith before the first AddFile, and write Manifest.plist after the
 * catalogue because it carries the builder's ManifestKey. The contacts, calendar and bookmark
 * texts are shared between backups, so an edit to one of those tables shows up in several
 * fixtures.
 */
#include "support/sample_backup.h"

#include <plist/plist.h>
#include <vector>

#include "support/backup_builder.h"
#include "support/device_schemas.h"
#include "support/manifest_db_writer.h"
#include "support/media_writer.h"
#include "support/sample_modern.h"
#include "support/sample_voicemail.h"
#include "support/sample_whatsapp.h"

namespace test {

// Folder names under the root, one for each sample backup. The modern one has the shorter form
// with a dash, the others are 40 hexadecimal digits.
const char kSamplePhoneFolder[] = "4f8a3c2e9d1b7a6f5e4d3c2b1a0f9e8d7c6b5a49";
const char kSamplePadFolder[] = "9e1f0a4b7c2d5e8f3a6b9c0d1e2f3a4b5c6d7e8f";
const char kSampleModernFolder[] = "00008110-000A1C4A1E82801E";
const char kSampleEncryptedFolder[] = "f3a91c0e5b7d2a4c6e8f0a1b3c5d7e9f1a2b3c4d";
// WriteEncrypted builds its key bag from this, so a test must open that backup with the same
// constant.
const char kSamplePassword[] = "morlan";

namespace {

// Seconds since 2001-01-01 of 2025-11-01 00:00:00 UTC, and the same in Unix time.
const long long kMacBase = 783648000;
// 978307200 is the number of seconds from 1970 to 2001, which makes this 1761955200. Call dates
// count from here, while the dates of messages, notes, calendar items, photos and memos count from
// kMacBase.
const long long kUnixBase = kMacBase + 978307200;

// Decimal text without quotes, to be spliced into SQL as a number. Callers append ".5" or ".0" to
// it where a column should hold a fraction or a real.
std::string N(long long value)
{
    return std::to_string(value);
}

// One contact. A null name or organization becomes SQL NULL, and each entry of values becomes a
// row of its own, in this order.
struct SamplePerson {
    const char *first, *last, *organization;
    std::vector<std::pair<const char *, const char *>> values; // (label, value)
};

// The position in the list fixes the ROWID: the first person is 1. AddressBookSql gives a note to
// person 2 and a birthday to person 3, so a new entry belongs at the end unless those are meant to
// move.
const std::vector<SamplePerson> &People()
{
    // Labels wrapped in _$!< and >!$_ are the address book's built-in ones, and "Gym" stands for a
    // label typed by the user. Other cases covered are two numbers under one label (Björn), a
    // company without a person, a first name alone, an apostrophe in a name and numbers in several
    // spellings.
    static const std::vector<SamplePerson> people = {
        {"Anna", "Lindqvist", nullptr, {{"_$!<Mobile>!$_", "+46 70 123 45 67"}, {"_$!<Home>!$_", "anna@lindqvist.se"}}},
        {"Björn", "Åberg", "Volvo Cars", {{"_$!<Mobile>!$_", "070-555-0101"}, {"_$!<Mobile>!$_", "073-555-0102"}}},
        {"Chloé", "Martin", nullptr, {{"_$!<Mobile>!$_", "+33 6 12 34 56 78"}}},
        {"David", "O'Connor", "O'Connor & Sons", {{"_$!<Work>!$_", "555-0103"}, {"_$!<Work>!$_", "david@oconnor.ie"}}},
        {"Emma", "Schmidt", nullptr, {{"_$!<iPhone>!$_", "0151-555-0104"}}},
        {nullptr, nullptr, "Pizzeria Napoli", {{"_$!<Main>!$_", "555-0105"}}},
        {"Farid", "Haddad", nullptr, {{"_$!<Mobile>!$_", "5550106"}, {"Gym", "farid@example.com"}}},
        {"Grace", "Kim", "Seoul Design", {{"_$!<Mobile>!$_", "+82 10-5555-0107"}}},
        {"Hiro", "Tanaka", nullptr, {{"_$!<Mobile>!$_", "090-5555-0108"}}},
        {"Isabel", "Ruiz", nullptr, {{"_$!<Mobile>!$_", "555-0109"}}},
        {"Jonas", "Berg", nullptr, {{"_$!<Home>!$_", "08-555-0110"}}},
        {"Karin", "Nyström", "Karolinska", {{"_$!<Work>!$_", "+46 8 555 01 11"}, {"_$!<Mobile>!$_", "5550112"}}},
        {"Liam", "Walsh", nullptr, {{"_$!<Mobile>!$_", "555-0113"}}},
        {"Mia", "Rossi", nullptr, {{"_$!<Mobile>!$_", "+39 347 555 0114"}}},
        {"Noah", "Smith", "Acme Inc.", {{"_$!<Work>!$_", "555-0115"}, {"_$!<Other>!$_", "noah@acme.example"}}},
        {"Olga", "Petrova", nullptr, {{"_$!<Mobile>!$_", "555-0116"}}},
        {"Pablo", "García", nullptr, {{"_$!<Mobile>!$_", "555-0117"}}},
        {"Mom", nullptr, nullptr, {{"_$!<Mobile>!$_", "555-0118"}}},
        {"Dentist", nullptr, "Smile Clinic", {{"_$!<Work>!$_", "555-0119"}}},
        {"Ulla", "Lund", nullptr, {{"_$!<Mobile>!$_", "555-0120"}}},
    };
    return people;
}

// Emits a person's row first and then, for each value, its label and the value that points back
// through record_id.
std::string AddressBookSql()
{
    std::string sql = kAddressBookSchema;
    int id = 1;
    for (const SamplePerson &p : People()) {
        // The null tests come before Sql so that an absent name is stored as NULL and not as
        // quoted text. Creation dates start 400 days before kMacBase and grow by 9973 seconds per
        // person: person 1 gets 783648000 - 34560000 + 9973 = 749097973.
        sql += "INSERT INTO ABPerson (ROWID,First,Last,Organization,CreationDate,Note,Birthday) VALUES (" +
               N(id) + "," + (p.first ? Sql(p.first) : "NULL") + "," + (p.last ? Sql(p.last) : "NULL") +
               "," + (p.organization ? Sql(p.organization) : "NULL") + "," + N(kMacBase - 86400 * 400 + id * 9973) +
               "," + (id == 2 ? Sql("Met at the \"Midsummer\" party") : "NULL") + "," +
               (id == 3 ? Sql("1991-04-12T12:00:00Z") : "NULL") + ");";
        // Values refer to a label by its rowid. People share labels, so the rowid is looked up by
        // the label's text rather than counted here, and the label has to be inserted before the
        // value that selects it.
        for (const auto &value : p.values)
            sql += "INSERT OR IGNORE INTO ABMultiValueLabel (value) VALUES (" + Sql(value.first) + ");"
                   "INSERT INTO ABMultiValue (record_id,property,label,value) VALUES (" + N(id) +
                   ",3,(SELECT rowid FROM ABMultiValueLabel WHERE value=" + Sql(value.first) + ")," +
                   Sql(value.second) + ");";
        ++id;
    }
    return sql;
}

// Thirty calls that cycle through twelve addresses, so the first six addresses occur three times
// and the last six twice.
std::string CallHistorySql()
{
    // Addresses as the phone stored them: some match a contact value exactly,
    // some only after the address book dropped its dashes, some nobody.
    const char *addresses[] = {"5550101", "+46 70 123 45 67", "5550103", "5550199", "5550105",
                               "+33 6 12 34 56 78", "5550106", "01515550104", "5550118", "5550119",
                               "+1 (555) 010-9999", "5550113"};
    std::string sql = kCallHistorySchema;
    for (int i = 0; i < 30; ++i) {
        const char *address = addresses[i % 12];
        // Multiples of 3 are tested first, so call 21, a multiple of both 3 and 7, gets 5. That
        // leaves 0 for calls 7, 14 and 28, and 4 for the remaining seventeen.
        int flags = i % 3 == 0 ? 5 : i % 7 == 0 ? 0 : 4;
        // Calls lie 7 hours and 61 seconds apart: call 1 is at kUnixBase + 25261. Every fourth
        // call, starting with call 0, has duration 0, the others 17 * i + 3, so call 1 lasts 20
        // seconds. Duration and flags follow separate rules: call 4 has flags 4 and no duration.
        sql += "INSERT INTO call (address,date,duration,flags,name,country_code,network_code,read) VALUES (" +
               Sql(address) + "," + N(kUnixBase + 3600LL * 7 * i + 61 * i) + "," + N(i % 4 == 0 ? 0 : 17 * i + 3) +
               "," + N(flags) + ",'','240','" + (i % 2 ? "01" : "08") + "',1);";
    }
    return sql;
}

// Handles, chats and their members come first with fixed ROWIDs, then the messages, which refer to
// them by those numbers.
std::string SmsSql()
{
    std::string sql = kSmsSchema;
    // Chat 4 is the group: it has style 43, a "+" in its guid, a display name and three members
    // (handles 1, 4 and 2). The other chats have one handle each. Handle ids are in international
    // form with the number as typed beside it, except handle 3, a mail address with NULL there.
    sql += "INSERT INTO handle (ROWID,id,country,service,uncanonicalized_id) VALUES "
           "(1,'+46701234567','se','iMessage','+46 70 123 45 67'),"
           "(2,'+15550101','us','SMS','5550101'),"
           "(3,'chloe@example.fr','fr','iMessage',NULL),"
           "(4,'+15550113','us','SMS','5550113'),"
           "(5,'+15550118','us','SMS','5550118'),"
           "(6,'+15550199','us','SMS','5550199');"
           "INSERT INTO chat (ROWID,guid,style,chat_identifier,service_name,display_name) VALUES "
           "(1,'iMessage;-;+46701234567',45,'+46701234567','iMessage',NULL),"
           "(2,'SMS;-;+15550101',45,'+15550101','SMS',NULL),"
           "(3,'iMessage;-;chloe@example.fr',45,'chloe@example.fr','iMessage',NULL),"
           "(4,'iMessage;+;chat1234',43,'chat1234','iMessage','Weekend trip'),"
           "(5,'SMS;-;+15550118',45,'+15550118','SMS',NULL),"
           "(6,'SMS;-;+15550199',45,'+15550199','SMS',NULL);"
           "INSERT INTO chat_handle_join VALUES (1,1),(2,2),(3,3),(4,1),(4,4),(4,2),(5,5),(6,6);";
    // One message. handle and chat are ROWIDs from the inserts above; 0 in either means there is
    // none.
    struct Line {
        int handle;
        int chat;
        bool mine;
        const char *text;
    };
    // The order here gives the ROWIDs and the order in time. In a message sent by the owner,
    // handle still names the other party, and mine alone tells the direction.
    const Line lines[] = {
        {1, 1, false, "Hej! Are we still on for fika tomorrow?"},
        {1, 1, true, "Yes! 10 o'clock at the usual place ☕"},
        {1, 1, false, "Perfect, see you then"},
        {1, 1, true, "Bring the photos from Gotland please"},
        {2, 2, false, "Your car is ready for pick-up."},
        {2, 2, true, "Great, thanks Björn. I'll come by at 5."},
        {2, 2, false, "Parts: 1 200 kr + labour. Card is fine."},
        {3, 3, false, "Bonjour ! Tu as vu le match hier soir ?"},
        {3, 3, true, "Oui, incroyable 😄"},
        {3, 3, false, "On se voit samedi ?"},
        {3, 3, true, "Avec plaisir"},
        {4, 4, false, "Who brings the tent?"},
        {1, 4, false, "I have one for four people"},
        {2, 4, false, "I'll drive, leaving Friday at 16:00"},
        {4, 4, false, "Sounds good. Snacks on me"},
        {5, 5, false, "Call me when you land ❤️"},
        {5, 5, true, "Landed! Taxi now"},
        {5, 5, false, "Drive safe"},
        {6, 6, false, "Your verification code is 482913"},
        {0, 0, false, "Message without a handle (a system notice)"},
        {6, 6, false, "Reply STOP to unsubscribe"},
    };
    int id = 1;
    for (const Line &line : lines) {
        // The day is id / 3 in whole numbers, so messages 1 and 2 fall on day 0 and then three on
        // each day. Adding 613 * id keeps the dates rising within a day: message 2 is at kMacBase
        // + 1226, message 3 at kMacBase + 88239. The service follows the handle, not the chat.
        sql += "INSERT INTO message (ROWID,guid,text,handle_id,service,date,is_from_me,is_read) VALUES (" +
               N(id) + ",'msg-" + N(id) + "'," + Sql(line.text) + "," + N(line.handle) + "," +
               (line.handle == 1 || line.handle == 3 ? "'iMessage'" : "'SMS'") + "," +
               N(kMacBase + 86400LL * (id / 3) + 613 * id) + "," + (line.mine ? "1" : "0") + ",1);";
        // The system notice, message 20, has chat 0 and gets no join row, so it can be found only
        // through the message table.
        if (line.chat != 0)
            sql += "INSERT INTO chat_message_join VALUES (" + N(line.chat) + "," + N(id) + ");";
        ++id;
    }
    return sql;
}

// Ten notes, each split into a body row and a note row that point at each other: note 1 has ZBODY
// 101, and body 101 has ZOWNER 1.
std::string NotesSql()
{
    // Pairs of title and body. The second is there for quoting: both kinds of quotes, backslashes,
    // a closing script tag, a line break and characters outside ASCII must come through unchanged.
    const char *notes[][2] = {
        {"Shopping", "Milk\nEggs\nBread (rye)\nCoffee ☕"},
        {"Tricky \"quotes\"", "She said \"don't\" and \\ left.\nPath: C:\\Users\\anna\\ and </script><b>not bold</b>\nÅäö ÉÈ 日本語 😀"},
        {"Book list", "1. Moby-Dick\n2. Pippi Långstrump\n3. The Name of the Rose"},
        {"Wi-Fi at cabin", "Network: Stuga5G\nPassword is on the fridge"},
        {"Recipe: pancakes", "3 eggs, 6 dl milk, 2.5 dl flour, pinch of salt.\nRest 30 min."},
        {"Gift ideas", "Mom: scarf\nBjörn: coffee grinder\nChloé: a good novel"},
        {"Meeting notes", "Q4 plan:\n- budget\n- hiring\n- offsite in March"},
        {"", "A note without a title"},
        {"Packing", "Passport, charger, adapters, sunscreen"},
        {"Quote", "\"The best way out is always through.\" — Robert Frost"},
    };
    std::string sql = kNotesSchema;
    int id = 1;
    for (const auto &note : notes) {
        // Each note is 30 days older than the one before, less 4321 seconds per step. Note 1 is
        // created at 781060321.25 and, 7200 * id seconds later, modified at 781067521.5.
        long long created = kMacBase - 86400LL * 30 * id + 4321 * id;
        // A title whose first byte is the terminator is stored as NULL, which is how note 8 comes
        // to have no title at all.
        sql += "INSERT INTO ZNOTEBODY (Z_PK,Z_ENT,Z_OPT,ZOWNER,ZCONTENT) VALUES (" + N(100 + id) + ",2,1," +
               N(id) + "," + Sql(note[1]) + ");"
               "INSERT INTO ZNOTE (Z_PK,Z_ENT,Z_OPT,ZBODY,ZCREATIONDATE,ZMODIFICATIONDATE,ZTITLE,ZSUMMARY) VALUES (" +
               N(id) + ",1,3," + N(100 + id) + "," + N(created) + ".25," + N(created + 7200 * id) + ".5," +
               (note[0][0] ? Sql(note[0]) : "NULL") + ",NULL);";
        ++id;
    }
    return sql;
}

// Builds the browsing history as a libplist tree and serializes it in binary form. Pages are
// listed from the latest visit to the earliest.
std::string HistoryPlistBytes()
{
    const char *pages[][2] = {
        {"https://www.svt.se/nyheter/", "SVT Nyheter"},
        {"https://en.wikipedia.org/wiki/Gotland", "Gotland - Wikipedia"},
        {"https://www.smhi.se/vader", "Väder - SMHI"},
        {"https://maps.apple.com/?q=Visby", "Visby"},
        {"https://www.ikea.com/se/sv/", "IKEA"},
        {"https://news.ycombinator.com/", "Hacker News"},
        {"https://www.youtube.com/watch?v=dQw4w9WgXcQ", "Rick Astley - Never Gonna Give You Up"},
        {"https://www.sj.se/", "SJ – Tåg"},
        {"https://recipes.example.com/pancakes?servings=4&lang=en", "Swedish pancakes"},
        {"https://www.apple.com/iphone/", "iPhone - Apple"},
        {"http://example.com/a%20b?x=<script>", "<script>alert(1)</script>"},
        {"https://www.booking.com/hotel/se/visby.html", "Hotel Visby"},
    };
    plist_t root = plist_new_dict();
    plist_t dates = plist_new_array();
    // The dictionary takes over the array node itself, not a copy, so entries appended to dates
    // below still end up under root. The same holds for each entry, and none of these nodes may be
    // freed on its own.
    plist_dict_set_item(root, "WebHistoryDates", dates);
    plist_dict_set_item(root, "WebHistoryFileVersion", plist_new_uint(1));
    int i = 0;
    for (const auto &page : pages) {
        plist_t entry = plist_new_dict();
        plist_dict_set_item(entry, "", plist_new_string(page[0]));
        // The date is stored as a string, not as a number or a plist date. Visits go back 5000
        // seconds at a time: page 1 gets "783643000.7".
        plist_dict_set_item(entry, "lastVisitedDate",
                            plist_new_string((N(kMacBase - 5000LL * i) + ".7").c_str()));
        plist_dict_set_item(entry, "title", plist_new_string(page[1]));
        // Spreads the counts over 1 to 23 without repeating one among these twelve pages: 1, 8,
        // 15, 22, then 28 % 23 + 1 = 6.
        plist_dict_set_item(entry, "visitCount", plist_new_uint(1 + (i * 7) % 23));
        plist_array_append_item(dates, entry);
        ++i;
    }
    return BinaryPlistBytes(root);
}

// A tree held together by parent, with order_index counting from 0 inside each folder. Type 1 rows
// are folders and type 0 rows are pages.
std::string BookmarksSql()
{
    // Travel (6) is a folder inside the menu, for a second level of nesting. Row 10 has a real
    // NULL as its title, whereas the url of row 11 is the four-letter text 'NULL', which a reader
    // has to tell apart from a missing one.
    return std::string(kBookmarksSchema) +
           "INSERT INTO bookmarks (id,special_id,parent,type,title,url,order_index) VALUES "
           "(0,0,NULL,1,'Root',NULL,0),(1,1,0,1,'BookmarksBar',NULL,0),(2,2,0,1,'BookmarksMenu',NULL,1),"
           "(3,0,1,0,'Apple','https://www.apple.com/',0),"
           "(4,0,1,0,'Dagens Nyheter','https://www.dn.se/',1),"
           "(5,0,1,0,'Wikipedia','https://www.wikipedia.org/',2),"
           "(6,0,2,1,'Travel',NULL,0),"
           "(7,0,6,0,'Destination Gotland','https://www.destinationgotland.se/',0),"
           "(8,0,6,0,'SJ','https://www.sj.se/',1),"
           "(9,0,2,0,'Recipes','https://recipes.example.com/',1),"
           "(10,0,2,0,NULL,'https://untitled.example.org/',2),"
           "(11,0,2,0,'Broken','NULL',3);";
}

// Calendars and locations get fixed ROWIDs here, and the items below refer to them by number.
std::string CalendarSql()
{
    std::string sql = std::string(kCalendarSchema) +
                      "INSERT INTO Calendar (ROWID,store_id,title,type) VALUES "
                      "(1,1,'Home','Local'),(2,1,'Work','CalDAV'),(3,1,'Birthdays','Birthday'),"
                      "(4,1,'Reminders','Local'),(5,1,'DEFAULT_TASK_CALENDAR_NAME','Local');"
                      "INSERT INTO Location (ROWID,title) VALUES (1,'Café Lotta, Visby'),"
                      "(2,'Conference room Fjäll'),(3,'Arlanda Terminal 5');";
    // location is a ROWID, with 0 for none. dayOffset counts days from kMacBase, and hours is the
    // length, 0 for the entries of calendars 4 and 5.
    struct Item {
        const char *summary;
        int location, calendar, allDay, status, dayOffset, hours;
        const char *description;
    };
    // "Buy milk" is the one item with status 1. Five integers of the same type stand in front of
    // the length, so a swapped pair would compile without complaint.
    const Item items[] = {
        {"Fika with Anna", 1, 1, 0, 0, 1, 1, "Bring the Gotland photos"},
        {"Sprint planning", 2, 2, 0, 0, 2, 2, "Agenda: backlog, estimates"},
        {"Dentist", 0, 1, 0, 0, 4, 1, nullptr},
        {"Flight to Paris", 3, 1, 0, 0, 6, 3, "SK 573, seat 14A"},
        {"Midsummer", 0, 1, 1, 0, 10, 24, nullptr},
        {"1:1 with Noah", 2, 2, 0, 0, 3, 1, nullptr},
        {"Team offsite", 0, 2, 1, 0, 20, 48, "Ski trip, bring warm clothes"},
        {"Yoga", 0, 1, 0, 0, 5, 1, nullptr},
        {"Quarterly review", 2, 2, 0, 0, 12, 2, nullptr},
        {"Parents' evening", 0, 1, 0, 0, 14, 2, nullptr},
        {"Anna Lindqvist's Birthday", 0, 3, 1, 0, 30, 24, nullptr},
        {"Chloé Martin's Birthday", 0, 3, 1, 0, 45, 24, nullptr},
        {"Buy milk", 0, 4, 0, 1, 0, 0, nullptr},
        {"Renew passport", 0, 4, 0, 0, 15, 0, "Before the Paris trip!"},
        {"Call the plumber", 0, 5, 0, 0, 2, 0, nullptr},
    };
    for (const Item &item : items) {
        // Items start at 09:00 UTC on their day, all-day ones included. "Fika with Anna", on day
        // 1, runs from 783766800 to 783770400.
        long long start = kMacBase + 86400LL * item.dayOffset + 9 * 3600;
        // All-day items carry the floating zone '_float' instead of a real one, and the items of
        // the Work calendar (2) get a meeting link.
        sql += "INSERT INTO CalendarItem (summary,location_id,description,start_date,start_tz,end_date,"
               "all_day,calendar_id,status,url) VALUES (" +
               Sql(item.summary) + "," + (item.location ? N(item.location) : "NULL") + "," +
               (item.description ? Sql(item.description) : "NULL") + "," + N(start) + ".0," +
               (item.allDay ? "'_float'" : "'Europe/Stockholm'") + "," + N(start + 3600LL * item.hours) +
               ".0," + N(item.allDay) + "," + N(item.calendar) + "," + N(item.status) + "," +
               (item.calendar == 2 ? "'https://meet.example.com/room'" : "NULL") + ");";
    }
    return sql;
}

// Adds twenty photo rows, the pictures they name, the database and one thumbnail.
void AddPhotos(BackupBuilder &backup)
{
    std::string sql = kPhotosSchema;
    int id = 1;
    // Writes a database row in any case but the picture only when stored is set. The captures are
    // by reference because each call extends sql and advances id; id moves on for a missing
    // picture too, so Z_PK, date and landscape seed stay in step.
    auto asset = [&](const std::string &directory, const std::string &file, bool stored, const char *domain,
                     const std::string &prefix) {
        sql += "INSERT INTO ZGENERICASSET (Z_PK,Z_ENT,Z_OPT,ZKIND,ZWIDTH,ZHEIGHT,ZDIRECTORY,ZFILENAME,"
               "ZDATECREATED,ZUNIFORMTYPEIDENTIFIER) VALUES (" +
               N(id) + ",3,1,0,800,600," + Sql(directory) + "," + Sql(file) + "," +
               N(kMacBase - 86400LL * id) + ",'public.jpeg');";
        // The path in the backup is the row's directory and file name behind prefix, as in
        // Media/DCIM/100APPLE/IMG_0101.JPG. Every third picture is upright: id 3 is drawn at 600 x
        // 800.
        if (stored)
            backup.AddFile(domain, prefix + directory + "/" + file,
                           LandscapeJpeg(id % 3 == 0 ? 600 : 800, id % 3 == 0 ? 800 : 600, id));
        ++id;
    };
    // IMG_0101.JPG to IMG_0114.JPG, with Z_PK 1 to 14.
    for (int i = 1; i <= 14; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d.JPG", 100 + i);
        // IMG_0107.JPG is listed by the photo database but missing from the backup.
        asset("DCIM/100APPLE", name, i != 7, "CameraRollDomain", "Media/");
    }
    // The photo stream continues the numbering with Z_PK 15 to 20, and its files live in
    // MediaDomain instead of CameraRollDomain.
    for (int i = 1; i <= 6; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d.JPG", 2000 + i);
        asset("PhotoStreamsData/2187654321/100APPLE", name, true, "MediaDomain", "Media/");
    }
    // The database can be made only now, since the calls to asset above were still adding rows to
    // sql.
    backup.AddFile("CameraRollDomain", "Media/PhotoData/Photos.sqlite", DatabaseBytes(sql, true));
    // Seed 1 is also the id of IMG_0101.JPG, so the thumbnail is drawn from the same seed as its
    // full picture.
    backup.AddFile("CameraRollDomain", "Media/PhotoData/Thumbnails/DCIM/100APPLE/IMG_0101.JPG",
                   LandscapeJpeg(120, 90, 1));
}

// Adds five recordings to the database, and the audio for four of them.
void AddVoiceMemos(BackupBuilder &backup)
{
    const char *names[] = {"20251014 081530.wav", "20251020 173002.wav", "20251101 120000.wav",
                           "20251103 094512.wav", "Interview Karin.wav"};
    std::string sql = kRecordingsSchema;
    int id = 1;
    for (const char *name : names) {
        // Lengths run from 3.5 to 9.5 seconds in steps of 1.5. The row and the WAV use the same
        // value, so the stored duration fits the sound.
        double seconds = 2.0 + id * 1.5;
        // ZPATH is the absolute path on the phone, while the backup has the file under
        // Media/Recordings/, so a reader must map one to the other. std::to_string writes the
        // decimal point of the C locale, and the statement needs that to be a dot.
        sql += "INSERT INTO ZRECORDING (Z_PK,Z_ENT,Z_OPT,ZDATE,ZDURATION,ZCUSTOMLABEL,ZPATH) VALUES (" +
               N(id) + ",1,1," + N(kMacBase - 86400LL * 3 * id) + ".5," + std::to_string(seconds) + "," +
               (id == 5 ? Sql("Interview") : "NULL") + "," +
               Sql(std::string("/var/mobile/Media/Recordings/") + name) + ");";
        // The third memo's audio was not backed up.
        if (id != 3)
            backup.AddFile("MediaDomain", std::string("Media/Recordings/") + name, ToneWav(seconds, id));
        ++id;
    }
    backup.AddFile("MediaDomain", "Media/Recordings/Recordings.db", DatabaseBytes(sql));
}

// The fullest of the samples written here: contacts, calls, messages, notes, Safari, calendar,
// photos, memos and voicemail, unencrypted.
void WritePhone(const std::string &root)
{
    BackupBuilder phone(root, kSamplePhoneFolder);
    phone.WriteInfoPlist(DeviceFacts{std::string("Anna’s iPhone"), 1765872000, std::string("F2LXK7QJHG7F")});
    // Without encryption there is no key to wait for, so this can be written before the files.
    phone.WriteRaw("Manifest.plist", ManifestPlistBytes({false, std::string("9.3.6"), true}));
    phone.WriteRaw("Status.plist", StatusPlistBytes("finished"));
    phone.AddFile("HomeDomain", "Library/Preferences/com.apple.springboard.plist", "");
    phone.AddFile("WirelessDomain", "Library/CallHistory/call_history.db", DatabaseBytes(CallHistorySql()));
    phone.AddFile("HomeDomain", "Library/AddressBook/AddressBook.sqlitedb", DatabaseBytes(AddressBookSql()));
    phone.AddFile("HomeDomain", "Library/SMS/sms.db", DatabaseBytes(SmsSql(), true));
    phone.AddFile("HomeDomain", "Library/Notes/notes.sqlite", DatabaseBytes(NotesSql()));
    phone.AddFile("HomeDomain", "Library/Safari/History.plist", HistoryPlistBytes());
    phone.AddFile("HomeDomain", "Library/Safari/Bookmarks.db", DatabaseBytes(BookmarksSql()));
    phone.AddFile("HomeDomain", "Library/Calendar/Calendar.sqlitedb", DatabaseBytes(CalendarSql()));
    AddPhotos(phone);
    AddVoiceMemos(phone);
    AddOldVoicemail(phone);
    phone.WriteCatalogue();
}

// An encrypted backup of iOS 12 (its password is kSamplePassword; the key
// bag's iteration counts are small, so that it opens at once).
void WriteEncrypted(const std::string &root)
{
    // Made on the first call and kept for the life of the process, so later calls skip the key
    // derivation and reuse the same bag.
    static const EncryptedBag bag = MakeKeyBag(kSamplePassword, true, 10000);
    BackupBuilder phone(root, kSampleEncryptedFolder, Layout::ManifestDb);
    // Must come before the first AddFile, so that the files are added with the bag's keys already
    // in place.
    phone.EncryptWith(bag);
    phone.WriteInfoPlist(DeviceFacts{std::string("Ben’s iPhone X"), 1760000000, std::string("C7JX9ENCRYPT")});
    // The same contacts, notes and calendar as in the phone sample, so a reader should get equal
    // rows from both once this one is unlocked.
    phone.AddFile("HomeDomain", "Library/AddressBook/AddressBook.sqlitedb", DatabaseBytes(AddressBookSql()));
    phone.AddFile("HomeDomain", "Library/Notes/notes.sqlite", DatabaseBytes(NotesSql()));
    phone.AddFile("HomeDomain", "Library/Calendar/Calendar.sqlitedb", DatabaseBytes(CalendarSql()));
    AddWhatsAppChats(phone);
    AddVoicemailStore(phone);
    phone.WriteCatalogue();
    // Written after the catalogue because it holds both the key bag and the ManifestKey that the
    // builder has by then.
    phone.WriteRaw("Manifest.plist",
                   ManifestPlistBytes({true, std::string("12.4"), true, bag.bytes, phone.ManifestKey()}));
    phone.WriteRaw("Status.plist", StatusPlistBytes("finished"));
}

// A sparse, interrupted backup: a binary Info.plist, one note and no Manifest.plist.
void WritePad(const std::string &root)
{
    BackupBuilder pad(root, kSamplePadFolder);
    pad.WriteInfoPlist(DeviceFacts{std::string("Family iPad"), 1731628800, std::string("DMPHK2ABCD12")},
                       PlistFormat::Binary);
    // The cable came out before the backup finished.
    pad.WriteRaw("Status.plist", StatusPlistBytes("uploading"));
    // The columns not named here are left to the schema's defaults. The note was modified 3600
    // seconds after it was created.
    pad.AddFile("HomeDomain", "Library/Notes/notes.sqlite",
                DatabaseBytes(std::string(kNotesSchema) +
                              "INSERT INTO ZNOTEBODY (Z_PK,ZCONTENT) VALUES (1,'Homework: pages 12-14');"
                              "INSERT INTO ZNOTE (Z_PK,ZBODY,ZCREATIONDATE,ZMODIFICATIONDATE,ZTITLE) VALUES "
                              "(1,1,753000000,753003600,'Homework');"));
    // WhatsApp whose chats are in its own encrypted backup: its settings, no ChatStorage.sqlite.
    pad.AddFile("AppDomainGroup-group.net.whatsapp.WhatsApp.shared",
                "Library/Preferences/group.net.whatsapp.WhatsApp.shared.plist",
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict/></plist>");
    pad.WriteCatalogue();
}

} // namespace

// Each backup goes into its own folder under root, so the order of these calls does not matter.
void WriteSampleBackups(const std::string &root)
{
    WritePhone(root);
    WritePad(root);
    // The SQL functions are local to this source, so the modern sample receives their text as
    // arguments.
    WriteModernSample(root, AddressBookSql(), CalendarSql(), BookmarksSql());
    WriteEncrypted(root);
}

// A small encrypted backup under a name and password chosen by the caller, with one note, one
// photo row and its picture.
void WriteLockedNotesBackup(const std::string &root, const std::string &name, const std::string &password)
{
    // Not static, unlike the bag in WriteEncrypted, because the password can differ from call to
    // call. The iteration count is left at MakeKeyBag's default.
    const EncryptedBag bag = MakeKeyBag(password, true);
    BackupBuilder locked(root, name, Layout::ManifestDb);
    locked.EncryptWith(bag);
    locked.WriteInfoPlist(DeviceFacts{std::string("Locked phone"), 0, std::string("S")});
    locked.AddFile("HomeDomain", "Library/Notes/notes.sqlite",
                   DatabaseBytes(std::string(kNotesSchema) + "INSERT INTO ZNOTEBODY (Z_PK,ZCONTENT) VALUES (1,'body');"
                                                             "INSERT INTO ZNOTE (Z_PK,ZBODY,ZTITLE) VALUES "
                                                             "(1,1,'Locked note');"));
    // This schema keeps its photos in ZASSET with a trashed state, where AddPhotos fills
    // ZGENERICASSET.
    locked.AddFile("CameraRollDomain", "Media/PhotoData/Photos.sqlite",
                   DatabaseBytes(std::string(kAssetSchema) + "INSERT INTO ZASSET (Z_PK,ZDIRECTORY,ZFILENAME,"
                                                             "ZTRASHEDSTATE) VALUES (1,'DCIM/100APPLE','IMG_0001.JPG',0);"));
    // Plain text instead of a JPEG: enough to compare the decrypted bytes, but it will not decode
    // as an image.
    locked.AddFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG", "the picture's bytes");
    locked.WriteCatalogue();
    locked.WriteRaw("Manifest.plist",
                    ManifestPlistBytes({true, std::string("16.0"), true, bag.bytes, locked.ManifestKey()}));
}

} // namespace test
