/*
** `backupreader-cli scan` of messages, calls and contacts on a large backup of
** each generation (500,000 messages in 5,000 conversations, 200,000 calls,
** 5,000 persons; a divisor as the first argument scales them down), each scan
** a fresh process beside its two references in the same round: the sqlite3
** shell running the scan's queries into /dev/null, and scan_reference.py,
** a plain Python script printing the same JSON.  Prints time and peak memory
** of each, the ratios the targets name, and whether the JSON is the same.
*/
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/large_backup.h"
#include "bench/process_run.h"
#include "support/backup_builder.h"
#include "support/device_schemas.h"

namespace {

using bench::Generation;

const char kSms[] = "Library/SMS/sms.db";
const char kAddressBook[] = "Library/AddressBook/AddressBook.sqlitedb";
const char kOldCalls[] = "Library/CallHistory/call_history.db";
const char kNewCalls[] = "Library/CallHistoryDB/CallHistory.storedata";
const int kRounds = 3;

const char kAddressBookQueries[] =
    "select rowid as record_id, (ifnull(First,'')||' '|| ifnull(Middle,'')|| ' ' || ifnull(Last,'')) as name,"
    "Organization,Department,Note,Birthday,JobTitle,Nickname,CreationDate,PersonLink,IsPreferredName from ABPerson;"
    "select e.parent_id,k.value,e.value from ABMultiValueEntry e join ABMultiValueEntryKey k on k.rowid = e.key;"
    "select  m.record_id, l.value as type,m.value,m.property,m.UID from ABMultiValue m left join "
    "ABMultiValueLabel l on l.rowid=m.label;";

std::string MessageQueries(Generation generation)
{
    const bool modern = generation == Generation::Modern;
    return std::string("select ROWID,chat_identifier,display_name from chat;"
                       "select chj.chat_id,h.id,h.uncanonicalized_id from chat_handle_join chj "
                       "join handle h on h.ROWID = chj.handle_id order by chj.chat_id,h.ROWID;"
                       "select ROWID,id,uncanonicalized_id from handle;") +
           (modern ? "select ROWID,is_from_me,handle_id,date,associated_message_guid,associated_message_type,"
                     "associated_message_emoji,thread_originator_guid,date_edited,message_summary_info,"
                     "is_audio_message,balloon_bundle_id,item_type,group_action_type,group_title,other_handle,"
                     "expressive_send_style_id from message where associated_message_type >= 1000 or "
                     "item_type != 0 or date_edited != 0 or is_audio_message != 0 or balloon_bundle_id is not null "
                     "or thread_originator_guid is not null or expressive_send_style_id is not null "
                     "order by date,ROWID;"
                   : "") +
           "select cmj.chat_id,m.ROWID,h.country,h.service,h.id,m.text,m.date,m.is_from_me,m.service," +
           (modern ? "m.attributedBody,m.associated_message_type,m.date_retracted" : "m.attributedBody,NULL,NULL") +
           ",m.guid from chat_message_join cmj join message m on m.ROWID = cmj.message_id "
           "left join handle h on h.ROWID = m.handle_id order by cmj.chat_id,m.date,m.ROWID;" +
           (modern ? "select maj.message_id,a.filename,a.mime_type,a.transfer_name,a.total_bytes from "
                     "message_attachment_join maj join attachment a on a.ROWID = maj.attachment_id;"
                   : "");
}

std::string CallQueries(Generation generation)
{
    return generation == Generation::Classic
               ? "select name,address,date,flags,duration,country_code,network_code from call;"
               : "select ZNAME,ZADDRESS,ZDATE,ZORIGINATED,ZANSWERED,ZDURATION,ZISO_COUNTRY_CODE,ZCALLTYPE,"
                 "ZSERVICE_PROVIDER from ZCALLRECORD order by Z_PK;";
}

struct Backup {
    Generation generation;
    test::BackupBuilder builder;
};

// One database's queries, as the scan runs them.
struct ShellPart {
    const char *domain;
    const char *path;
    std::string sql;
};

struct Scan {
    const char *kind;
    std::vector<ShellPart> shell;
};

std::vector<Scan> Scans(Generation generation)
{
    const char *callDomain = generation == Generation::Classic ? "WirelessDomain" : "HomeDomain";
    const char *calls = generation == Generation::Classic ? kOldCalls : kNewCalls;
    return {{"messages", {{"HomeDomain", kSms, MessageQueries(generation)}, {"HomeDomain", kAddressBook, kAddressBookQueries}}},
            {"calls", {{callDomain, calls, CallQueries(generation)}, {"HomeDomain", kAddressBook, kAddressBookQueries}}},
            {"contacts", {{"HomeDomain", kAddressBook, kAddressBookQueries}}}};
}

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

// One round: the three tools in turn, each a fresh process.
struct Round {
    bench::ProcessRun shell, python, scanned;
    bool same = false;
};

Round RunRound(const test::BackupBuilder &backup, const Scan &scan, const std::string &scratch)
{
    Round round;
    for (const ShellPart &part : scan.shell) {
        const bench::ProcessRun run =
            bench::RunChecked({"/usr/bin/sqlite3", backup.StoredPathOf(part.domain, part.path), part.sql});
        round.shell.seconds += run.seconds;
        round.shell.peakKiB = std::max(round.shell.peakKiB, run.peakKiB);
    }
    const std::string ours = scratch + "ours.json", theirs = scratch + "python.json";
    round.python = bench::RunChecked({"/usr/bin/python3", SCAN_REFERENCE, backup.Folder(), scan.kind}, theirs);
    round.scanned = bench::RunChecked({BACKUPREADER_CLI, "scan", backup.Folder(), scan.kind}, ours);
    round.same = test::ReadFileBytes(ours) == test::ReadFileBytes(theirs);
    return round;
}

// The median of one tool's rounds: a process that a busy moment of the
// machine slowed counts no more than one it sped.
bench::ProcessRun Median(std::vector<Round> &rounds, bench::ProcessRun Round::*tool)
{
    std::sort(rounds.begin(), rounds.end(),
              [tool](const Round &a, const Round &b) { return (a.*tool).seconds < (b.*tool).seconds; });
    return rounds[rounds.size() / 2].*tool;
}

void Measure(const test::BackupBuilder &backup, const Scan &scan, const std::string &scratch)
{
    std::vector<Round> rounds;
    bool same = true;
    for (int i = 0; i < kRounds; ++i) {
        rounds.push_back(RunRound(backup, scan, scratch));
        same = same && rounds.back().same;
    }
    const bench::ProcessRun shell = Median(rounds, &Round::shell), python = Median(rounds, &Round::python),
                            scanned = Median(rounds, &Round::scanned);
    std::printf("  %-9s %7.3f s | %7.3f s %8ld KiB | %7.3f s %8ld KiB | %5.2f x  %5.2f x  %5.2f x | %s\n", scan.kind,
                shell.seconds, python.seconds, python.peakKiB, scanned.seconds, scanned.peakKiB,
                scanned.seconds / shell.seconds, scanned.seconds / python.seconds,
                static_cast<double>(scanned.peakKiB) / static_cast<double>(python.peakKiB), same ? "yes" : "NO");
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
    std::printf("  %-9s %9s | %22s | %22s | %-26s | %s\n", "scan", "sqlite3", "Python script", "backupreader-cli",
                "/shell   /Python  peak/Py", "same JSON");
    std::printf("  %-9s %9s | %22s | %22s | %-26s |\n", "", "", "", "", "(<=1.5)  (<=0.6)  (<=1)");
    for (Generation generation : {Generation::Classic, Generation::Modern}) {
        const bool classic = generation == Generation::Classic;
        test::BackupBuilder backup(root.Path(), classic ? "classic" : "modern",
                                   classic ? test::Layout::Mbdb : test::Layout::ManifestDb);
        Write(backup, generation, divisor);
        std::printf("%s\n", classic ? "iOS 9 (Manifest.mbdb, call_history.db, dates in seconds)"
                                    : "iOS 17 (Manifest.db, CallHistory.storedata, dates in nanoseconds)");
        for (const Scan &scan : Scans(generation))
            Measure(backup, scan, root.Path());
    }
    return 0;
}
