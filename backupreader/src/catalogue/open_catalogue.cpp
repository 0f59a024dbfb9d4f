#include "catalogue/open_catalogue.h"

#include <cstring>
#include <unistd.h>

#include "manifestdb/manifest_db.h"
#include "mbdb/mbdb.h"
#include "util/regular_file.h"

namespace br {
namespace {

// Manifest.db by its first 16 bytes, or Manifest.mbdb when there is no Manifest.db.
CatalogueFormat FormatOfFile(const std::string &path)
{
    UniqueFd file = OpenRegularFile(path);
    if (!file)
        return CatalogueFormat::Mbdb;
    char header[16] = {};
    const ssize_t got = read(file.get(), header, sizeof header);
    return got == sizeof header && std::memcmp(header, "SQLite format 3", sizeof header) == 0
               ? CatalogueFormat::PlainManifestDb
               : CatalogueFormat::EncryptedManifestDb;
}

} // namespace

CatalogueFormat FormatOf(const std::string &folderPath)
{
    return FormatOfFile(folderPath + "Manifest.db");
}

std::unique_ptr<Catalogue> OpenCatalogue(const std::string &folderPath, bool claimsEncrypted)
{
    const CatalogueFormat format = FormatOf(folderPath);
    if (format == CatalogueFormat::Mbdb) {
        auto mbdb = std::make_unique<Mbdb>();
        mbdb->Parse(folderPath);
        return mbdb;
    }
    auto db = std::make_unique<ManifestDb>();
    const bool plain = format == CatalogueFormat::PlainManifestDb;
    if (plain && !claimsEncrypted)
        db->Parse(folderPath);
    else if (plain)
        db->Refuse(folderPath, "unsupported: Manifest.plist says the backup is encrypted, but Manifest.db is not "
                               "(iOS 10.0 and 10.1 did that; their scheme is not supported)");
    else if (claimsEncrypted)
        db->Refuse(folderPath, "encrypted: the catalogue cannot be read without the backup password");
    else
        db->Refuse(folderPath, "damaged: Manifest.db is not an SQLite database");
    return db;
}

} // namespace br
