/*
 * Turns catalogue records into the SQLite database and property lists of a backup. A record passes
 * through RowOf, which names it, classes it by its mode and has MBFileArchive pack its metadata;
 * WriteManifestDb then inserts the finished rows. The functions that build a property list end in
 * BinaryPlistBytes, which consumes the tree they hand it. WriteRowDamagedManifestDb takes the same
 * path and afterwards overwrites one page of the closed file.
 */
#include "support/manifest_db_writer.h"

#include <cstdio>
#include <memory>
#include <plist/plist.h>
#include <sqlite3.h>
#include <stdexcept>

namespace test {
namespace {

// The column order of Files matters: WriteManifestDb inserts by position, without naming columns.
const char kManifestSchema[] =
    "CREATE TABLE Files (fileID TEXT PRIMARY KEY, domain TEXT, relativePath TEXT, flags INTEGER, file BLOB);"
    "CREATE INDEX FilesDomainIdx ON Files(domain);"
    "CREATE INDEX FilesRelativePathIdx ON Files(relativePath);"
    "CREATE INDEX FilesFlagsIdx ON Files(flags);"
    "CREATE TABLE Properties (key TEXT PRIMARY KEY, value BLOB);";

// Describes a class the way a keyed archive does, with its name and the chain up to NSObject. The
// caller owns the new node until it puts it in a tree.
plist_t ClassObject(const char *name)
{
    plist_t object = plist_new_dict();
    plist_dict_set_item(object, "$classname", plist_new_string(name));
    plist_t classes = plist_new_array();
    plist_array_append_item(classes, plist_new_string(name));
    plist_array_append_item(classes, plist_new_string("NSObject"));
    plist_dict_set_item(object, "$classes", classes);
    return object;
}

} // namespace

std::string BinaryPlistBytes(plist_t root)
{
    char *bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    // The length is passed because a binary property list contains zero bytes. The copy is made
    // before libplist's buffer is released.
    std::string out(bytes, length);
    plist_to_bin_free(bytes);
    // Frees the nested nodes too, so a caller must not touch root or anything it put in it
    // afterwards.
    plist_free(root);
    return out;
}

std::string MBFileArchive(const CatalogueRecord &record, bool withSize)
{
    // $objects: 0 "$null", 1 the MBFile, 2 its path, 3 its class, then the
    // link target and the key with its class when there are any.
    plist_t objects = plist_new_array();
    plist_array_append_item(objects, plist_new_string("$null"));
    plist_t file = plist_new_dict();
    // The array takes over the node without copying it, so the entries set on file below still
    // land in the archive.
    plist_array_append_item(objects, file);
    plist_array_append_item(objects, plist_new_string(record.path.value_or("").c_str()));
    plist_array_append_item(objects, ClassObject("MBFile"));
    // UIDs are positions in $objects. These two are fixed by the order of the appends above, so
    // nothing may be inserted before them.
    plist_dict_set_item(file, "RelativePath", plist_new_uid(2));
    plist_dict_set_item(file, "$class", plist_new_uid(3));
    if (withSize)
        plist_dict_set_item(file, "Size", plist_new_uint(record.size));
    plist_dict_set_item(file, "Mode", plist_new_uint(record.mode));
    plist_dict_set_item(file, "LastModified", plist_new_uint(record.modifiedTime));
    plist_dict_set_item(file, "LastStatusChange", plist_new_uint(record.accessedTime));
    plist_dict_set_item(file, "Birth", plist_new_uint(record.createdTime));
    plist_dict_set_item(file, "UserID", plist_new_uint(record.userId));
    plist_dict_set_item(file, "GroupID", plist_new_uint(record.groupId));
    plist_dict_set_item(file, "InodeNumber", plist_new_uint(record.inode));
    plist_dict_set_item(file, "ProtectionClass", plist_new_uint(record.protectionClass));
    plist_dict_set_item(file, "Flags", plist_new_uint(0));
    if (record.linkTarget) {
        // The array's size before the append is the index the next item gets: 4 here, as four
        // objects are always present.
        plist_dict_set_item(file, "Target", plist_new_uid(plist_array_get_size(objects)));
        plist_array_append_item(objects, plist_new_string(record.linkTarget->c_str()));
    }
    if (record.encryptionKey) {
        // The key data and its class take two consecutive slots: 4 and 5 for a plain file, 5 and 6
        // when a link target already took 4.
        const uint64_t keyIndex = plist_array_get_size(objects);
        plist_t key = plist_new_dict();
        plist_dict_set_item(key, "NS.data", plist_new_data(record.encryptionKey->data(), record.encryptionKey->size()));
        plist_dict_set_item(key, "$class", plist_new_uid(keyIndex + 1));
        plist_array_append_item(objects, key);
        plist_array_append_item(objects, ClassObject("NSMutableData"));
        plist_dict_set_item(file, "EncryptionKey", plist_new_uid(keyIndex));
    }
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "$version", plist_new_uint(100000));
    plist_dict_set_item(root, "$archiver", plist_new_string("NSKeyedArchiver"));
    plist_t top = plist_new_dict();
    // Decoding starts here: root leads to object 1, the MBFile.
    plist_dict_set_item(top, "root", plist_new_uid(1));
    plist_dict_set_item(root, "$top", top);
    plist_dict_set_item(root, "$objects", objects);
    return BinaryPlistBytes(root);
}

ManifestRow RowOf(const CatalogueRecord &record)
{
    ManifestRow row;
    row.domain = record.domain.value_or("");
    row.path = record.path.value_or("");
    row.fileID = StoredNameOf(row.domain, row.path);
    // The top four bits of the mode hold the POSIX file type. Mode 0x41ED gives 0x4000, a
    // directory, so flags is 2; 0xA000 is a symbolic link and gives 4; 0x81A4 is a regular file
    // and gives 1, as does any other type.
    const unsigned type = record.mode & 0xF000;
    row.flags = type == 0x4000 ? 2 : type == 0xA000 ? 4 : 1;
    row.file = MBFileArchive(record);
    return row;
}

void WriteManifestDb(const std::string &path, const std::vector<ManifestRow> &rows)
{
    sqlite3 *opened = nullptr;
    sqlite3_open(path.c_str(), &opened);
    // Closes the database on the throwing paths too.
    std::unique_ptr<sqlite3, int (*)(sqlite3 *)> db(opened, sqlite3_close);
    // A path that could not be opened fails here and throws, as does a database that already has a
    // Files table. One transaction spans the inserts, which spares a disk sync for each row.
    if (sqlite3_exec(db.get(), kManifestSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot write " + path);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db.get(), "INSERT INTO Files VALUES (?,?,?,?,?)", -1, &insert, nullptr);
    for (const ManifestRow &row : rows) {
        // SQLITE_STATIC makes SQLite use the strings in place; they belong to rows and outlive the
        // step. Explicit lengths keep zero bytes in the archive intact.
        sqlite3_bind_text(insert, 1, row.fileID.data(), static_cast<int>(row.fileID.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, row.domain.data(), static_cast<int>(row.domain.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, row.path.data(), static_cast<int>(row.path.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert, 4, row.flags);
        sqlite3_bind_blob(insert, 5, row.file.data(), static_cast<int>(row.file.size()), SQLITE_STATIC);
        // Two records with the same fileID break the primary key and end here with an error.
        int rc = sqlite3_step(insert);
        sqlite3_reset(insert);
        if (rc != SQLITE_DONE) {
            // sqlite3_close refuses while a statement is open, so it is finalized before the
            // throw. Closing then rolls the transaction back.
            sqlite3_finalize(insert);
            throw std::runtime_error("cannot insert into " + path);
        }
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
}

void WriteRowDamagedManifestDb(const std::string &path, int rows)
{
    std::vector<ManifestRow> written;
    for (int i = 0; i < rows; ++i)
        written.push_back(RowOf(RecordOf("HomeDomain", "Library/file-" + std::to_string(i))));
    WriteManifestDb(path, written);
    // The leaf of Files halfway through the table, from SQLite's own page map.
    sqlite3 *opened = nullptr;
    sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3 *)> db(opened, sqlite3_close);
    sqlite3_stmt *query = nullptr;
    // The offset picks the middle leaf: of 9 leaves it skips 4 and takes the fifth. The dbstat
    // table exists only in SQLite builds that enable it.
    sqlite3_prepare_v2(db.get(),
                       "select pageno from dbstat where name = 'Files' and pagetype = 'leaf' order by pageno limit 1 "
                       "offset (select count(*) / 2 from dbstat where name = 'Files' and pagetype = 'leaf')",
                       -1, &query, nullptr);
    // A statement that could not be prepared, or that finds no leaf, gives 0, which is rejected
    // below.
    const int page = query != nullptr && sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int(query, 0) : 0;
    sqlite3_finalize(query);
    // SQLite must have let go of the file before its bytes are changed behind its back.
    db.reset();
    // Page 1 holds the file header and the schema, which have to stay readable.
    if (page < 2)
        throw std::runtime_error("no leaf of Files in " + path);
    std::FILE *file = std::fopen(path.c_str(), "r+b");
    // 0xFF is no valid b-tree page type, so SQLite reports corruption once it reads this page.
    const std::string garbage(4096, '\xFF');
    // Pages count from 1, so page 5 starts at byte 16384. The size of 4096 is SQLite's default
    // page size.
    if (file == nullptr || std::fseek(file, static_cast<long>(page - 1) * 4096, SEEK_SET) != 0 ||
        std::fwrite(garbage.data(), 1, garbage.size(), file) != garbage.size())
        throw std::runtime_error("cannot damage " + path);
    std::fclose(file);
}

std::string ManifestPlistBytes(const ManifestFacts &facts)
{
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "IsEncrypted", plist_new_bool(facts.encrypted));
    plist_dict_set_item(root, "Version", plist_new_string("10.0"));
    plist_dict_set_item(root, "WasPasscodeSet", plist_new_bool(0));
    if (facts.keyBag) {
        // The length 12 is given because the literal contains zero bytes, at the first of which
        // the string would otherwise end.
        const std::string bag = facts.keyBagBytes.empty() ? std::string("VERS\0\0\0\4\0\0\0\4", 12) : facts.keyBagBytes;
        plist_dict_set_item(root, "BackupKeyBag", plist_new_data(bag.data(), bag.size()));
    }
    if (!facts.manifestKey.empty())
        plist_dict_set_item(root, "ManifestKey", plist_new_data(facts.manifestKey.data(), facts.manifestKey.size()));
    plist_t lockdown = plist_new_dict();
    if (facts.productVersion)
        plist_dict_set_item(lockdown, "ProductVersion", plist_new_string(facts.productVersion->c_str()));
    plist_dict_set_item(lockdown, "ProductType", plist_new_string("iPhone14,2"));
    plist_dict_set_item(root, "Lockdown", lockdown);
    plist_t apps = plist_new_dict();
    for (const auto &[bundleId, path] : facts.applications) {
        plist_t app = plist_new_dict();
        plist_dict_set_item(app, "CFBundleIdentifier", plist_new_string(bundleId.c_str()));
        plist_dict_set_item(app, "ContainerContentClass", plist_new_string("Data/Application"));
        plist_dict_set_item(app, "Path", plist_new_string(path.c_str()));
        // Keyed by bundle id, so a repeated id replaces the earlier entry.
        plist_dict_set_item(apps, bundleId.c_str(), app);
    }
    plist_dict_set_item(root, "Applications", apps);
    return BinaryPlistBytes(root);
}

std::string StatusPlistBytes(const std::string &snapshotState)
{
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "IsFullBackup", plist_new_bool(0));
    plist_dict_set_item(root, "Version", plist_new_string("3.3"));
    plist_dict_set_item(root, "BackupState", plist_new_string("new"));
    plist_dict_set_item(root, "SnapshotState", plist_new_string(snapshotState.c_str()));
    return BinaryPlistBytes(root);
}

} // namespace test
