/*
** `backupreader-cli scan` of messages, calls and contacts on a large backup of
** each generation (500,000 messages in 5,000 conversations, 200,000 calls,
** 5,000 persons; a divisor as the first argument scales them down), each scan
** a fresh process beside its references in the same round: the sqlite3
** shell running into /dev/null the very statements the scan gave SQLite
** (logged by sql_capture, preloaded into one scan first), without the scan's
** mapping and with it, and scan_reference.py, a plain Python script printing
** the same JSON.  Prints the time of each, the peak of the scripts' own
** memory (anonymous: not the pages of mapped files, which are the kernel's
** cache) and the scan's resident peak, the ratios the goals name, and
** whether the JSON is the same.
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

using bench::Generation;
using bench::ShellPart;

const char kSms[] = "Library/SMS/sms.db";
const char kAddressBook[] = "Library/AddressBook/AddressBook.sqlitedb";
const char kOldCalls[] = "Library/CallHistory/call_history.db";
const char kNewCalls[] = "Library/CallHistoryDB/CallHistory.storedata";
const int kRounds = 5;

const char *const kKinds[] = {"messages", "calls", "contacts"};

void Write(test::BackupBuilder &backup, Generation generation, int divisor)
{
    const int messages = 500000 / divisor, chats = 5000 / divisor, persons = 5000 / divisor,
              calls = 200000 / divisor;
    backup.AddFile("HomeDomain", kSms, test::DatabaseBytes(bench::MessagesSql(generation, messages, chats)));
    backup.AddFile("HomeDomain", kAddressBook, test::DatabaseBytes(bench::AddressBookSql(persons, false)));
    if (generation == Generation::Classic)
        backup.AddFile("WirelessDomain", kOldCalls, test::DatabaseBytes(bench::CallsSql(generation, calls, 2 * chats)));
    else
        backup.AddFile("HomeDomain", kNewCalls, test::DatabaseBytes(bench::CallsSql(generation, calls, 2 * chats)));
    backup.WriteCatalogue();
}

// One round: the four tools in turn, each a fresh process.
struct Round {
    bench::ProcessRun shell, mappedShell, python, scanned;
    bool same = false;
};

Round RunRound(const std::string &folder, const char *kind, const std::vector<ShellPart> &parts,
               const std::string &scratch)
{
    Round round;
    round.shell = bench::Shell(parts, &ShellPart::plain);
    round.mappedShell = bench::Shell(parts, &ShellPart::mapped);
    const std::string ours = scratch + "ours.json", theirs = scratch + "python.json";
    round.python = bench::RunChecked({"/usr/bin/python3", SCAN_REFERENCE, folder, kind}, theirs);
    round.scanned = bench::RunChecked({BACKUPREADER_CLI, "scan", folder, kind}, ours);
    round.same = test::ReadFileBytes(ours) == test::ReadFileBytes(theirs);
    return round;
}

bench::ProcessRun Median(const std::vector<Round> &rounds, bench::ProcessRun Round::*tool)
{
    std::vector<bench::ProcessRun> runs;
    for (const Round &round : rounds)
        runs.push_back(round.*tool);
    return bench::Median(runs);
}

void Measure(const std::string &folder, const char *kind, const std::string &scratch)
{
    const std::vector<ShellPart> parts = bench::CapturedStatements(folder, kind, scratch);
    std::vector<Round> rounds;
    bool same = true;
    for (int i = 0; i < kRounds; ++i) {
        rounds.push_back(RunRound(folder, kind, parts, scratch));
        same = same && rounds.back().same;
    }
    const bench::ProcessRun shell = Median(rounds, &Round::shell), mapped = Median(rounds, &Round::mappedShell),
                            python = Median(rounds, &Round::python), scanned = Median(rounds, &Round::scanned);
    const double toShell = scanned.seconds / shell.seconds, toPython = scanned.seconds / python.seconds;
    const double memory = static_cast<double>(scanned.privateKiB) / static_cast<double>(python.privateKiB);
    std::printf("  %-9s %7.3f s %7.3f s | %7.3f s %8ld KiB | %7.3f s %8ld KiB %8ld KiB | %5.2f x %-7s %5.2f x "
                "%-7s %5.2f x %-7s | %s\n",
                kind, shell.seconds, mapped.seconds, python.seconds, python.privateKiB, scanned.seconds,
                scanned.privateKiB, scanned.peakKiB, toShell, bench::Verdict(toShell <= 1.0), toPython,
                bench::Verdict(toPython <= 0.6), memory, bench::Verdict(memory <= 1.0), same ? "yes" : "NO");
}

} // namespace

int main(int argc, char **argv)
{
    if (int launched = bench::LaunchIfAsked(argc, argv); launched >= 0)
        return launched;
    const int divisor = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    setenv("TZ", "Europe/Stockholm", 1);
    test::TempDir root;
    std::printf("%d messages in %d conversations, %d calls, %d persons; each a fresh process, the median of %d "
                "rounds\n",
                500000 / divisor, 5000 / divisor, 200000 / divisor, 5000 / divisor, kRounds);
    std::printf("  %-9s %9s %9s | %22s | %35s | %-47s | %s\n", "scan", "sqlite3", "mapped", "Python script",
                "backupreader-cli", "/shell           /Python          own/Python", "same JSON");
    std::printf("  %-9s %9s %9s | %9s %12s | %9s %12s %12s | %-47s |\n", "", "", "", "", "own memory", "", "own memory",
                "resident", "(goal <= 1.0)    (goal <= 0.6)    (goal <= 1.0)");
    for (Generation generation : {Generation::Classic, Generation::Modern}) {
        const bool classic = generation == Generation::Classic;
        test::BackupBuilder backup(root.Path(), classic ? "classic" : "modern",
                                   classic ? test::Layout::Mbdb : test::Layout::ManifestDb);
        Write(backup, generation, divisor);
        std::printf("%s\n", classic ? "iOS 9 (Manifest.mbdb, call_history.db, dates in seconds)"
                                    : "iOS 17 (Manifest.db, CallHistory.storedata, dates in nanoseconds)");
        for (const char *kind : kKinds)
            Measure(backup.Folder(), kind, root.Path());
    }
    return 0;
}
