// backupreader-cli diff on two backups of one device built here, with what
// the older held and the newer does not, what is new, and what changed
// (a call's side, a contact's number, a note's text, a voicemail heard),
// as the fixture's maker recorded it; and backups of other devices.
#include <fstream>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "support/backup_builder.h"
#include "support/cli_run.h"
#include "support/device_schemas.h"
#include "support/manifest_db_writer.h"

namespace {

const long long kCocoa = 978307200;

struct Phone {
    std::string calls, people, note, voicemailFlags;
};

// The newer backup is encrypted where bag is given, with Manifest.db.
void Write(const std::string &root, const char *name, const test::DeviceFacts &facts, const Phone &phone,
           test::Layout layout, const test::EncryptedBag *bag = nullptr)
{
    test::BackupBuilder backup(root, name, layout);
    if (bag != nullptr)
        backup.EncryptWith(*bag);
    backup.WriteInfoPlist(facts);
    backup.AddFile("WirelessDomain", "Library/CallHistory/call_history.db",
                   test::DatabaseBytes(std::string(test::kCallHistorySchema) +
                                       "INSERT INTO call (name,address,date,flags,duration) VALUES " + phone.calls + ";"));
    backup.AddFile("HomeDomain", "Library/AddressBook/AddressBook.sqlitedb",
                   test::DatabaseBytes(std::string(test::kAddressBookSchema) + phone.people));
    backup.AddFile("HomeDomain", "Library/Notes/notes.sqlite",
                   test::DatabaseBytes(std::string(test::kNotesSchema) +
                                       "INSERT INTO ZNOTEBODY (Z_PK,ZOWNER,ZCONTENT) VALUES (1,1," + phone.note + ");"
                                       "INSERT INTO ZNOTE (Z_PK,ZBODY,ZCREATIONDATE,ZMODIFICATIONDATE,ZTITLE) VALUES "
                                       "(1,1,700000000,700000000,'Shopping');"));
    backup.AddFile("HomeDomain", "Library/Voicemail/voicemail.db",
                   test::DatabaseBytes(std::string(test::kVoicemailSchemaIos7) +
                                       "INSERT INTO voicemail (ROWID,remote_uid,date,sender,callback_num,duration,"
                                       "trashed_date,flags) VALUES (1,5,1700000000,'+15550100','',8,0," +
                                       phone.voicemailFlags + ");"));
    backup.WriteCatalogue();
    if (bag != nullptr)
        backup.WriteRaw("Manifest.plist", test::ManifestPlistBytes({true, std::string("12.4"), true, bag->bytes,
                                                                    backup.ManifestKey()}));
}

std::string Person(int id, const char *first, const char *number)
{
    return "INSERT INTO ABPerson (ROWID,First) VALUES (" + std::to_string(id) + ",'" + first + "');"
           "INSERT INTO ABMultiValue (record_id,property,value) VALUES (" + std::to_string(id) + ",3,'" + number + "');";
}

// Both catalogue formats; the newer of the Manifest.db pair encrypted.
class DiffTest : public testing::TestWithParam<test::Layout> {
protected:
    DiffTest()
    {
        const test::Layout layout = GetParam();
        const test::EncryptedBag *locked = layout == test::Layout::ManifestDb ? &bag : nullptr;
        const test::DeviceFacts phone{std::string("Kim's iPhone"), 1760000000, std::string("F2LXK7QJHG7F"),
                                      std::string("00008110-000A1C4A1E82801E")};
        // The older backup, and the newer as its maker changed it: call A deleted, C answered
        // instead of missed, D new; Anna's number changed and Bo deleted; the note edited; the voicemail heard.
        Write(root.Path(), "older", phone,
              {"('A','+15550101',1700000100,4,10),('B','+15550102',1700000200,4,20),('C','+15550103',1700000300,"
               "0,30)",
               Person(1, "Anna", "+15550111") + Person(2, "Bo", "+15550122"), "'milk'", "3"},
              layout);
        Write(root.Path(), "newer", phone,
              {"('B','+15550102',1700000200,4,20),('C','+15550103',1700000300,4,30),('D','+15550104',1700000400,"
               "5,40)",
               Person(1, "Anna", "+15550999"), "'milk, eggs'", "67"},
              layout, locked);
        test::DeviceFacts other = phone;
        other.targetIdentifier = "00008030-001234567890802E";
        Write(root.Path(), "same serial", other, {"('B','+15550102',1700000200,4,20)", "", "''", "3"}, layout);
        other.serialNumber = "DNPXK2ABCD12";
        Write(root.Path(), "other phone", other, {"('B','+15550102',1700000200,4,20)", "", "''", "3"}, layout);
        setenv("TZ", "UTC", 1);
    }
    // The encrypted newer backup's password comes on standard input, from a file: never in a command line.
    test::CliRun Diff(const std::string &operands, bool withErrors = false)
    {
        std::ofstream(secrets.Path() + "password") << kPassword << "\n";
        return test::Shell(test::Quote(BACKUPREADER_CLI) + " diff --password-stdin --root " + test::Quote(root.Path()) +
                           " " + operands + " < " + test::Quote(secrets.Path() + "password") +
                           (withErrors ? " 2>&1" : " 2>/dev/null"));
    }
    static constexpr const char *kPassword = "correct horse";
    const test::EncryptedBag bag = test::MakeKeyBag(kPassword, true);
    test::TempDir root, secrets;
};

TEST_P(DiffTest, WhatWentWhatCameAndWhatChangedByCategory)
{
    const test::CliRun run = Diff("older newer calls contacts notes voicemail");
    ASSERT_EQ(run.status, 0);
    rapidjson::Document diff;
    diff.Parse(run.out.c_str());
    ASSERT_TRUE(diff.IsObject()) << run.out;
    const auto &calls = diff["calls"];
    ASSERT_EQ(calls["only_older"].Size(), 1u);
    EXPECT_STREQ(calls["only_older"][0]["name"].GetString(), "A");
    ASSERT_EQ(calls["only_newer"].Size(), 1u);
    EXPECT_STREQ(calls["only_newer"][0]["name"].GetString(), "D");
    ASSERT_EQ(calls["changed"].Size(), 1u);
    EXPECT_STREQ(calls["changed"][0]["item"]["name"].GetString(), "C");
    EXPECT_STREQ(calls["changed"][0]["fields"]["type"]["older"].GetString(), "Unknown");
    EXPECT_STREQ(calls["changed"][0]["fields"]["type"]["newer"].GetString(), "Incoming");
    EXPECT_EQ(calls["changed"][0]["fields"].MemberCount(), 1u);
    EXPECT_EQ(calls["unchanged"].GetUint(), 1u);

    const auto &contacts = diff["contacts"];
    ASSERT_EQ(contacts["only_older"].Size(), 1u);
    EXPECT_STREQ(contacts["only_older"][0]["name"].GetString(), "Bo");
    ASSERT_EQ(contacts["changed"].Size(), 1u);
    EXPECT_TRUE(contacts["changed"][0]["fields"].HasMember("properties"));
    EXPECT_EQ(contacts["only_newer"].Size(), 0u);

    ASSERT_EQ(diff["notes"]["changed"].Size(), 1u);
    EXPECT_STREQ(diff["notes"]["changed"][0]["fields"]["body"]["newer"].GetString(), "milk, eggs");
    ASSERT_EQ(diff["voicemail"]["changed"].Size(), 1u);
    EXPECT_EQ(diff["voicemail"]["changed"][0]["fields"]["heard"]["older"].GetUint(), 0u);
    EXPECT_EQ(diff["voicemail"]["changed"][0]["fields"]["heard"]["newer"].GetUint(), 1u);
    EXPECT_EQ(diff.MemberCount(), 4u) << "the categories asked for";
}

TEST_P(DiffTest, BackupsOfAnotherDeviceAreRefusedUnlessAskedFor)
{
    const test::CliRun refused = Diff("older 'other phone'", true);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.out.find("backups of different devices: older (UDID 00008110-000A1C4A1E82801E, serial "
                               "F2LXK7QJHG7F) and other phone (UDID 00008030-001234567890802E, serial DNPXK2ABCD12)"),
              std::string::npos)
        << refused.out;
    EXPECT_EQ(Diff("--any-device older 'other phone' calls").status, 0);
    const test::CliRun serial = Diff("older 'same serial' calls", true);
    EXPECT_EQ(serial.status, 0);
    EXPECT_NE(serial.out.find("other UDIDs but the same serial number"), std::string::npos) << serial.out;
    EXPECT_EQ(Diff("older").status, 2) << "NEWER is missing";
    EXPECT_EQ(Diff("older newer everything").status, 2);
}

INSTANTIATE_TEST_SUITE_P(BothCatalogues, DiffTest, testing::Values(test::Layout::Mbdb, test::Layout::ManifestDb),
                         [](const testing::TestParamInfo<test::Layout> &layout) {
                             return layout.param == test::Layout::Mbdb ? std::string("Mbdb") : std::string("ManifestDbNewerEncrypted");
                         });

} // namespace
