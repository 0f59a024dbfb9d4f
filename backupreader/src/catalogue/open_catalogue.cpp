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
    // The literal's 15 characters and its closing zero make up the 16 bytes compared. A shorter
    // file or a failed read counts as EncryptedManifestDb, which Refusal calls damaged unless the
    // backup claims to be encrypted.
    return got == sizeof header && std::memcmp(header, "SQLite format 3", sizeof header) == 0
               ? CatalogueFormat::PlainManifestDb
               : CatalogueFormat::EncryptedManifestDb;
}

} // namespace

CatalogueFormat FormatOf(const std::string &folderPath)
{
    return FormatOfFile(folderPath + "Manifest.db");
}

namespace {

// Why a Manifest.db of format is not read, or "" when it is.
std::string Refusal(CatalogueFormat format, bool claimsEncrypted)
{
    // Format and claim make four cases, and only a plain database with no claim of encryption is
    // read.
    const bool plain = format == CatalogueFormat::PlainManifestDb;
    if (plain && !claimsEncrypted)
        return std::string();
    if (plain)
        return "unsupported: Manifest.plist says the backup is encrypted, but Manifest.db is not "
               "(iOS 10.0 and 10.1 did that; their scheme is not supported)";
    if (claimsEncrypted)
        return "encrypted: the catalogue cannot be read without the backup password";
    return "damaged: Manifest.db is not an SQLite database";
}

} // namespace

std::unique_ptr<Catalogue> OpenCatalogue(const std::string &folderPath, bool claimsEncrypted)
{
    const CatalogueFormat format = FormatOf(folderPath);
    if (format == CatalogueFormat::Mbdb) {
        auto mbdb = std::make_unique<Mbdb>();
        mbdb->Parse(folderPath);
        return mbdb;
    }
    auto db = std::make_unique<ManifestDb>();
    const std::string refused = Refusal(format, claimsEncrypted);
    // Either call leaves an object to return, so a refusal reaches the caller as the catalogue's
    // own problem.
    if (refused.empty())
        db->Parse(folderPath);
    else
        db->Refuse(folderPath, refused);
    return db;
}

std::string ForeseenProblem(const std::string &folderPath, bool claimsEncrypted)
{
    const CatalogueFormat format = FormatOf(folderPath);
    if (format == CatalogueFormat::Mbdb)
        return Mbdb::ProblemBeforeReading(folderPath);
    const std::string refused = Refusal(format, claimsEncrypted);
    return refused.empty() ? ManifestDb::ProblemBeforeReading(folderPath + "Manifest.db") : refused;
}

std::optional<std::size_t> CountCatalogue(const std::string &folderPath, bool claimsEncrypted, std::string &problem)
{
    const CatalogueFormat format = FormatOf(folderPath);
    if (format == CatalogueFormat::Mbdb)
        return Mbdb::CountFile(folderPath, problem);
    if (!Refusal(format, claimsEncrypted).empty())
        return std::nullopt;
    return ManifestDb::CountFile(folderPath + "Manifest.db", problem);
}

} // namespace br
