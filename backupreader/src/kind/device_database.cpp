#include "kind/device_database.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>

#include "catalogue/catalogue.h"
#include "util/regular_file.h"

namespace br {
namespace {

int OnRow(void *context, int, char **columns, char **)
{
    (*static_cast<const DeviceDatabase::RowHandler *>(context))(columns);
    // Any other value would make sqlite3_exec stop and report SQLITE_ABORT.
    return 0;
}

// path as a "file:" URI with every byte that could change its meaning escaped.
std::string FileUri(const std::string &path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            // The high half of the byte comes first: a space (0x20) becomes "%20" and "?" (0x3F)
            // becomes "%3F". Left plain, a "?" in a folder name would end the path and start the
            // URI's parameters.
            uri += hex[c >> 4];
            uri += hex[c & 0x0F];
        }
    }
    return uri;
}

// Maps the whole main file of db.
void MapMainFile(sqlite3 *db)
{
    const char *path = sqlite3_db_filename(db, "main");
    struct stat status;
    // Without a size there is nothing to map; the connection stays open and SQLite reads the file
    // in its ordinary way.
    if (path == nullptr || stat(path, &status) != 0 || status.st_size <= 0)
        return;
    const std::string pragma = "PRAGMA mmap_size=" + std::to_string(status.st_size);
    sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr);
}

} // namespace

std::string ReadOnlyUri(const std::string &path)
{
    return FileUri(path) + "?mode=ro&immutable=1";
}

DeviceDatabase::DeviceDatabase(const std::string &path)
{
    mainPath = path;
    if (!path.empty())
        Open(ReadOnlyUri(path));
}

DeviceDatabase::DeviceDatabase(const Catalogue &catalogue, std::string_view domain, std::string_view path)
    : DeviceDatabase(catalogue, catalogue.Find(domain, path))
{
}

DeviceDatabase::DeviceDatabase(const Catalogue &catalogue, std::size_t index)
{
    if (index == Catalogue::npos)
        return;
    const CatalogueFile file = catalogue.File(index);
    this->catalogue = &catalogue;
    name = file.path;
    const std::string stored = catalogue.StoredPath(index);
    if (stored.empty())
        return;
    if (WhyUnreadable(stored) == "permission denied") {
        catalogue.Warn(name + ": permission denied: " + stored);
        warned = true;
        return;
    }
    const std::string path(file.path);
    const std::string wal = catalogue.StoredFile(file.domain, path + "-wal");
    if (wal.empty()) {
        mainPath = stored;
        Open(ReadOnlyUri(stored));
        return;
    }
    copy = std::make_unique<PrivateCopy>();
    const std::string main = copy->Add(stored, "db");
    if (main.empty())
        return;
    mainPath = main;
    walPath = copy->Add(wal, "db-wal");
    const std::string shm = catalogue.StoredFile(file.domain, path + "-shm");
    if (!shm.empty())
        copy->Add(shm, "db-shm");
    // Read-only, not immutable: the copy is ours, and SQLite applies the WAL.
    Open(FileUri(main) + "?mode=ro");
}

void DeviceDatabase::Open(const std::string &uri)
{
    // One scan on one thread uses a connection: no lock around every column read.
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(uri.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        Check(sqlite3_errcode(db));
        // sqlite3_open_v2 usually hands back a connection even when it fails. It is closed here,
        // after its error code was read, and db goes back to null because IsOpen and the readers
        // test for that.
        sqlite3_close(db);
        db = nullptr;
        return;
    }
    MapMainFile(db);
}

void DeviceDatabase::Check(int rc)
{
    // The low byte of an extended result code is its primary code: SQLITE_IOERR_READ is 266
    // (0x10A), which gives 10, SQLITE_IOERR. SQLITE_OK, SQLITE_ROW and SQLITE_DONE fall to the
    // default, so callers may pass any result.
    switch (rc & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_FORMAT:
        break;
    default:
        return;
    }
    if (catalogue != nullptr && !warned)
        catalogue->Warn(name + ": damaged database: " + sqlite3_errstr(rc));
    warned = true;
}

DeviceDatabase::~DeviceDatabase()
{
    // A null db is harmless here. The body runs before the members are destroyed, so the
    // connection is closed while the private copy still exists. Cursors must be gone by then:
    // SQLite refuses to close a connection that has unfinalized statements.
    sqlite3_close(db);
}

bool DeviceDatabase::Run(const char *sql, const RowHandler &row)
{
    if (db == nullptr)
        return false;
    char *error = nullptr;
    // sqlite3_exec takes its context as a plain void pointer, hence the cast; OnRow turns it back
    // into a const handler and only calls it.
    int rc = sqlite3_exec(db, sql, OnRow, const_cast<RowHandler *>(&row), &error);
    sqlite3_free(error);
    Check(rc);
    return rc == SQLITE_OK;
}

std::vector<std::string> DeviceDatabase::Columns(const char *table)
{
    std::vector<std::string> columns;
    if (db == nullptr)
        return columns;
    sqlite3_stmt *statement = nullptr;
    const int rc = sqlite3_prepare_v2(db, "select name from pragma_table_info(?)", -1, &statement, nullptr);
    Check(rc);
    if (rc != SQLITE_OK)
        return columns;
    sqlite3_bind_text(statement, 1, table, -1, SQLITE_STATIC);
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW)
        columns.push_back(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    // The last step is SQLITE_DONE or an error; after an error the columns read so far are still
    // returned.
    Check(step);
    sqlite3_finalize(statement);
    return columns;
}

std::string DeviceDatabase::ColumnOrNull(const std::vector<std::string> &present, const std::string &prefix,
                                         const char *name)
{
    return std::find(present.begin(), present.end(), name) != present.end() ? prefix + name : std::string("NULL");
}

bool DeviceDatabase::Select(const char *table, const std::vector<const char *> &columns, const char *rest,
                            const NamedRowHandler &row)
{
    const std::vector<std::string> present = Columns(table);
    if (present.empty())
        return false;
    std::string sql = "select ";
    for (const char *column : columns)
        sql += ColumnOrNull(present, "", column) + ",";
    // Turns the comma after the last column into the space before "from": with B missing, columns
    // A and B give "select A,NULL from".
    sql.back() = ' ';
    sql += std::string("from \"") + table + "\" " + rest;
    return Query(sql, columns, row);
}

sqlite3_stmt *DeviceDatabase::Cursor::Prepare(DeviceDatabase &db, const std::string &sql)
{
    sqlite3_stmt *prepared = nullptr;
    if (db.db == nullptr)
        return nullptr;
    const int rc = sqlite3_prepare_v2(db.db, sql.c_str(), -1, &prepared, nullptr);
    db.Check(rc);
    return rc == SQLITE_OK ? prepared : nullptr;
}

// The members are initialised in the order they are declared, so statement is ready when row and
// failed read it. row keeps a reference to names, which must therefore outlive the cursor.
DeviceDatabase::Cursor::Cursor(DeviceDatabase &db, const std::string &sql, const std::vector<const char *> &names)
    : db(db), statement(Prepare(db, sql), sqlite3_finalize), row(statement.get(), names), failed(!statement)
{
}

bool DeviceDatabase::Cursor::Next()
{
    if (failed || !statement)
        return false;
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW)
        return true;
    db.Check(rc);
    failed = rc != SQLITE_DONE;
    // Finalizes the statement at once, at the end as well as on an error. row still holds the old
    // pointer, so Current must not be read after Next has returned false; further calls to Next
    // just return false again.
    statement.reset();
    return false;
}

bool DeviceDatabase::Query(const std::string &sql, const std::vector<const char *> &names,
                           const NamedRowHandler &row)
{
    Cursor cursor(*this, sql, names);
    while (cursor.Next())
        row(cursor.Current());
    // The cursor has run to its end here, so this tells a complete result, even an empty one, from
    // one cut short.
    return !cursor.Failed();
}

int DeviceDatabase::Row::Index(const char *name) const
{
    // Readers name columns with the same constants they selected them by.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (std::strcmp(names[i], name) == 0)
            return static_cast<int>(i);
    return -1;
}

bool DeviceDatabase::Row::IsNull(const char *name) const
{
    const int index = Index(name);
    // The index is tested first, since SQLite must not be asked for column -1.
    return index < 0 || sqlite3_column_type(statement, index) == SQLITE_NULL;
}

std::int64_t DeviceDatabase::Row::Integer(const char *name) const
{
    const int index = Index(name);
    return index < 0 ? 0 : sqlite3_column_int64(statement, index);
}

double DeviceDatabase::Row::Real(const char *name) const
{
    const int index = Index(name);
    return index < 0 ? 0 : sqlite3_column_double(statement, index);
}

std::string_view DeviceDatabase::Row::Bytes(const char *name) const
{
    const int index = Index(name);
    if (index < 0)
        return std::string_view();
    // The blob is fetched before its length, the order SQLite advises, so that the length belongs
    // to the form just fetched. A blob of no bytes comes back as a null pointer and so reads like
    // NULL, as an empty view.
    const void *bytes = sqlite3_column_blob(statement, index);
    const int length = sqlite3_column_bytes(statement, index);
    return bytes != nullptr ? std::string_view(static_cast<const char *>(bytes), static_cast<std::size_t>(length))
                            : std::string_view();
}

std::string DeviceDatabase::Row::Text(const char *name) const
{
    return std::string(Bytes(name));
}

} // namespace br
