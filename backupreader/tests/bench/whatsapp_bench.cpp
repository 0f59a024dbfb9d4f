/*
** `backupreader-cli scan whatsapp` of a large WhatsApp store (200,000
** messages in 2,000 chats interleaved in time, every fifth chat a group, one
** message in twenty a picture, half of those with their file in the backup;
** the address book that names the chats; a divisor as the first argument
** scales it down) against the sqlite3 shell running the very statements the
** scan gave SQLite (logged by sql_capture), each a fresh process, the median
** of five rounds.  Then the same store with a quarter of the messages (the
** same chats and files): the scan's own memory should not grow with them.  Checked independently: the
** number of messages the JSON holds is the number the store was given.
*/
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/large_backup.h"
#include "bench/process_run.h"
#include "bench/shell_statements.h"
#include "bench/verdict.h"
#include "support/backup_builder.h"
#include "support/device_schemas.h"

namespace {

const char kDomain[] = "AppDomainGroup-group.net.whatsapp.WhatsApp.shared";
const int kRounds = 5;

// pictures: how many messages' pictures the backup holds files of, the same
// for both stores, so that only the messages differ.
std::string Write(const std::string &root, const char *name, int messages, int chats, int pictures)
{
    test::BackupBuilder backup(root, name, test::Layout::ManifestDb);
    backup.AddFile(kDomain, "ChatStorage.sqlite", test::DatabaseBytes(bench::WhatsAppSql(messages, chats)));
    backup.AddFile("HomeDomain", "Library/AddressBook/AddressBook.sqlitedb",
                   test::DatabaseBytes(bench::AddressBookSql(chats, false)));
    for (int i = 40; i <= pictures; i += 40)
        backup.AddFile(kDomain, "Message/" + bench::MediaPath(i), "picture " + std::to_string(i));
    backup.WriteCatalogue();
    return backup.Folder();
}

// How many messages a scan's JSON holds: each has exactly one "guid".
long Messages(const std::string &json)
{
    long count = 0;
    for (std::size_t at = json.find("\"guid\":"); at != std::string::npos; at = json.find("\"guid\":", at + 1))
        ++count;
    return count;
}

struct Figures {
    bench::ProcessRun shell, scan;
    long messages = 0;
};

Figures Measure(const std::string &folder, const std::string &scratch)
{
    const std::vector<bench::ShellPart> parts = bench::CapturedStatements(folder, "whatsapp", scratch);
    std::vector<bench::ProcessRun> shells, scans;
    const std::string out = scratch + "whatsapp.json";
    for (int round = 0; round < kRounds; ++round) {
        shells.push_back(bench::Shell(parts, &bench::ShellPart::plain));
        scans.push_back(bench::RunChecked({BACKUPREADER_CLI, "scan", folder, "whatsapp"}, out));
    }
    return {bench::Median(shells), bench::Median(scans), Messages(test::ReadFileBytes(out))};
}

} // namespace

int main(int argc, char **argv)
{
    if (int launched = bench::LaunchIfAsked(argc, argv); launched >= 0)
        return launched;
    const int divisor = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const int messages = 200000 / divisor, chats = 2000 / divisor;
    setenv("TZ", "Europe/Stockholm", 1);
    test::TempDir root;
    const Figures full = Measure(Write(root.Path(), "full", messages, chats, messages), root.Path());
    const Figures quarter = Measure(Write(root.Path(), "quarter", messages / 4, chats, messages), root.Path());
    const double toShell = full.scan.seconds / full.shell.seconds;
    const double growth = static_cast<double>(full.scan.privateKiB) / static_cast<double>(quarter.scan.privateKiB);
    std::printf("WhatsApp: %d messages in %d chats (a fifth groups, 5 %% pictures); median of %d rounds\n", messages,
                chats, kRounds);
    std::printf("  sqlite3 shell %.3f s, scan whatsapp %.3f s (own memory %ld KiB, resident %ld KiB): %.2f x the shell "
                "(goal <= 1.0: %s)\n",
                full.shell.seconds, full.scan.seconds, full.scan.privateKiB, full.scan.peakKiB, toShell,
                bench::Verdict(toShell <= 1.0));
    std::printf("  a quarter of the messages: own memory %ld KiB; %.2f x with four times the messages (goal <= 1.25, "
                "flat: %s)\n",
                quarter.scan.privateKiB, growth, bench::Verdict(growth <= 1.25));
    std::printf("  messages in the JSON: %ld of %d, %ld of %d (goal all: %s)\n", full.messages, messages,
                quarter.messages, messages / 4,
                bench::Verdict(full.messages == messages && quarter.messages == messages / 4));
    return 0;
}
