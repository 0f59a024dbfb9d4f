#include "kind/device_database.h"

#include <sqlite3.h>

namespace br {
namespace {

int OnRow(void *context, int, char **columns, char **)
{
    (*static_cast<const DeviceDatabase::RowHandler *>(context))(columns);
    return 0;
}

} // namespace

std::string ReadOnlyUri(const std::string &path)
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
    return uri + "?mode=ro&immutable=1";
}

DeviceDatabase::DeviceDatabase(const std::string &path)
{
    if (path.empty())
        return;
    if (sqlite3_open_v2(ReadOnlyUri(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr) != SQLITE_OK) {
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
