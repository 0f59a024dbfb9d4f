#include "kind/device_database.h"

#include <sqlite3.h>

#include "catalogue/catalogue.h"

namespace br {
namespace {

int OnRow(void *context, int, char **columns, char **)
{
    (*static_cast<const DeviceDatabase::RowHandler *>(context))(columns);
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
            uri += hex[c >> 4];
            uri += hex[c & 0x0F];
        }
    }
    return uri;
}

} // namespace

std::string ReadOnlyUri(const std::string &path)
{
    return FileUri(path) + "?mode=ro&immutable=1";
}

DeviceDatabase::DeviceDatabase(const std::string &path)
{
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
    const std::string stored = catalogue.StoredPath(index);
    const std::string path(file.path);
    const std::string wal = catalogue.StoredFile(file.domain, path + "-wal");
    if (wal.empty()) {
        Open(ReadOnlyUri(stored));
        return;
    }
    copy = std::make_unique<PrivateCopy>();
    const std::string main = copy->Add(stored, "db");
    if (main.empty())
        return;
    copy->Add(wal, "db-wal");
    const std::string shm = catalogue.StoredFile(file.domain, path + "-shm");
    if (!shm.empty())
        copy->Add(shm, "db-shm");
    // Read-only, not immutable: the copy is ours, and SQLite applies the WAL.
    Open(FileUri(main) + "?mode=ro");
}

void DeviceDatabase::Open(const std::string &uri)
{
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        db = nullptr;
    }
}

DeviceDatabase::~DeviceDatabase()
{
    sqlite3_close(db);
}

bool DeviceDatabase::Run(const char *sql, const RowHandler &row)
{
    if (db == nullptr)
        return false;
    char *error = nullptr;
    int rc = sqlite3_exec(db, sql, OnRow, const_cast<RowHandler *>(&row), &error);
    sqlite3_free(error);
    return rc == SQLITE_OK;
}

} // namespace br
