/*
** Deleted rows carved out of database files, against ground truth.
**
** First, for each table family, 100 databases built with the device's
** schema (SQLite itself writes them), filled with random rows, then rows
** deleted in one of four patterns (single rows, runs, a whole range of pages,
** deletions followed by inserts that reuse the space), with and without WAL,
** auto_vacuum none and incremental (half of those vacuumed after).  The
** deleted rows are kept as SQLite read them before the deletion.  Recall is
** the share of the deleted rows still whole in the files (their record body,
** serialised here, found byte for byte) that came back exactly; precision the
** share of rows given back that equal a deleted row in every column they
** kept.  Goals: recall >= 0.95, precision 1.0.
**
** Then the same on databases as a phone writes them, scanned through the
** categories (phone_carve.h).
**
** Then the 500,000-message sms.db of the scan benchmarks (conversations
** interleaved as on a phone, 2 % of the messages deleted) scanned by `backupreader-cli scan` with
** `--deleted recent` and `--deleted all`, each a fresh process, interleaved
** rounds; the time and peak memory carving adds (goal: time <= 1.3 x), and
** whether every message given back is one that was deleted.
*/
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "bench/large_backup.h"
#include "bench/process_run.h"
#include "bench/phone_carve.h"
#include "bench/sqlite_rows.h"
#include "bench/verdict.h"
#include "carve/recovered_table.h"
#include "catalogue/catalogue.h"
#include "ib/backup_list.h"
#include "kind/device_database.h"
#include "support/backup_builder.h"
#include "support/device_schemas.h"

namespace {

using bench::Body;
using bench::Column;
using bench::Columns;
using bench::Exec;
using bench::Row;
using bench::Rows;

// The modes in MakeDatabase repeat every 32 numbers, so 100 databases run through all the
// combinations three times, with four left over.
const int kDatabases = 100;

// One table under test. The generator, the deletions and the scoring all work from these fields
// and the column list SQLite reports, so a new table needs only a new entry in kFamilies.
struct Family {
    const char *name;
    const char *schema;
    const char *table;
    const char *key;                 // a column whose values are unique
    std::vector<const char *> dates; // date columns
    // How Bind writes the dates: Cocoa is a real count of seconds since 2001, Nanoseconds an
    // integer count since 2001, Unix integer seconds since 1970. The unit has no effect when dates
    // is empty, as for history_items.
    enum { Cocoa, Nanoseconds, Unix } unit;
};

const Family kFamilies[] = {
    {"message", test::kSmsSchemaModern, "message", "guid", {"date"}, Family::Nanoseconds},
    {"call", test::kCallHistorySchema, "call", "address", {"date"}, Family::Unix},
    {"ZCALLRECORD", test::kCallRecordSchema, "ZCALLRECORD", "ZUNIQUE_ID", {"ZDATE"}, Family::Cocoa},
    {"ABPerson", test::kAddressBookSchema, "ABPerson", "ExternalUUID", {"CreationDate", "ModificationDate"}, Family::Cocoa},
    {"history_items", test::kSafariHistorySchema, "history_items", "url", {}, Family::Cocoa},
    {"ZICCLOUDSYNCINGOBJECT", test::kNoteStoreSchema, "ZICCLOUDSYNCINGOBJECT", "ZIDENTIFIER",
     {"ZCREATIONDATE1", "ZCREATIONDATE3", "ZMODIFICATIONDATE1"}, Family::Cocoa},
};

class Generator {
public:
    explicit Generator(unsigned seed) : random(seed) {}

    // Binds a random value fitting column to parameter i of insert; serial: a number unique to the row.
    void Bind(sqlite3_stmt *insert, int i, const Column &column, const Family &family, long serial)
    {
        const bool date = std::find_if(family.dates.begin(), family.dates.end(),
                                       [&](const char *d) { return column.name == d; }) != family.dates.end();
        if (column.rowid)
            return (void)sqlite3_bind_null(insert, i);
        if (column.name == family.key) {
            const std::string key = family.key == std::string("url") ? "https://example.com/" + Word() + "/" + std::to_string(serial)
                                                                     : Word() + "-" + std::to_string(serial);
            return (void)sqlite3_bind_text(insert, i, key.c_str(), -1, SQLITE_TRANSIENT);
        }
        if (date) {
            const long long second = 500000000 + static_cast<long long>(random() % 300000000);
            if (family.unit == Family::Nanoseconds)
                return (void)sqlite3_bind_int64(insert, i, second * 1000000000LL + static_cast<long long>(random() % 1000000000));
            if (family.unit == Family::Unix)
                return (void)sqlite3_bind_int64(insert, i, second + 978307200);
            return (void)sqlite3_bind_double(insert, i, static_cast<double>(second) + 0.25);
        }
        // Core Data's entity number: one of the store's few, on every row.
        if (column.name == "Z_ENT")
            return (void)sqlite3_bind_int(insert, i, 1 + static_cast<int>(random() % 30));
        if (!column.notNull && random() % 3 == 0)
            return (void)sqlite3_bind_null(insert, i);
        const std::string &type = column.type;
        if (type.find("INT") != std::string::npos || type == "BOOLEAN") {
            const long long scales[] = {2, 128, 1000000, 1000000000000LL};
            return (void)sqlite3_bind_int64(insert, i, static_cast<long long>(random() % scales[random() % 4]));
        }
        if (type.find("CHAR") != std::string::npos || type.find("TEXT") != std::string::npos) {
            std::string text;
            const int words = random() % 20 == 0 ? 400 + random() % 600 : 1 + random() % 25;
            for (int w = 0; w < words; ++w)
                text += (w > 0 ? " " : "") + Word();
            return (void)sqlite3_bind_text(insert, i, text.c_str(), -1, SQLITE_TRANSIENT);
        }
        if (type.find("REAL") != std::string::npos || type.find("FLOA") != std::string::npos ||
            type.find("DOUB") != std::string::npos || type == "TIMESTAMP")
            return (void)sqlite3_bind_double(insert, i, static_cast<double>(random() % 100000) + 0.5);
        std::string blob(1 + random() % 60, '\0');
        for (char &c : blob)
            c = static_cast<char>(random());
        sqlite3_bind_blob(insert, i, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
    }

    unsigned Next(unsigned below) { return static_cast<unsigned>(random() % below); }

private:
    std::string Word()
    {
        // Some words hold characters of two or four bytes, so carved text has to survive more than
        // ASCII. The modulus below must equal the number of words.
        static const char *const words[] = {"lunch", "tomorrow", "Paris", "train", "café", "at", "seven", "👍",
                                            "meeting", "the", "photos", "🎉", "ok", "see", "you", "Åsa"};
        return words[random() % 16];
    }

    std::mt19937 random;
};

struct Truth {
    std::string path;
    std::vector<Row> deleted;
    std::string files; // the main file and -wal as they were left
};

// One database: rows, a deletion pattern, and the mode the number n picks.
Truth MakeDatabase(const Family &family, int n, const std::string &folder, Generator &generator)
{
    const int pattern = n % 4;
    const bool wal = (n / 4) % 2 == 1, incremental = (n / 8) % 2 == 1, vacuumed = incremental && (n / 16) % 2 == 1;
    const std::string path = folder + family.name + std::to_string(n) + ".db";
    std::remove(path.c_str());
    std::remove((path + "-wal").c_str());
    sqlite3 *db = nullptr;
    sqlite3_open(path.c_str(), &db);
    test::AddDeviceFunctions(db);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Exec(db, std::string("PRAGMA secure_delete=OFF;PRAGMA auto_vacuum=") + (incremental ? "2;" : "0;") + family.schema);
    const std::vector<Column> columns = Columns(db, family.table);
    std::string marks;
    for (std::size_t i = 0; i < columns.size(); ++i)
        marks += i == 0 ? "?" : ",?";
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, ("insert into " + std::string(family.table) + " values (" + marks + ")").c_str(), -1, &insert, nullptr);
    long serial = n * 100000L;
    auto insertRows = [&](int count) {
        Exec(db, "BEGIN");
        for (int r = 0; r < count; ++r) {
            for (std::size_t i = 0; i < columns.size(); ++i)
                generator.Bind(insert, static_cast<int>(i + 1), columns[i], family, ++serial);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        Exec(db, "COMMIT");
    };
    const int count = 200 + static_cast<int>(generator.Next(800));
    insertRows(count);
    if (wal)
        Exec(db, "PRAGMA journal_mode=WAL;PRAGMA wal_checkpoint(TRUNCATE);PRAGMA wal_autocheckpoint=0");
    std::vector<int> doomed;
    auto run = [&](int from, int length) {
        for (int id = from; id < from + length && id <= count; ++id)
            doomed.push_back(id);
    };
    if (pattern == 0 || pattern == 3)
        for (int id = 1; id <= count; ++id)
            if (generator.Next(10) == 0)
                doomed.push_back(id);
    if (pattern == 1 || pattern == 3)
        for (int k = 0; k < 4; ++k)
            run(1 + static_cast<int>(generator.Next(static_cast<unsigned>(count))), 5 + static_cast<int>(generator.Next(26)));
    if (pattern == 2)
        run(1 + static_cast<int>(generator.Next(static_cast<unsigned>(count / 2))), count * 3 / 10);
    std::sort(doomed.begin(), doomed.end());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    Truth truth{path, {}, {}};
    std::string list;
    for (int id : doomed)
        list += (list.empty() ? "" : ",") + std::to_string(id);
    const std::string where = " from " + std::string(family.table) + " where rowid in (" + list + ")";
    truth.deleted = Rows(db, "select *" + where);
    Exec(db, "delete" + where);
    if (pattern == 3)
        insertRows(count * 15 / 100);
    if (vacuumed)
        Exec(db, "PRAGMA incremental_vacuum");
    sqlite3_finalize(insert);
    sqlite3_close(db);
    truth.files = test::ReadFileBytes(path) + (wal ? test::ReadFileBytes(path + "-wal") : std::string());
    return truth;
}

// present and exact count deleted rows and make the recall; given and correct count recovered rows
// and make the precision.
struct Score {
    long present = 0, exact = 0, given = 0, correct = 0;
};

// Whether a recovered row agrees with a deleted one in every column it kept.
bool Agrees(const Row &recovered, const Row &deleted, const std::vector<Column> &columns, bool whole)
{
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // A NULL is let through where it can mean "not known": in the row number column, and in
        // any column of a row that came back in part. In a whole row it must match a NULL.
        if (recovered[i].type == SQLITE_NULL && (columns[i].rowid || !whole))
            continue;
        if (!(recovered[i] == deleted[i]))
            return false;
    }
    return true;
}

void Tally(const Family &family, const Truth &truth, const br::Catalogue &catalogue, const std::string &device, Score &score)
{
    br::DeviceDatabase db(catalogue, "HomeDomain", device);
    // Fills the table of recovered rows on this connection, so it has to run before the query
    // below.
    br::carve::LoadRecoveredRows(db, family.table);
    const std::vector<Column> columns = Columns(db.Connection(), family.table);
    const std::vector<Row> given = Rows(db.Connection(), "select * from " + br::carve::RecoveredTableName(family.table));
    std::vector<bool> found(truth.deleted.size(), false);
    for (const Row &row : given) {
        // The recovered table has the original columns first and a mark at the end, 0 for a whole
        // row. Agrees goes by the original column count and so does not look at the mark.
        const bool whole = row.back().integer == 0;
        bool correct = false;
        // The search goes on after a match, since a partial row may agree with several deleted
        // ones. Only a whole row sets found, so fragments count for precision but not for recall.
        for (std::size_t d = 0; d < truth.deleted.size(); ++d)
            if (Agrees(row, truth.deleted[d], columns, whole)) {
                correct = true;
                found[d] = found[d] || whole;
            }
        ++score.given;
        score.correct += correct;
    }
    for (std::size_t d = 0; d < truth.deleted.size(); ++d) {
        // Rows whose bytes were overwritten are not held against the carver. Nor are rows
        // continued on overflow pages, because the page pointers between the parts break the run
        // of bytes. exact grows only past this point, so recall cannot exceed 1.
        if (truth.files.find(Body(truth.deleted[d], columns)) == std::string::npos)
            continue;
        ++score.present;
        score.exact += found[d];
    }
}

void GroundTruth(const std::string &root)
{
    std::printf("%d databases per table, deleted rows against what came back\n", kDatabases);
    std::printf("  %-22s %8s %8s %8s %9s %8s %10s\n", "table", "deleted", "whole", "exact", "recall", "given", "precision");
    Score all;
    for (const Family &family : kFamilies) {
        test::TempDir scratch;
        test::BackupBuilder backup(root, family.name, test::Layout::ManifestDb);
        // Each table starts from the same seed, so its data does not depend on which tables came
        // before it.
        Generator generator(20261217u);
        std::vector<Truth> truths;
        long deleted = 0;
        for (int n = 0; n < kDatabases; ++n) {
            truths.push_back(MakeDatabase(family, n, scratch.Path(), generator));
            const std::string device = "Library/Bench/" + std::to_string(n) + ".db";
            backup.AddFile("HomeDomain", device, test::ReadFileBytes(truths.back().path));
            // Only a database in WAL mode leaves this second file. It goes into the backup under
            // the device path with the same ending, beside its main file.
            const std::string wal = test::ReadFileBytes(truths.back().path + "-wal");
            if (!wal.empty())
                backup.AddFile("HomeDomain", device + "-wal", wal);
            deleted += static_cast<long>(truths.back().deleted.size());
        }
        backup.WriteCatalogue();
        BackupEntry *list = br::ListBackupsInFolder(backup.Folder().c_str());
        Score score;
        for (int n = 0; n < kDatabases; ++n)
            Tally(family, truths[static_cast<std::size_t>(n)], br::EntryCatalogue(*list),
                  "Library/Bench/" + std::to_string(n) + ".db", score);
        // The catalogue belongs to the list entry, so the list is freed only after the last Tally.
        br::FreeBackupList(list);
        std::printf("  %-22s %8ld %8ld %8ld %9.3f %8ld %10.4f\n", family.name, deleted, score.present, score.exact,
                    static_cast<double>(score.exact) / static_cast<double>(std::max(score.present, 1L)), score.given,
                    static_cast<double>(score.correct) / static_cast<double>(std::max(score.given, 1L)));
        all.present += score.present;
        all.exact += score.exact;
        all.given += score.given;
        all.correct += score.correct;
    }
    // Computed from the pooled rows, not as the mean of the tables, so a table with more rows
    // weighs more. The precision goal compares the counts themselves: a ratio that merely prints
    // as 1.0000 still misses it.
    const double recall = static_cast<double>(all.exact) / static_cast<double>(std::max(all.present, 1L));
    std::printf("  all: recall %.3f (goal >= 0.95: %s), precision %.4f (goal 1.0: %s)\n", recall,
                bench::Verdict(recall >= 0.95), static_cast<double>(all.correct) / static_cast<double>(std::max(all.given, 1L)),
                bench::Verdict(all.correct == all.given));
}

// The large sms.db of the scan benchmarks with every 50th message deleted.
std::string LargeSms(int messages, int chats)
{
    // Rows 7, 57, 107 and so on go, 10000 of 500000. LargeScan tests for the same remainder and
    // prints messages / 50, so the three must change together.
    return "PRAGMA secure_delete=OFF;" + bench::MessagesSql(bench::Generation::Modern, messages, chats) +
           "DELETE FROM chat_message_join WHERE message_id % 50 = 7;DELETE FROM message WHERE ROWID % 50 = 7;";
}

void LargeScan(const std::string &root, int divisor)
{
    const int messages = 500000 / divisor, chats = 5000 / divisor;
    test::BackupBuilder backup(root, "large", test::Layout::ManifestDb);
    backup.AddFile("HomeDomain", "Library/SMS/sms.db", test::DatabaseBytes(LargeSms(messages, chats)));
    backup.WriteCatalogue();
    std::vector<bench::ProcessRun> recent, all;
    const std::string out = root + "all.json";
    for (int round = 0; round < 3; ++round) {
        recent.push_back(bench::RunChecked({BACKUPREADER_CLI, "scan", "--deleted", "recent", backup.Folder(), "messages"}));
        all.push_back(bench::RunChecked({BACKUPREADER_CLI, "scan", "--deleted", "all", backup.Folder(), "messages"}, out));
    }
    const bench::ProcessRun without = bench::Median(recent), with = bench::Median(all);
    // Every message given back must be one of those deleted (ROWID % 50 = 7).
    const std::string json = test::ReadFileBytes(out), mark = R"(","deleted":"recovered")";
    long back = 0, wrong = 0;
    for (std::size_t at = json.find(mark); at != std::string::npos; at = json.find(mark, at + 1)) {
        const std::size_t guid = json.rfind("\"guid\":\"m", at) + 9;
        wrong += std::atol(json.c_str() + guid) % 50 != 7;
        ++back;
    }
    const double ratio = with.seconds / without.seconds;
    std::printf("sms.db of %d messages in %d interleaved conversations, %d deleted; median of 3 rounds\n",
                messages, chats, messages / 50);
    std::printf("  scan --deleted recent %.3f s %ld KiB, --deleted all %.3f s %ld KiB: %.2f x time (goal <= 1.3: %s), "
                "%.2f x memory\n",
                without.seconds, without.peakKiB, with.seconds, with.peakKiB, ratio, bench::Verdict(ratio <= 1.3),
                static_cast<double>(with.peakKiB) / static_cast<double>(without.peakKiB));
    std::printf("  given back %ld of %d deleted messages, %ld of them not deleted (goal 0: %s)\n", back, messages / 50,
                wrong, bench::Verdict(wrong == 0));
}

} // namespace

int main(int argc, char **argv)
{
    if (int launched = bench::LaunchIfAsked(argc, argv); launched >= 0)
        return launched;
    const int divisor = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    setenv("TZ", "UTC", 1);
    test::TempDir root;
    GroundTruth(root.Path());
    bench::PhoneLikeRecovery(root.Path());
    LargeScan(root.Path(), divisor);
    return 0;
}
