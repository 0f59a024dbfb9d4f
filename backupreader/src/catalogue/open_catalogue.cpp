#include "catalogue/open_catalogue.h"

#include <cstdio>
#include <cstring>

#include "base/veltool.h"
#include "manifestdb/manifest_db.h"
#include "mbdb/mbdb.h"

namespace br {
namespace {

// Manifest.db by its first 16 bytes, or Manifest.mbdb when there is no Manifest.db.
CatalogueFormat FormatOfFile(const std::string &path)
{
    std::unique_ptr<FILE, int (*)(FILE *)> file(VELfopen(path.c_str(), "rb"), std::fclose);
    if (!file)
        return CatalogueFormat::Mbdb;
    char header[16] = {};
    std::size_t got = std::fread(header, 1, sizeof header, file.get());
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
