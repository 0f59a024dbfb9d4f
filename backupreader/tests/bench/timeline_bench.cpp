/*
** `backupreader-cli timeline` of a phone's worth of dated items (500,000
** messages in 5,000 conversations interleaved in time, 200,000 calls,
** 200,000 WhatsApp messages in 2,000 chats, an address book of 5,000; a
** divisor as the first argument scales it down) against the sum of the
** scans of the same categories, each a fresh process, the median of three
** rounds.  Then the same backup with a quarter of the messages and calls:
** the timeline's own memory should not grow with its events.  Checked
** independently: the timeline has one line per message and call the
** backup was given.
*/
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/large_backup.h"
#include "bench/process_run.h"
#include "bench/verdict.h"
#include "support/backup_builder.h"
#include "support/device_schemas.h"

namespace {

const int kRounds = 3;
const char *const kDated[] = {"calls", "messages", "whatsapp"};

struct Sizes {
    int messages, chats, calls, whatsapp, groups, persons;
    long Events() const { return static_cast<long>(messages) + calls + whatsapp; }
};

std::string Write(const std::string &root, const char *name, const Sizes &n)
{
    test::BackupBuilder backup(root, name, test::Layout::ManifestDb);
    backup.AddFile("HomeDomain", "Library/SMS/sms.db",
                   test::DatabaseBytes(bench::MessagesSql(bench::Generation::Modern, n.messages, n.chats)));
    backup.AddFile("HomeDomain", "Library/CallHistoryDB/CallHistory.storedata",
                   test::DatabaseBytes(bench::CallsSql(bench::Generation::Modern, n.calls, n.chats)));
    backup.AddFile("HomeDomain", "Library/AddressBook/AddressBook.sqlitedb",
                   test::DatabaseBytes(bench::AddressBookSql(n.persons, false)));
    backup.AddFile("AppDomainGroup-group.net.whatsapp.WhatsApp.shared", "ChatStorage.sqlite",
                   test::DatabaseBytes(bench::WhatsAppSql(n.whatsapp, n.groups)));
    backup.WriteCatalogue();
    return backup.Folder();
}

long Lines(const std::string &text)
{
    return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}

struct Figures {
    double scans = 0;
    bench::ProcessRun timeline;
    long lines = 0;
};

Figures Measure(const std::string &folder, const std::string &scratch)
{
    Figures figures;
    for (const char *kind : kDated) {
        std::vector<bench::ProcessRun> runs;
        for (int round = 0; round < kRounds; ++round)
            runs.push_back(bench::RunChecked({BACKUPREADER_CLI, "scan", folder, kind}));
        figures.scans += bench::Median(runs).seconds;
    }
    std::vector<bench::ProcessRun> runs;
    const std::string out = scratch + "timeline.jsonl";
    for (int round = 0; round < kRounds; ++round)
        runs.push_back(bench::RunChecked({BACKUPREADER_CLI, "timeline", folder}, out));
    figures.timeline = bench::Median(runs);
    figures.lines = Lines(test::ReadFileBytes(out));
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    if (int launched = bench::LaunchIfAsked(argc, argv); launched >= 0)
        return launched;
    const int d = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const Sizes full{500000 / d, 5000 / d, 200000 / d, 200000 / d, 2000 / d, 5000 / d};
    const Sizes quarter{full.messages / 4, full.chats, full.calls / 4, full.whatsapp / 4, full.groups, full.persons};
    setenv("TZ", "Europe/Stockholm", 1);
    test::TempDir root;
    const Figures big = Measure(Write(root.Path(), "full", full), root.Path());
    const Figures small = Measure(Write(root.Path(), "quarter", quarter), root.Path());
    const double toScans = big.timeline.seconds / big.scans;
    const double growth =
        static_cast<double>(big.timeline.privateKiB) / static_cast<double>(std::max(1L, small.timeline.privateKiB));
    std::printf("timeline: %d messages in %d conversations, %d calls, %d WhatsApp messages in %d chats; median of %d "
                "rounds\n",
                full.messages, full.chats, full.calls, full.whatsapp, full.groups, kRounds);
    std::printf("  scans of calls, messages and whatsapp %.3f s, timeline %.3f s: %.2f x (goal <= 1.2: %s)\n", big.scans,
                big.timeline.seconds, toScans, bench::Verdict(toScans <= 1.2));
    std::printf("  own memory %ld KiB; a quarter of the events %ld KiB: %.2f x with four times the events (goal <= "
                "1.25, flat: %s)\n",
                big.timeline.privateKiB, small.timeline.privateKiB, growth, bench::Verdict(growth <= 1.25));
    std::printf("  events: %ld of %ld, %ld of %ld (goal all: %s)\n", big.lines, full.Events(), small.lines,
                quarter.Events(), bench::Verdict(big.lines == full.Events() && small.lines == quarter.Events()));
    return 0;
}
