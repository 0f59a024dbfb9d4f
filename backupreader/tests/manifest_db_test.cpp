/*
 * Builds Manifest.db files and MBFile archives by hand and checks what the catalogue reader makes
 * of them. Rows come from CatalogueRecord values, are written into a SQLite file under a temporary
 * backup root, and are then parsed and compared. A fault in a single row should cost only that row
 * and raise the skipped count, while a fault of the whole database should leave the catalogue
 * empty with a problem text. Archive and FileDict supply the malformed archives for the row tests.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <plist/plist.h>
#include <sqlite3.h>

#include "catalogue/open_catalogue.h"
#include "manifestdb/manifest_db.h"
#include "manifestdb/mbfile_archive.h"
#include "support/backup_builder.h"
#include "support/manifest_db_writer.h"

namespace {

using test::CatalogueRecord;
using test::ManifestRow;

// A keyed archive whose $top.root is rootUid and whose $objects holds file.
std::string Archive(plist_t file, uint64_t rootUid = 1)
{
    // "$null" takes index 0, so file lands at index 1, which the default rootUid names. A rootUid
    // of 7 points past the two objects. The containers take ownership of the nodes put into them,
    // so a caller must not free or reuse file afterwards.
    plist_t objects = plist_new_array();
    plist_array_append_item(objects, plist_new_string("$null"));
    plist_array_append_item(objects, file);
    plist_t top = plist_new_dict();
    plist_dict_set_item(top, "root", plist_new_uid(rootUid));
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "$top", top);
    plist_dict_set_item(root, "$objects", objects);
    return test::BinaryPlistBytes(root);
}

plist_t FileDict(plist_t sizeValue)
{
    plist_t file = plist_new_dict();
    // A null sizeValue leaves the key out altogether, which lets a test tell a missing Size from
    // one of the wrong type.
    if (sizeValue != nullptr)
        plist_dict_set_item(file, "Size", sizeValue);
    plist_dict_set_item(file, "Mode", plist_new_uint(0100644));
    return file;
}

class ManifestDbTest : public testing::Test {
protected:
    // Ends in "/" so that file names can be appended directly.
    std::string Folder() const { return root.Path() + "00008110-000A1C4A1E82801E/"; }
    void Write(const std::vector<ManifestRow> &rows)
    {
        // The folder has to exist first, because SQLite creates a missing database file but not a
        // missing folder.
        std::filesystem::create_directories(Folder());
        test::WriteManifestDb(Folder() + "Manifest.db", rows);
    }
    // GoogleTest builds a new fixture object for each test, so no test sees the files of another.
    test::TempDir root;
};

TEST_F(ManifestDbTest, RowsBecomeRecordsWithTheirArchiveFacts)
{
    CatalogueRecord sms = test::RecordOf("HomeDomain", "Library/SMS/sms.db");
    // Cut to 32 bits this would read 705032704, so the size check below catches a narrow integer
    // anywhere on the way.
    sms.size = 5000000000ULL; // past 32 bits
    sms.modifiedTime = 1700000000;
    sms.createdTime = 1600000000;
    sms.protectionClass = 3;
    // The explicit length 4 keeps the three NUL bytes; a plain literal would end after \x03.
    sms.encryptionKey = std::string("\x03\0\0\0", 4) + std::string(40, 'k');
    CatalogueRecord folder = test::RecordOf("HomeDomain", "Library/SMS");
    folder.mode = 040755;
    CatalogueRecord link = test::RecordOf("MediaDomain", "Library/SMS/sms.db");
    link.mode = 0120755;
    // The camera sign lies outside the 16-bit range: UTF-16 stores it as the pair D83D DCF7, which
    // must be joined into one character on the way back to UTF-8.
    link.linkTarget = "/var/mobile/Library/SMS/Zoë 📷.db"; // stored as UTF-16
    Write({test::RowOf(sms), test::RowOf(folder), test::RowOf(link)});

    br::ManifestDb db;
    ASSERT_TRUE(db.Parse(Folder()));
    EXPECT_EQ(db.Problem(), "");
    EXPECT_EQ(db.Skipped(), 0u);
    ASSERT_EQ(db.Count(), 3u);
    const br::ManifestDb::Record &first = db.Records()[0];
    // The flags tell the kinds apart: 1 for the file, 2 for the folder and 4 for the link, in the
    // order the rows were written.
    EXPECT_EQ(first.flags, 1);
    EXPECT_EQ(first.size, 5000000000ULL);
    EXPECT_TRUE(first.sizeKnown);
    EXPECT_EQ(first.mode, 0100644u);
    EXPECT_EQ(first.lastModified, 1700000000);
    EXPECT_EQ(first.birth, 1600000000);
    EXPECT_EQ(first.protectionClass, 3u);
    EXPECT_EQ(first.encryptionKey, *sms.encryptionKey);
    // Compares addresses, not text, as two separate copies of "HomeDomain" would pass an ordinary
    // comparison.
    EXPECT_EQ(first.domain.data(), db.Records()[1].domain.data()) << "one copy per domain";
    EXPECT_EQ(db.Records()[1].flags, 2);
    EXPECT_EQ(db.Records()[2].flags, 4);
    EXPECT_EQ(db.Records()[2].target, "/var/mobile/Library/SMS/Zoë 📷.db");

    const std::string id = test::StoredNameOf("MediaDomain", "Library/SMS/sms.db");
    // Row 0 has the same path in HomeDomain, so the answer 2 shows that the domain takes part in
    // the lookup.
    EXPECT_EQ(db.Find("MediaDomain", "Library/SMS/sms.db"), 2u);
    const std::string stored = Folder() + id.substr(0, 2) + "/" + id;
    EXPECT_EQ(db.StoredFile("MediaDomain", "Library/SMS/sms.db"), "") << "the backup lacks its bytes";
    std::filesystem::create_directory(Folder() + id.substr(0, 2));
    // An empty file is enough, since the lookup is expected to depend on the file being there and
    // not on its contents.
    std::fclose(std::fopen(stored.c_str(), "wb"));
    EXPECT_EQ(db.StoredFile("MediaDomain", "Library/SMS/sms.db"), stored);
    EXPECT_EQ(db.Find("CameraRollDomain", "Library/SMS/sms.db"), br::Catalogue::npos);
    EXPECT_EQ(db.StoredFile("CameraRollDomain", "Library/SMS/sms.db"), "");
}

TEST_F(ManifestDbTest, UnreadableRowsAreSkippedAndCounted)
{
    ManifestRow good = test::RowOf(test::RecordOf("HomeDomain", "a"));
    auto with = [&good](std::string fileID, std::string file) {
        ManifestRow row = good;
        row.fileID = std::move(fileID);
        row.file = std::move(file);
        return row;
    };
    plist_t loop = plist_new_dict();
    // Archive puts this dictionary at index 1, so following UID 1 leads back to it. The reader
    // must stop and treat the size as unknown.
    plist_dict_set_item(loop, "Size", plist_new_uid(1)); // names itself
    // Order matters to the checks below. The good row comes first, then three with a bad fileID
    // and a good archive, then five with a proper fileID and an unusable archive. The last three
    // are kept, but without a known size, and become records 1 to 3.
    std::vector<ManifestRow> rows = {
        good,
        with("../../etc/passwd", good.file),
        with(std::string(40, 'A'), good.file),
        with(good.fileID.substr(1), good.file),
        with(std::string(40, 'b'), "not a plist"),
        with(std::string(40, 'c'), ""),
        with(std::string(40, 'd'), Archive(FileDict(nullptr), 7)),            // root UID out of range
        with(std::string(40, 'e'), Archive(plist_new_string("x"))),           // root not a dictionary
        with(std::string(40, 'f'), test::BinaryPlistBytes(plist_new_array())),                   // no keyed archive
        with(std::string(39, '0') + "1", Archive(FileDict(nullptr))),         // no Size: unknown
        with(std::string(39, '0') + "2", Archive(FileDict(plist_new_string("12")))), // wrong type
        with(std::string(39, '0') + "3", Archive(loop)),
    };
    Write(rows);
    br::ManifestDb db;
    ASSERT_TRUE(db.Parse(Folder()));
    // Twelve rows go in: eight are skipped and four are kept.
    EXPECT_EQ(db.Skipped(), 8u);
    ASSERT_EQ(db.Count(), 4u);
    EXPECT_TRUE(db.File(0).sizeKnown);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_FALSE(db.File(i).sizeKnown) << i;
}

TEST_F(ManifestDbTest, DamagedOrDisagreeingCataloguesListNothingAndSayWhy)
{
    Write({test::RowOf(test::RecordOf("HomeDomain", "a"))});
    const std::string good = test::ReadFileBytes(Folder() + "Manifest.db");
    // The same 4096 bytes of 0x5a count as damaged or as encrypted depending only on
    // claimsEncrypted. A cut at 100 bytes leaves just the SQLite header, so the file is recognised
    // but its tables cannot be read. An empty problemStart marks the case that should list its one
    // record.
    struct Case {
        const char *name;
        std::string bytes;
        bool claimsEncrypted;
        const char *problemStart;
    } cases[] = {
        {"plain", good, false, ""},
        {"claims encrypted", good, true, "unsupported: Manifest.plist says"},
        {"not SQLite", std::string(4096, '\x5a'), false, "damaged: Manifest.db is not"},
        {"encrypted", std::string(4096, '\x5a'), true, "encrypted:"},
        {"empty", "", false, "damaged: Manifest.db is not"},
        {"cut after header", good.substr(0, 100), false, "Manifest.db cannot be read"},
    };
    for (const Case &c : cases) {
        std::filesystem::remove(Folder() + "Manifest.db");
        // Constructing the builder on an existing folder keeps what is in it; here it serves only
        // to write the raw bytes.
        test::BackupBuilder(root.Path(), "00008110-000A1C4A1E82801E").WriteRaw("Manifest.db", c.bytes);
        auto catalogue = br::OpenCatalogue(Folder(), c.claimsEncrypted);
        EXPECT_EQ(catalogue->Problem().rfind(c.problemStart, 0), 0u) << c.name << ": " << catalogue->Problem();
        EXPECT_EQ(catalogue->Count(), std::string(c.problemStart).empty() ? 1u : 0u) << c.name;
    }
}

TEST_F(ManifestDbTest, FilesTableWithoutItsColumnsIsReported)
{
    std::filesystem::create_directories(Folder());
    sqlite3 *db = nullptr;
    sqlite3_open((Folder() + "Manifest.db").c_str(), &db);
    // The table is made with plain SQL so that it can lack columns the reader asks for. The query
    // then fails, and SQLite's own message should reach the problem text.
    sqlite3_exec(db, "CREATE TABLE Files (fileID TEXT, domain TEXT); INSERT INTO Files VALUES ('x','y');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    auto catalogue = br::OpenCatalogue(Folder(), false);
    EXPECT_EQ(catalogue->Count(), 0u);
    EXPECT_NE(catalogue->Problem().find("no such column"), std::string::npos) << catalogue->Problem();
}

TEST(MBFileArchive, DecodesOnlyKeyedArchivesWithADictionaryRoot)
{
    br::MBFileFacts facts;
    // Both temporaries live until the end of the full expression, so the pointer stays valid
    // during the call.
    EXPECT_TRUE(br::DecodeMBFile(test::MBFileArchive(test::RecordOf("D", "p")).data(),
                                 test::MBFileArchive(test::RecordOf("D", "p")).size(), facts));
    EXPECT_FALSE(br::DecodeMBFile(nullptr, 0, facts));
    const std::string xml = "<plist><dict/></plist>";
    EXPECT_FALSE(br::DecodeMBFile(xml.data(), xml.size(), facts));
    // Object 1 is itself the reference UID 1, so no dictionary is ever reached and decoding has to
    // end with a refusal.
    const std::string uidRoot = Archive(plist_new_uid(1), 1); // root names a UID that names itself
    EXPECT_FALSE(br::DecodeMBFile(uidRoot.data(), uidRoot.size(), facts));
}

} // namespace
