/*
 * Checks the reader of the binary Manifest.mbdb against catalogues produced by the test encoder.
 * The tests encode records, pass the bytes to Parsed, which writes them to a temporary folder and
 * parses that folder, and then compare the records. Only the signature decides whether parsing
 * succeeds; a catalogue cut off later still succeeds with the records completed before the cut.
 * Lookups need the folder as well, because they answer only for files whose stored bytes exist.
 */
#include <gtest/gtest.h>

#include "mbdb/mbdb.h"
#include "support/backup_builder.h"

namespace {

using test::CatalogueRecord;

// Parses bytes written as the Manifest.mbdb of a fresh folder.
struct Parsed {
    explicit Parsed(const std::string &bytes)
    {
        // The file is closed before parsing, since buffered bytes might otherwise not have reached
        // it.
        std::FILE *out = std::fopen((dir.Path() + "Manifest.mbdb").c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
        ok = mbdb.Parse(dir.Path());
    }
    // Declared before mbdb, so the folder exists first and is removed only after the catalogue is
    // destroyed.
    test::TempDir dir;
    br::Mbdb mbdb;
    bool ok = false;
};

TEST(Mbdb, SignatureDecidesTheResult)
{
    // The signature alone is a valid catalogue with no records. The refused inputs have another
    // version byte, lack the sixth byte, are empty, or use capitals. The explicit length 6 keeps
    // the trailing NUL that a plain literal would drop.
    struct Case {
        std::string bytes;
        bool ok;
    } cases[] = {{test::CatalogueSignature(), true},
                 {std::string("mbdb\x04\x00", 6), false},
                 {"mbdb\x05", false},
                 {"", false},
                 {"MBDB\x05" + std::string(1, '\0'), false}};
    for (const Case &c : cases) {
        Parsed parsed(c.bytes);
        EXPECT_EQ(parsed.ok, c.ok);
        EXPECT_TRUE(parsed.mbdb.Records().empty());
    }
    br::Mbdb missing;
    // A folder that does not exist gives false, as a bad signature does.
    EXPECT_FALSE(missing.Parse("/nonexistent/folder/"));
}

TEST(Mbdb, RecordFieldsAreReadAsStored)
{
    CatalogueRecord record = test::RecordOf("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG");
    record.linkTarget = std::nullopt;
    // Holds a NUL and unprintable bytes, so it needs the explicit length and is expected back as
    // 40 hex digits. Printable values such as "plain key" come back unchanged. The two properties
    // below follow the same rule.
    record.dataHash = std::string("\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99\xAA\xBB\xCC\xDD\xEE\xFF\x01\x02\x03\x04", 20);
    record.encryptionKey = std::string("plain key");
    record.mode = 0x81A4;
    // Read back in two halves, 1 as the high and 2 as the low 32 bits.
    record.inode = 0x0000000100000002ULL;
    record.userId = 501;
    record.groupId = 20;
    record.modifiedTime = 1300000000;
    record.accessedTime = 0;
    record.createdTime = 86400;
    record.size = 0x100000005ULL; // above 4 GiB
    record.protectionClass = 3;
    record.properties = {{"com.apple.assetsd.UUID", std::string("\xff\x00\x10", 3)},
                         {"name", "value"}};
    Parsed parsed(test::EncodeCatalogue({record}));
    ASSERT_TRUE(parsed.ok);
    ASSERT_EQ(parsed.mbdb.Records().size(), 1u);
    const br::Mbdb::MBFileRecord &r = parsed.mbdb.Records()[0];
    EXPECT_EQ(r.domain, "CameraRollDomain");
    EXPECT_EQ(r.path, "Media/DCIM/100APPLE/IMG_0001.JPG");
    EXPECT_EQ(r.linkTarget, "");
    EXPECT_EQ(r.dataHash, "00112233445566778899AABBCCDDEEFF01020304");
    EXPECT_EQ(r.encryptionKey, "plain key");
    EXPECT_EQ(r.mode, 0x81A4);
    EXPECT_EQ(r.inodeHigh, 1);
    EXPECT_EQ(r.inodeLow, 2u);
    EXPECT_EQ(r.userId, 501u);
    EXPECT_EQ(r.groupId, 20u);
    // tm_year counts from 1900 and tm_mon from 0, so 1300000000, which is 13 March 2011, gives
    // 111, 2 and 13.
    EXPECT_EQ(br::Mbdb::BreakDown(r.modifiedTime).tm_year, 111);
    EXPECT_EQ(br::Mbdb::BreakDown(r.modifiedTime).tm_mon, 2);
    EXPECT_EQ(br::Mbdb::BreakDown(r.modifiedTime).tm_mday, 13);
    EXPECT_EQ(br::Mbdb::BreakDown(r.accessedTime).tm_year, 70);
    EXPECT_EQ(br::Mbdb::BreakDown(r.createdTime).tm_mday, 2);
    // The field holds the low 32 bits of 0x100000005, while BlockHex below shows all 64.
    EXPECT_EQ(r.size, 5u);
    EXPECT_EQ(r.protectionClass, 3);
    ASSERT_EQ(r.propertyCount, 2);
    EXPECT_EQ(r.properties[0].name, "com.apple.assetsd.UUID");
    EXPECT_EQ(r.properties[0].value, "FF0010");
    EXPECT_EQ(r.properties[1].value, "value");
    // The block is 40 bytes in stored order, high byte first: mode, the inode halves, user 501 as
    // 1F5, group 20 as 14, three times, the size, the protection class and the property count.
    EXPECT_EQ(r.BlockHex(),
              "81A4 00000001 00000002 000001F5 00000014 4D7C6D00 00000000 00015180 "
              "0000000100000005 03 02");
    EXPECT_EQ(r.storedName, test::StoredNameOf("CameraRollDomain", std::string(r.path)));
}

TEST(Mbdb, StoredNamesMatchKnownDeviceFiles)
{
    Parsed parsed(test::EncodeCatalogue(
        {test::RecordOf("HomeDomain", "Library/SMS/sms.db"),
         test::RecordOf("HomeDomain", "Library/AddressBook/AddressBook.sqlitedb")}));
    ASSERT_EQ(parsed.mbdb.Records().size(), 2u);
    // These names are written out, whereas other tests compute the expected name with
    // StoredNameOf. A mistake shared by reader and helper would show only here.
    EXPECT_EQ(parsed.mbdb.Records()[0].storedName, "3d0d7e5fb2ce288813306e4d4636395e047a3d28");
    EXPECT_EQ(parsed.mbdb.Records()[1].storedName, "31bb7ba8914766d4ba40d6dfb6113c8b614be442");
}

TEST(Mbdb, AbsentAndEmptyStringsReadEmpty)
{
    CatalogueRecord absent = test::RecordOf("HomeDomain", "a");
    absent.domain = std::nullopt;
    absent.linkTarget = std::nullopt;
    absent.dataHash = std::string();
    CatalogueRecord after = test::RecordOf("HomeDomain", "b");
    // Follows the record with absent and empty strings: had one of those been stepped over by the
    // wrong number of bytes, this hash would not read correctly.
    after.dataHash = std::string("ABCDEF0123456789ABCDEF0123456789ABCDEF01");
    Parsed parsed(test::EncodeCatalogue({absent, after}));
    ASSERT_EQ(parsed.mbdb.Records().size(), 2u);
    EXPECT_EQ(parsed.mbdb.Records()[0].domain, "");
    EXPECT_EQ(parsed.mbdb.Records()[0].linkTarget, "");
    // An absent domain counts as an empty one when the stored name is formed.
    EXPECT_EQ(parsed.mbdb.Records()[0].storedName, test::StoredNameOf("", "a"));
    EXPECT_EQ(parsed.mbdb.Records()[1].dataHash, "ABCDEF0123456789ABCDEF0123456789ABCDEF01");
}

TEST(Mbdb, MaximumPropertyCountIsReadCompletely)
{
    CatalogueRecord many = test::RecordOf("HomeDomain", "many");
    // 255 is the most a one-byte count can hold. The record "next" shows that the reader stopped
    // exactly behind the last property.
    for (int i = 0; i < 255; ++i)
        many.properties.emplace_back("p" + std::to_string(i), "v" + std::to_string(i));
    Parsed parsed(test::EncodeCatalogue({many, test::RecordOf("HomeDomain", "next")}));
    ASSERT_EQ(parsed.mbdb.Records().size(), 2u);
    EXPECT_EQ(parsed.mbdb.Records()[0].propertyCount, 255);
    EXPECT_EQ(parsed.mbdb.Records()[0].properties[254].value, "v254");
    EXPECT_EQ(parsed.mbdb.Records()[1].path, "next");
}

TEST(Mbdb, CutOffCatalogueKeepsEarlierRecords)
{
    CatalogueRecord third = test::RecordOf("HomeDomain", "Library/Notes/notes.sqlite");
    third.properties = {{"name", "value"}};
    // head ends on a record boundary, so appending the first bytes of record gives a catalogue cut
    // off at a chosen place.
    std::string head = test::EncodeCatalogue({test::RecordOf("HomeDomain", "one"), test::RecordOf("HomeDomain", "two")});
    std::string record = test::EncodeRecord(third);
    // Each string has a two-byte length: 2 + 10 for "HomeDomain", 2 + 26 for the path, and 2 for
    // each of the three strings without bytes, 46 in all. The fixed block thus ends at 86, and
    // keeping 90 bytes stops two letters into the property name "name". A change to third's domain
    // or path must be carried over here.
    std::size_t blockStart = 2 + 10 + 2 + 26 + 2 + 2 + 2; // after the five strings
    struct Case {
        const char *where;
        std::size_t keep;
    } cases[] = {
        {"in the first length byte", 1},
        {"inside the domain", 5},
        {"inside the path", 20},
        {"inside the fixed block", blockStart + 17},
        {"after the fixed block", blockStart + 40},
        {"inside a property", blockStart + 40 + 4},
        {"one byte short", record.size() - 1},
    };
    for (const Case &c : cases) {
        Parsed parsed(head + record.substr(0, c.keep));
        // A cut does not make parsing fail; it only drops the unfinished record.
        EXPECT_TRUE(parsed.ok) << c.where;
        EXPECT_EQ(parsed.mbdb.Records().size(), 2u) << c.where;
    }
    // The uncut record is read, so its absence above is due to the cut alone.
    Parsed whole(head + record);
    EXPECT_EQ(whole.mbdb.Records().size(), 3u);
}

TEST(Mbdb, LookupTakesFirstExactPathWhateverTheDomain)
{
    // The order is part of the test: a longer path that begins like the wanted one, the first
    // exact match, the same path in another domain, and one that differs only in case.
    Parsed parsed(test::EncodeCatalogue({test::RecordOf("MediaDomain", "Library/SMS/sms.db.bak"),
                                         test::RecordOf("AppDomain-x", "Library/SMS/sms.db"),
                                         test::RecordOf("HomeDomain", "Library/SMS/sms.db"),
                                         test::RecordOf("HomeDomain", "library/sms/SMS.DB")}));
    const std::string stored = parsed.dir.Path() + test::StoredNameOf("AppDomain-x", "Library/SMS/sms.db");
    EXPECT_EQ(parsed.mbdb.StoredFile("Library/SMS/sms.db"), "") << "the backup lacks its bytes";
    // Only the AppDomain-x file is created, so getting its path back shows which record was
    // chosen.
    std::fclose(std::fopen(stored.c_str(), "wb"));
    EXPECT_EQ(parsed.mbdb.StoredFile("Library/SMS/sms.db"), stored);
    EXPECT_EQ(parsed.mbdb.StoredFile("Library/SMS"), "");
    EXPECT_EQ(parsed.mbdb.BackupFolder(), parsed.dir.Path());
}

} // namespace
