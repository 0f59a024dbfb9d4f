/*
 * Turns the rows of an SQLite catalogue into an array of records and answers questions about them
 * by index. ParseFile opens the database read-only, reserves room, then steps through the rows,
 * decoding each archive and putting the texts into the arena that the records view. File and the
 * stored-path methods work from those records, and WritePlainCatalogue from the remembered
 * database path, so ParseFile must run before them.
 */
#include "manifestdb/manifest_db.h"

#include <algorithm>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

#include "kind/device_database.h"
#include "manifestdb/file_keys.h"
#include "manifestdb/mbfile_archive.h"
#include "util/regular_file.h"

namespace br {
namespace {

const sqlite3_int64 kMostReservedRows = 10000000;
// ParseFile reads these columns by position, 0 for fileID to 4 for file, so the list and those
// numbers must change together.
const char kQuery[] = "select fileID,domain,relativePath,flags,file from Files order by rowid";

using Connection = std::unique_ptr<sqlite3, int (*)(sqlite3 *)>;
using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)>;

std::string_view Text(sqlite3_stmt *statement, int column)
{
    // The text call comes before the byte count because it may convert the value to UTF-8, and the
    // count must be of the converted form.
    const unsigned char *text = sqlite3_column_text(statement, column);
    return text != nullptr ? std::string_view(reinterpret_cast<const char *>(text),
                                              static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                           : std::string_view();
}

} // namespace

bool IsStoredName(const char *fileID, std::size_t length)
{
    if (fileID == nullptr || length != 40)
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if (!((fileID[i] >= '0' && fileID[i] <= '9') || (fileID[i] >= 'a' && fileID[i] <= 'f')))
            return false;
    return true;
}

namespace {

sqlite3_int64 SingleNumber(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *prepared = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &prepared, nullptr) != SQLITE_OK)
        return -1;
    Statement statement(prepared, sqlite3_finalize);
    // -1 stands for a failure, which ReserveRows takes as no reason to refuse and nothing to
    // reserve; max(rowid) of an empty table is NULL and reads as 0.
    return sqlite3_step(prepared) == SQLITE_ROW ? sqlite3_column_int64(prepared, 0) : -1;
}

} // namespace

bool ManifestDb::ReserveRows(sqlite3 *db, std::size_t limit)
{
    // max(rowid) is one b-tree descent, where count(*) reads the table: rows
    // are counted only when the highest rowid says there may be too many.
    // Room never written is never touched, so an overestimate costs address
    // space only; a huge or garbage value is not trusted.
    const sqlite3_int64 highest = SingleNumber(db, "select max(rowid) from Files");
    // With limit 1000, a highest rowid of 5000 and 300 rows, the count lets the table through and
    // room for 1000 is reserved.
    if (highest > static_cast<sqlite3_int64>(limit) &&
        SingleNumber(db, "select count(*) from Files") > static_cast<sqlite3_int64>(limit))
        return false;
    if (highest > 0 && highest <= kMostReservedRows)
        records.reserve(std::min(static_cast<std::size_t>(highest), limit));
    return true;
}

namespace {

// A read-only connection to the database at path and sql prepared on it.
struct Query {
    Connection db{nullptr, sqlite3_close};
    // Declared after db so that it is finalized first: sqlite3_close refuses a connection that
    // still has a statement.
    Statement statement{nullptr, sqlite3_finalize};
};

// Opens path and prepares sql; false, and problem said, when either fails.
bool PrepareQuery(const std::string &path, const char *sql, Query &query, std::string &problem)
{
    sqlite3 *opened = nullptr;
    // One thread reads a catalogue: no lock around every column read.
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(ReadOnlyUri(path).c_str(), &opened, flags, nullptr);
    // SQLite usually hands back a connection even when opening fails; owning it before rc is
    // looked at gets it closed and keeps it alive for sqlite3_errmsg.
    query.db.reset(opened);
    sqlite3_stmt *prepared = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(opened, sql, -1, &prepared, nullptr);
    query.statement.reset(prepared);
    if (rc == SQLITE_OK)
        return true;
    problem = std::string("Manifest.db cannot be read: ") + sqlite3_errmsg(opened);
    return false;
}

} // namespace

bool ManifestDb::Parse(const std::string &folderPath)
{
    return ParseFile(folderPath + "Manifest.db", folderPath);
}

bool ManifestDb::ParseFile(const std::string &databasePath, const std::string &folderPath)
{
    folder = folderPath;
    // The two paths may lie apart, as with a decrypted copy: stored files are looked up under
    // folder, while WritePlainCatalogue copies the database.
    this->databasePath = databasePath;
    Query query;
    if (!PrepareQuery(databasePath, kQuery, query, problem))
        return false;
    const std::size_t limit = RecordLimit();
    if (!ReserveRows(query.db.get(), limit)) {
        RefuseTooMany(limit);
        return false;
    }
    sqlite3_stmt *row = query.statement.get();
    int rc;
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
        const char *fileID = reinterpret_cast<const char *>(sqlite3_column_text(row, 0));
        const std::size_t idLength = static_cast<std::size_t>(sqlite3_column_bytes(row, 0));
        const void *archive = sqlite3_column_blob(row, 4);
        const std::size_t archiveLength = static_cast<std::size_t>(sqlite3_column_bytes(row, 4));
        MBFileFacts facts;
        if (!IsStoredName(fileID, idLength) || !DecodeMBFile(archive, archiveLength, facts)) {
            ++skipped;
            continue;
        }
        // ReserveRows goes by the highest rowid, so negative rowids or a failed count can get past
        // it. Unreadable rows were skipped above, so with limit 3 it is the fourth readable row
        // that ends the parse.
        if (records.size() == limit) {
            // Swapping with an empty vector frees the memory, which clear() would not. Records and
            // domains go before the arena their texts view.
            std::vector<Record>().swap(records);
            domains.Clear();
            arena.Clear();
            RefuseTooMany(limit);
            return false;
        }
        Record &record = records.emplace_back();
        record.fileID = arena.Store(std::string_view(fileID, idLength));
        record.domain = domains.Intern(Text(row, 1));
        record.path = arena.Store(Text(row, 2));
        record.flags = static_cast<std::uint8_t>(sqlite3_column_int64(row, 3));
        record.size = facts.size.value_or(0);
        record.sizeKnown = facts.size.has_value();
        record.mode = static_cast<std::uint32_t>(facts.mode);
        record.lastModified = facts.lastModified;
        record.birth = facts.birth;
        record.protectionClass = static_cast<std::uint8_t>(facts.protectionClass);
        record.target = arena.Store(facts.target);
        // The key is a view into the row's blob, which the next sqlite3_step invalidates, so it
        // has to go into the arena now.
        record.encryptionKey = arena.Store(facts.encryptionKey);
    }
    // Damage met after two good rows leaves those two in records and still returns true; only the
    // problem text tells that the list is partial.
    if (rc != SQLITE_DONE)
        problem = std::string("Manifest.db is damaged: ") + sqlite3_errmsg(query.db.get());
    return true;
}

std::string ManifestDb::ProblemBeforeReading(const std::string &databasePath)
{
    Query query;
    std::string problem;
    // The result can be dropped because problem is filled exactly when preparing fails.
    PrepareQuery(databasePath, kQuery, query, problem);
    return problem;
}

std::size_t ManifestDb::CountFile(const std::string &databasePath, std::string &problem)
{
    Query query;
    if (!PrepareQuery(databasePath, "select count(*) from Files", query, problem))
        return 0;
    if (sqlite3_step(query.statement.get()) == SQLITE_ROW)
        return static_cast<std::size_t>(sqlite3_column_int64(query.statement.get(), 0));
    problem = std::string("Manifest.db cannot be read: ") + sqlite3_errmsg(query.db.get());
    return 0;
}

void ManifestDb::Refuse(const std::string &folderPath, const std::string &why)
{
    folder = folderPath;
    problem = why;
}

CatalogueFile ManifestDb::File(std::size_t index) const
{
    const Record &record = records[index];
    CatalogueFile file;
    file.domain = record.domain;
    file.path = record.path;
    file.storedName = record.fileID;
    file.size = record.size;
    file.sizeKnown = record.sizeKnown;
    file.isFolder = record.flags == 2;
    file.isLink = record.flags == 4;
    file.encryptionKey = record.encryptionKey;
    file.modified = record.lastModified;
    return file;
}

std::string ManifestDb::StoredRelativePath(std::size_t index) const
{
    const std::string_view name = records[index].fileID;
    // ParseFile admits only names of 40 hexadecimal digits, so the two-digit prefix exists and the
    // name holds no slash or dot.
    return std::string(name.substr(0, 2)).append("/").append(name);
}

std::string ManifestDb::StoredPath(std::size_t index) const
{
    const std::string relative = StoredRelativePath(index);
    return IsRegularBelow(folder, relative) ? folder + relative : std::string();
}

bool ManifestDb::WritePlainCatalogue(const std::string &out) const
{
    const std::string target = out + "Manifest.db";
    if (!CopyRegularFile(databasePath, target))
        return false;
    if (RemoveFileKeys(target))
        return true;
    // A copy that may still hold keys must not stay behind.
    unlink(target.c_str());
    return false;
}

} // namespace br
