#include "catalogue/open_catalogue.h"

#include <cstdio>
#include <cstring>

#include "base/veltool.h"
#include "manifestdb/manifest_db.h"
#include "mbdb/mbdb.h"

namespace br {
namespace {

enum class DbState { Absent, Sqlite, Other };

DbState ManifestDbState(const std::string &path)
{
    std::unique_ptr<FILE, int (*)(FILE *)> file(VELfopen(path.c_str(), "rb"), std::fclose);
    if (!file)
        return DbState::Absent;
    char header[16] = {};
    std::size_t got = std::fread(header, 1, sizeof header, file.get());
    return got == sizeof header && std::memcmp(header, "SQLite format 3", sizeof header) == 0 ? DbState::Sqlite
                                                                                              : DbState::Other;
}

} // namespace

CatalogueFormat FormatOf(const std::string &folderPath)
{
    switch (ManifestDbState(folderPath + "Manifest.db")) {
    case DbState::Absent:
        return CatalogueFormat::Mbdb;
    case DbState::Sqlite:
        return CatalogueFormat::PlainManifestDb;
    default:
        return CatalogueFormat::EncryptedManifestDb;
    }
}

std::unique_ptr<Catalogue> OpenCatalogue(const std::string &folderPath, bool claimsEncrypted)
{
    const DbState state = ManifestDbState(folderPath + "Manifest.db");
    if (state == DbState::Absent) {
        auto mbdb = std::make_unique<Mbdb>();
        mbdb->Parse(folderPath);
        return mbdb;
    }
    auto db = std::make_unique<ManifestDb>();
    if (state == DbState::Sqlite && !claimsEncrypted)
        db->Parse(folderPath);
    else if (state == DbState::Sqlite)
        db->Refuse(folderPath, "unsupported: Manifest.plist says the backup is encrypted, but Manifest.db is not "
                               "(iOS 10.0 and 10.1 did that; their scheme is not supported)");
    else if (claimsEncrypted)
        db->Refuse(folderPath, "encrypted: the catalogue cannot be read without the backup password");
    else
        db->Refuse(folderPath, "damaged: Manifest.db is not an SQLite database");
    return db;
}

} // namespace br
