#include <gtest/gtest.h>
#include <plist/plist.h>

#include "support/scan_fixture.h"

namespace {

class NotesTest : public test::ScanFixture {};

// Note 2 has a body row with NULL content and is listed with empty texts and zero dates, whereas
// note 3 points to body 99, which does not exist, and is left out. The body with a backslash,
// quotes and </script> checks the escaping: backslash and quotes are escaped, the slash is not.
TEST_F(NotesTest, NotesWithTheirBodies)
{
    AddDatabase("HomeDomain", "Library/Notes/notes.sqlite",
                std::string(test::kNotesSchema) +
                    "INSERT INTO ZNOTEBODY (Z_PK, ZCONTENT) VALUES (10, 'Body \\ \"q\" </script>');"
                    "INSERT INTO ZNOTEBODY (Z_PK, ZCONTENT) VALUES (11, NULL);"
                    "INSERT INTO ZNOTE (Z_PK, ZBODY, ZCREATIONDATE, ZMODIFICATIONDATE, ZTITLE) VALUES "
                    "(1, 10, 412345678.123, 412349999.5, 'Shopping'),"
                    "(2, 11, NULL, NULL, NULL),"
                    "(3, 99, 1, 1, 'no body');");
    EXPECT_EQ(Scan(KIND_NOTES),
              R"([{"create_date":"2014-01-25 12:27:58","modify_date":"2014-01-25 13:39:59",)"
              R"("title":"Shopping","body":"Body \\ \"q\" </script>"},)"
              R"({"create_date":"2001-01-01 00:00:00","modify_date":"2001-01-01 00:00:00",)"
              R"("title":"","body":""}])");
}

// Notes give an empty array when there is no database, where pictures and voice memos give null.
TEST_F(NotesTest, MissingDatabaseOrTableGivesEmptyArray)
{
    EXPECT_EQ(Scan(KIND_NOTES), "[]");
}

const char kNoteStoreDomain[] = "AppDomainGroup-group.com.apple.notes";

// One ICNote row (entity 11) with its data row.
std::string StoreNote(int pk, const char *title, const std::string &dataLiteral, int locked = 0,
                      const char *created = "ZCREATIONDATE3")
{
    // One number serves as the key of both rows and as the link in each direction, ZNOTEDATA and
    // ZNOTE. The title is quoted here, but dataLiteral goes in as it stands, so callers must pass
    // finished SQL such as X'01' or NULL.
    const std::string id = std::to_string(pk);
    return "INSERT INTO ZICCLOUDSYNCINGOBJECT (Z_PK,Z_ENT,ZTITLE1,ZISPASSWORDPROTECTED," + std::string(created) +
           ",ZMODIFICATIONDATE1,ZNOTEDATA) VALUES (" + id + ",11," + test::Sql(title) + "," + std::to_string(locked) +
           ",700000000.5,700000060," + id + ");"
           "INSERT INTO ZICNOTEDATA (Z_PK,ZNOTE,ZDATA) VALUES (" + id + "," + id + "," + dataLiteral + ");";
}

// The old database's note comes first, then the store's notes by key: 3, 5, 7, 8, 9, 10, although
// 5 was inserted before 3.
TEST_F(NotesTest, NoteStoreBodiesLockedNotesAndLegacyNotesFirst)
{
    AddDatabase("HomeDomain", "Library/Notes/notes.sqlite",
                std::string(test::kNotesSchema) + "INSERT INTO ZNOTEBODY (Z_PK, ZCONTENT) VALUES (1, 'old body');"
                                                  "INSERT INTO ZNOTE (Z_PK, ZBODY, ZTITLE) VALUES (1, 1, 'Old');");
    const std::string body = test::NoteStoreBody("Groceries\nMilk 🥛\nEggs");
    // Each unreadable body must cost only its own text. Half of a packed body, five bytes that are
    // not gzip and a NULL all give an empty body, while title and dates stay. Note 10 keeps its
    // creation date in ZCREATIONDATE1 and must show the same date as the others.
    AddDatabase(kNoteStoreDomain, "NoteStore.sqlite",
                std::string(test::kNoteStoreSchema) +
                    StoreNote(5, "Groceries", test::SqlBlob(body)) +
                    StoreNote(3, "Diary", "X'62706C6973743030'", 1) + // a locked note's data is ciphertext
                    StoreNote(7, "Cut", test::SqlBlob(body.substr(0, body.size() / 2))) +
                    StoreNote(8, "Not gzip", "X'0102030405'") + StoreNote(9, "Empty", "NULL") +
                    StoreNote(10, "iOS 14", test::SqlBlob(test::NoteStoreBody("")), 0, "ZCREATIONDATE1") +
                    // A folder (entity 14) with a data row is no note.
                    "INSERT INTO ZICCLOUDSYNCINGOBJECT (Z_PK,Z_ENT,ZTITLE2) VALUES (2,14,'Recently Deleted');"
                    "INSERT INTO ZICNOTEDATA (Z_PK,ZNOTE,ZDATA) VALUES (2,2,NULL);");
    // The Diary line needs the raw string delimiter x because its text holds a closing parenthesis
    // followed by a quote, which would end a plain raw string. The modify date is 60 seconds after
    // the creation date, hence 20:27:40 after 20:26:40.
    EXPECT_EQ(Scan(KIND_NOTES),
              R"([{"create_date":"2001-01-01 00:00:00","modify_date":"2001-01-01 00:00:00","title":"Old","body":"old body"},)"
              R"x({"create_date":"2023-03-08 20:26:40","modify_date":"2023-03-08 20:27:40","title":"Diary","body":"(locked)"},)x"
              R"({"create_date":"2023-03-08 20:26:40","modify_date":"2023-03-08 20:27:40","title":"Groceries",)"
              R"("body":"Groceries\nMilk 🥛\nEggs"},)"
              R"({"create_date":"2023-03-08 20:26:40","modify_date":"2023-03-08 20:27:40","title":"Cut","body":""},)"
              R"({"create_date":"2023-03-08 20:26:40","modify_date":"2023-03-08 20:27:40","title":"Not gzip","body":""},)"
              R"({"create_date":"2023-03-08 20:26:40","modify_date":"2023-03-08 20:27:40","title":"Empty","body":""},)"
              R"({"create_date":"2023-03-08 20:26:40","modify_date":"2023-03-08 20:27:40","title":"iOS 14","body":""}])");
}

// The one table here has no note columns and the data table is absent, so the queries cannot work;
// the result must still be an empty array.
TEST_F(NotesTest, NoteStoreWithoutItsTablesGivesNothing)
{
    AddDatabase(kNoteStoreDomain, "NoteStore.sqlite", "CREATE TABLE ZICCLOUDSYNCINGOBJECT (Z_PK INTEGER PRIMARY KEY);");
    EXPECT_EQ(Scan(KIND_NOTES), "[]");
}

const char kHistoryPath[] = "Library/Safari/History.plist";
const char kBookmarksPath[] = "Library/Safari/Bookmarks.db";

std::string HistoryPlist(bool binary)
{
    plist_t root = plist_new_dict();
    plist_t dates = plist_new_array();
    // The dictionary takes over the item, here and in the calls below, so the single plist_free of
    // root releases the whole tree. Items must not be freed on their own.
    plist_dict_set_item(root, "WebHistoryDates", dates);
    plist_t first = plist_new_dict();
    // The address of a visit is stored under the empty key.
    plist_dict_set_item(first, "", plist_new_string("http://example.com/"));
    plist_dict_set_item(first, "lastVisitedDate", plist_new_string("412345678.9"));
    plist_dict_set_item(first, "title", plist_new_string("Example"));
    plist_dict_set_item(first, "visitCount", plist_new_uint(3));
    plist_dict_set_item(first, "ignored", plist_new_string("x"));
    plist_array_append_item(dates, first);
    // An entry without an address, like the plain string appended last, must leave no trace in the
    // JSON.
    plist_array_append_item(dates, plist_new_dict());
    plist_t second = plist_new_dict();
    plist_dict_set_item(second, "", plist_new_string("https://b.org/"));
    // The date is an integer here and a string in the first entry. Only the string is read: this
    // one comes out as 2001-01-01 00:00:00 and not 00:00:05.
    plist_dict_set_item(second, "lastVisitedDate", plist_new_uint(5));
    plist_array_append_item(dates, second);
    plist_array_append_item(dates, plist_new_string("not an entry"));
    char *bytes = nullptr;
    uint32_t length = 0;
    binary ? plist_to_bin(root, &bytes, &length) : plist_to_xml(root, &bytes, &length);
    // Copied by length because a binary property list can hold zero bytes, at which a copy of a C
    // string would stop.
    std::string out(bytes, length);
    free(bytes);
    plist_free(root);
    return out;
}

// The two entries HistoryPlist should yield, without the array's brackets so that tests can join
// them with other entries. The second has no title or visitCount because its source has none.
const char kHistoryJson[] =
    R"({"url":"http://example.com/","type":"history","lastVisitedDate":"2014-01-25 12:27:58",)"
    R"("title":"Example","visitCount":3},)"
    R"({"url":"https://b.org/","type":"history","lastVisitedDate":"2001-01-01 00:00:00"})";

class SafariTest : public test::ScanFixture {
protected:
    // Only the first two rows should be listed. A NULL address, an empty one and the text 'NULL'
    // are all left out, while a NULL title is kept as an empty string.
    void AddBookmarks()
    {
        AddDatabase("HomeDomain", kBookmarksPath,
                    std::string(test::kBookmarksSchema) +
                        "INSERT INTO bookmarks (title,url,order_index) VALUES "
                        "('Apple','http://apple.com',0),(NULL,'http://untitled',1),"
                        "('Folder',NULL,2),('Empty','',3),('Null text','NULL',4);");
    }
};

TEST_F(SafariTest, HistoryThenBookmarksInCatalogueOrder)
{
    Backup().AddFile("HomeDomain", kHistoryPath, HistoryPlist(true));
    AddBookmarks();
    EXPECT_EQ(Scan(KIND_SAFARI), std::string("[") + kHistoryJson +
                                     R"(,{"url":"http://apple.com","type":"bookmark","title":"Apple","lastVisitedDate":"",)"
                                     R"("visitCount":1},{"url":"http://untitled","type":"bookmark","title":"",)"
                                     R"("lastVisitedDate":"","visitCount":1}])");
}

// The same files as in the previous test, added the other way round: the bookmarks must now lead.
// The history is written as XML, which must give the same entries as the binary form.
TEST_F(SafariTest, BookmarksFirstWhenListedFirstAndXmlHistory)
{
    AddBookmarks();
    Backup().AddFile("HomeDomain", kHistoryPath, HistoryPlist(false));
    std::string json = Scan(KIND_SAFARI);
    EXPECT_EQ(json.find(R"([{"url":"http://apple.com","type":"bookmark")"), 0u) << json;
    EXPECT_NE(json.find(kHistoryJson), std::string::npos) << json;
}

// Two history files, whatever their domain, are enough to let the walk end at the next record that
// is neither history nor bookmarks. Library/Other is that record, so the bookmarks added after it
// are not read; without it they could still be reached.
TEST_F(SafariTest, WalkStopsAtFirstOtherRecordAfterTwoFiles)
{
    Backup().AddFile("HomeDomain", kHistoryPath, HistoryPlist(true));
    Backup().AddFile("MediaDomain", kHistoryPath, HistoryPlist(false));
    Backup().AddFile("HomeDomain", "Library/Other", "");
    AddBookmarks();
    EXPECT_EQ(Scan(KIND_SAFARI), std::string("[") + kHistoryJson + "," + kHistoryJson + "]");
}

TEST_F(SafariTest, NoFilesGiveEmptyArray)
{
    EXPECT_EQ(Scan(KIND_SAFARI), "[]");
}

// The content starts like a binary property list but cannot be parsed. It must add nothing and
// must not keep the bookmarks from being read.
TEST_F(SafariTest, HistoryThatIsNotAPlistStillReadsBookmarks)
{
    Backup().AddFile("HomeDomain", kHistoryPath, "bplist00 broken");
    AddBookmarks();
    std::string json = Scan(KIND_SAFARI);
    EXPECT_EQ(json.find(R"([{"url":"http://apple.com")"), 0u) << json;
}

// A history item with its visits (time, title).
std::string Visited(int id, const char *url, const std::vector<std::pair<double, const char *>> &visits)
{
    // The count is the number of visits passed in, so an empty list makes an item with count 0 and
    // no visit rows.
    std::string sql = "INSERT INTO history_items (id,url,visit_count,daily_visit_counts,"
                      "should_recompute_derived_visit_counts,visit_count_score) VALUES (" +
                      std::to_string(id) + "," + test::Sql(url) + "," + std::to_string(visits.size()) + ",X'',0,0);";
    for (const auto &visit : visits)
        sql += "INSERT INTO history_visits (history_item,visit_time,title) VALUES (" + std::to_string(id) + "," +
               std::to_string(visit.first) + "," + (visit.second ? test::Sql(visit.second) : "NULL") + ");";
    return sql;
}

// Each address is listed once with its latest visit: News 3 at 700000300 wins although News 2 was
// inserted after it. Within a database the latest address comes first, but databases are not
// merged by time, so work.example at 700000050 follows old.example at 700000000. An address
// without visits is left out, and so is a History.db one folder below a profile's own.
TEST_F(SafariTest, HistoryDbOfTheDefaultAndEveryProfile)
{
    AddBookmarks();
    AddDatabase("HomeDomain", "Library/Safari/History.db",
                std::string(test::kSafariHistorySchema) +
                    Visited(1, "https://old.example/", {{700000000, "Old"}}) +
                    Visited(2, "https://news.example/", {{700000100, "News 1"}, {700000300, "News 3"}, {700000200, "News 2"}}) +
                    Visited(3, "https://never.example/", {}));
    AddDatabase("HomeDomain", "Library/Safari/Profiles/7D1E/History.db",
                std::string(test::kSafariHistorySchema) + Visited(1, "https://work.example/", {{700000050, nullptr}}));
    AddDatabase("HomeDomain", "Library/Safari/Profiles/7D1E/Old/History.db",
                std::string(test::kSafariHistorySchema) + Visited(1, "https://nested.example/", {{1, "x"}}));
    const std::string json = Scan(KIND_SAFARI);
    const std::string history =
        R"({"url":"https://news.example/","type":"history","title":"News 3","lastVisitedDate":"2023-03-08 20:31:40","visitCount":3},)"
        R"({"url":"https://old.example/","type":"history","title":"Old","lastVisitedDate":"2023-03-08 20:26:40","visitCount":1},)"
        R"({"url":"https://work.example/","type":"history","title":"","lastVisitedDate":"2023-03-08 20:27:30","visitCount":1}])";
    // The subtraction below is unsigned and would wrap around if the result were shorter than the
    // expected text, so the test has to stop here in that case.
    ASSERT_GE(json.size(), history.size());
    // Only the end is compared, because the bookmarks before it carry the time of the scan.
    EXPECT_EQ(json.substr(json.size() - history.size()), history) << json;
    EXPECT_EQ(json.find("never.example"), std::string::npos);
    EXPECT_EQ(json.find("nested.example"), std::string::npos);
}

// A bookmark read before the history still gets the latest visit of its URL,
// across History.plist and History.db; one never visited has no date.
TEST_F(SafariTest, ABookmarkCarriesItsUrlsLatestVisit)
{
    AddDatabase("HomeDomain", kBookmarksPath,
                std::string(test::kBookmarksSchema) + "INSERT INTO bookmarks (title,url,order_index) VALUES "
                                                      "('Example','http://example.com/',0),('B','https://b.org/',1),"
                                                      "('Never','https://never.example/',2);");
    Backup().AddFile("HomeDomain", kHistoryPath, HistoryPlist(true));
    AddDatabase("HomeDomain", "Library/Safari/History.db",
                std::string(test::kSafariHistorySchema) +
                    Visited(1, "http://example.com/", {{700000100, "E"}, {700000000, "E"}}) +
                    Visited(2, "https://b.org/", {{1, "B"}}));
    const std::string json = Scan(KIND_SAFARI);
    for (const char *bookmark :
         {R"({"url":"http://example.com/","type":"bookmark","title":"Example","lastVisitedDate":"2023-03-08 20:28:20")",
          R"({"url":"https://b.org/","type":"bookmark","title":"B","lastVisitedDate":"2001-01-01 00:00:01")",
          R"({"url":"https://never.example/","type":"bookmark","title":"Never","lastVisitedDate":"")"})
        EXPECT_NE(json.find(bookmark), std::string::npos) << bookmark << "\n" << json;
}

} // namespace
