/*
** What the command-line tool says when something is wrong, and with which
** exit status: every cause named (missing, not a folder, permission denied,
** damaged, unsupported), usage errors first saying what was wrong.  The
** permission cases run as another user (nobody) when the tests run as root,
** who may read anything.
*/
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "support/backup_builder.h"
#include "support/backup_encryptor.h"
#include "support/cli_run.h"
#include "support/device_schemas.h"
#include "support/manifest_db_writer.h"

namespace {

using test::Quote;

// command as a user without the rights of the files' owner.
std::string AsOtherUser(const std::string &command)
{
    return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " + command : command;
}

class CliErrorsTest : public testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("BACKUPREADER_PASSWORD");
        chmod(root.Path().c_str(), 0755);
        chmod(outs.Path().c_str(), 0777);
        test::BackupBuilder plain(root.Path(), "plain", test::Layout::ManifestDb);
        plain.WriteInfoPlist(test::DeviceFacts{std::string("Phone"), 1700000000, std::string("S1")});
        plain.AddFile("HomeDomain", "Library/SMS/sms.db", test::DatabaseBytes(test::kSmsSchema));
        plain.AddFile("HomeDomain", "Library/Notes/notes.sqlite", test::DatabaseBytes(test::kNotesSchema));
        test::CatalogueRecord lacking;
        lacking.domain = "CameraRollDomain";
        lacking.path = "Media/DCIM/100APPLE/IMG_0001.JPG";
        lacking.size = 5;
        plain.AddRecord(lacking);
        plain.WriteCatalogue();
        // Only its owner may read the messages.
        chmod(plain.StoredPathOf("HomeDomain", "Library/SMS/sms.db").c_str(), 0600);

        test::BackupBuilder secret(root.Path(), "secret", test::Layout::ManifestDb);
        secret.WriteInfoPlist(test::DeviceFacts{std::string("Secret"), 1700000000, std::string("S2")});
        secret.WriteCatalogue();
        chmod(secret.Folder().c_str(), 0700);

        test::BackupBuilder closed(root.Path(), "closed", test::Layout::ManifestDb);
        closed.WriteInfoPlist(test::DeviceFacts{std::string("Closed"), 1700000000, std::string("S3")});
        closed.WriteCatalogue();
        chmod((closed.Folder() + "Manifest.db").c_str(), 0600);

        // iOS 10.0 and 10.1: said to be encrypted, with a plain Manifest.db.
        test::BackupBuilder early(root.Path(), "ios10", test::Layout::ManifestDb);
        early.WriteInfoPlist(test::DeviceFacts{std::string("Early"), 1700000000, std::string("S4")});
        early.WriteCatalogue();
        early.WriteRaw("Manifest.plist", test::ManifestPlistBytes({true, std::string("10.0"), true, "bag", ""}));

        static const test::EncryptedBag bag = test::MakeKeyBag("pw", true);
        test::BackupBuilder locked(root.Path(), "locked", test::Layout::ManifestDb);
        locked.EncryptWith(bag);
        locked.WriteInfoPlist(test::DeviceFacts{std::string("Locked"), 1700000000, std::string("S5")});
        locked.AddFile("HomeDomain", "Library/Notes/notes.sqlite", test::DatabaseBytes(test::kNotesSchema));
        locked.WriteCatalogue();
        locked.WriteRaw("Manifest.plist",
                        test::ManifestPlistBytes({true, std::string("16.0"), true, bag.bytes, locked.ManifestKey()}));

        std::filesystem::create_directory(root.Path() + "empty");
        test::BackupBuilder(outs.Path(), "file").WriteRaw("x", "");
        fileOut = outs.Path() + "file/x";
        closedOut = outs.Path() + "closed";
        std::filesystem::create_directory(closedOut);
        chmod(closedOut.c_str(), 0555);
        // A copy the other user may run wherever the build lies.
        chmod(bin.Path().c_str(), 0755);
        std::filesystem::copy_file(BACKUPREADER_CLI, bin.Path() + "backupreader-cli");
    }

    test::TempDir root, outs, bin;
    std::string fileOut, closedOut;
};

// Each case: a command line (run as another user where set), its exit
// status, and a text its output (standard error joined) must hold.
TEST_F(CliErrorsTest, EachFailureNamesItsCause)
{
    const std::string r = " --root " + Quote(root.Path()) + " ";
    const std::string path = Quote(root.Path() + "plain");
    struct Case {
        std::string arguments;
        bool otherUser;
        int status;
        std::string said;
    } cases[] = {
        {"list --root /nonexistent", false, 1, "/nonexistent/: no such folder"},
        {"list --root " + Quote(fileOut), false, 1, ": not a folder"},
        {"list --root " + Quote(root.Path() + "secret"), true, 1, "secret/: permission denied"},
        {"list" + r, true, 0, "secret: permission denied: " + root.Path() + "secret/\n"},
        {"list" + r, false, 0, "locked\tLocked\t2023-11-14 22:13:20\tS5\t\t16.0\tyes\t\n"},
        {"scan /nonexistent/x notes", false, 1, "/nonexistent/x: no such folder"},
        {"scan " + Quote(fileOut) + " notes", false, 1, "x: not a folder"},
        {"scan " + Quote(root.Path() + "empty") + " notes", false, 1, "empty: not a backup folder"},
        {"scan " + Quote(root.Path() + "secret") + " notes", true, 1, "permission denied: " + root.Path() + "secret/"},
        {"scan" + r + "secret notes", true, 1, "permission denied: " + root.Path() + "secret/"},
        {"scan" + r + "nosuch notes", false, 1, "no backup named \"nosuch\" in " + root.Path()},
        {"scan --root /nonexistent nosuch notes", false, 1, "no backup named \"nosuch\": /nonexistent/: no such folder"},
        {"scan " + path + " messages", true, 0, "Library/SMS/sms.db: permission denied"},
        {"files" + r + "closed", true, 0, "permission denied: Manifest.db cannot be read"},
        {"extract " + path + " " + Quote(outs.Path() + "no/such"), false, 5, "its parent folder does not exist"},
        {"extract " + path + " " + Quote(fileOut), false, 5, "a file, not a folder"},
        {"extract " + path + " " + Quote(closedOut), true, 5, "closed: cannot be written"},
        {"extract " + path + " " + Quote(outs.Path() + "a") + " HomeDomain/Nope", false, 6,
         "HomeDomain/Nope: no file of the backup is under it"},
        {"extract " + path + " " + Quote(outs.Path() + "b"), true, 6,
         "HomeDomain Library/SMS/sms.db: not copied: unreadable (permission denied)"},
        {"extract " + path + " " + Quote(outs.Path() + "c"), false, 6,
         "CameraRollDomain Media/DCIM/100APPLE/IMG_0001.JPG: not copied: not in the backup"},
        {"scan" + r + "ios10 notes", false, 4, "unsupported"},
        {"files" + r + "ios10", false, 4, "unsupported"},
        {"unlock" + r + "--password-stdin ios10", false, 4, "unsupported"},
        {"extract" + r + "ios10 " + Quote(outs.Path() + "d"), false, 4, "unsupported"},
        {"decrypt" + r + "ios10 " + Quote(outs.Path() + "e"), false, 4, "unsupported"},
    };
    for (const Case &c : cases) {
        const std::string tool = c.otherUser ? bin.Path() + "backupreader-cli" : BACKUPREADER_CLI;
        const std::string command = Quote(tool) + " " + c.arguments + " </dev/null 2>&1";
        const test::CliRun run = test::Shell(c.otherUser ? AsOtherUser(command) : command);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.out;
        EXPECT_NE(run.out.find(c.said), std::string::npos) << c.arguments << "\n" << run.out;
    }
    EXPECT_EQ(test::Cli("list" + r, true).out.find("encrypted:"), std::string::npos)
        << "an encrypted backup is no warning";
    EXPECT_FALSE(std::filesystem::exists(outs.Path() + "a")) << "nothing made for a prefix that matches nothing";
    EXPECT_FALSE(std::filesystem::exists(outs.Path() + "b/HomeDomain/Library/SMS")) << "no empty folders";
    EXPECT_TRUE(std::filesystem::exists(outs.Path() + "b/HomeDomain/Library/Notes/notes.sqlite"));
    EXPECT_FALSE(std::filesystem::exists(outs.Path() + "c/CameraRollDomain"));
}

// A name with a "/" in it, or one of a folder that exists here, is a path.
TEST_F(CliErrorsTest, ABackupNamedByPathIsReadWhateverTheRoot)
{
    const std::string elsewhere = " --root " + Quote(outs.Path()) + " ";
    const test::CliRun here =
        test::Shell("cd " + Quote(root.Path()) + " && " + Quote(BACKUPREADER_CLI) + " scan" + elsewhere + "plain notes");
    EXPECT_EQ(here.status, 0);
    EXPECT_EQ(here.out, "[]\n");
    EXPECT_EQ(test::Cli("scan" + elsewhere + Quote(root.Path() + "plain/") + " notes").out, "[]\n");
}

// Usage errors say what was wrong on their first line, then the usage.
TEST_F(CliErrorsTest, UsageErrorsSayWhatWasWrongFirst)
{
    const std::string r = " --root " + Quote(root.Path()) + " ";
    struct Case {
        std::string arguments, first;
    } cases[] = {
        {"", "a COMMAND is missing"},
        {"bogus", "no command named \"bogus\""},
        {"list extra", "list: takes no BACKUP (\"extra\")"},
        {"list --root", "--root: DIR is missing"},
        {"list" + r + "--deleted none", "list: no option --deleted"},
        {"files" + r, "files: BACKUP is missing"},
        {"files" + r + "a b", "files: one BACKUP only"},
        {"scan" + r, "scan: BACKUP and KIND are missing"},
        {"scan" + r + "plain", "scan: KIND is missing"},
        {"scan" + r + "plain 12", "scan: no category named \"12\""},
        {"scan" + r + "plain Notes", "scan: no category named \"Notes\""},
        {"scan" + r + "--deleted everything plain notes", "--deleted: none, recent or all"},
        {"scan" + r + "plain notes --deleted", "--deleted: none, recent or all"},
        {"scan" + r + "--format xml plain notes", "--format: json or csv"},
        {"scan" + r + "--format csv plain voicememos", "--format csv: voicememos has no CSV; text categories are 0-6"},
        {"scan" + r + "--format csv plain all", "--format csv: one text category (0-6), not all"},
        {"extract" + r, "extract: BACKUP and OUT are missing"},
        {"decrypt" + r + "plain", "decrypt: OUT is missing"},
        {"decrypt" + r + "plain a b", "decrypt: BACKUP and OUT only"},
    };
    for (const Case &c : cases) {
        const test::CliRun run = test::Cli(c.arguments, true);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_EQ(run.out.rfind("backupreader-cli: " + c.first + "\nusage: backupreader-cli ", 0), 0u)
            << c.arguments << "\n" << run.out;
    }
}

} // namespace
