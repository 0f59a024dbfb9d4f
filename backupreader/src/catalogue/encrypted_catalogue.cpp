#include "catalogue/encrypted_catalogue.h"

#include <algorithm>
#include <cstring>

#include "crypto/decrypt_file.h"
#include "manifestdb/manifest_db.h"
#include "mbdb/mbdb.h"
#include "util/regular_file.h"

namespace br {
namespace {

// -1 for a character that is no hexadecimal digit, which KeyBytes takes to mean that the text is
// not hexadecimal at all.
int HexDigit(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

} // namespace

std::string KeyBytes(std::string_view stored)
{
    // 88 characters are two for each of 44 bytes. Any other length, 44 raw bytes among them, goes
    // back unchanged, and so does a text of 88 with a character that is no digit.
    if (stored.size() != 88)
        return std::string(stored);
    std::string bytes(44, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexDigit(stored[2 * i]), low = HexDigit(stored[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::string(stored);
        // The first character of a pair is the high half: "4f" gives 4 << 4 | 15, which is 79.
        bytes[i] = static_cast<char>(high << 4 | low);
    }
    return bytes;
}

namespace {

// Live databases grow after the catalogue takes their size (sms.db by half
// again, seen), so a stored file may pass its recorded size; one more than
// twice that and 16 MB larger is no such file, and is not decrypted.
DecryptCheck StoredFileCheck(const CatalogueFile &file)
{
    // The margin is the larger of the size and 16 MB: a recorded 1 MB allows 17 MB, a recorded 100
    // MB allows 200 MB.
    const std::uint64_t margin = std::max<std::uint64_t>(file.size, 16u << 20);
    std::uint64_t most = 0;
    if (!file.sizeKnown || __builtin_add_overflow(file.size, margin, &most))
        return DecryptCheck();
    return DecryptCheck{most, {}};
}

} // namespace

EncryptedCatalogue::EncryptedCatalogue(std::unique_ptr<BackupKeys> keys, std::unique_ptr<PrivateCopy> copies)
    : keys(std::move(keys)), copies(std::move(copies))
{
}

bool EncryptedCatalogue::Open(const std::string &folderPath, bool isManifestDb, const std::string &manifestKey)
{
    folder = folderPath;
    manifestDb = isManifestDb;
    if (!copies->Problem().empty()) {
        problem = "unsupported: decrypted files need a private folder, and " + copies->Problem();
        return false;
    }
    if (!manifestDb) {
        auto mbdb = std::make_unique<Mbdb>();
        mbdb->Parse(folderPath);
        problem = mbdb->Problem();
        inner = std::move(mbdb);
        return problem.empty();
    }
    auto db = std::make_unique<ManifestDb>();
    // Set before the decryption, so that Count and File have an object to call even when that
    // fails.
    inner = std::move(db);
    Key key{};
    const std::string copy = copies->PathOf("Manifest.db");
    // The length is given because the header ends in a zero byte, where a string_view made from
    // the literal alone would stop at 15.
    const DecryptCheck sqlite{std::nullopt, std::string_view("SQLite format 3\0", 16)};
    const bool decrypted = !copy.empty() && keys->UnwrapKey(manifestKey, key) &&
                           DecryptFile(folderPath + "Manifest.db", copy, key, sqlite);
    Wipe(key);
    if (!decrypted) {
        problem = "damaged: Manifest.db cannot be decrypted with the backup's keys";
        return false;
    }
    ManifestDb &manifest = static_cast<ManifestDb &>(*inner);
    manifest.ParseFile(copy, folderPath);
    problem = manifest.Problem();
    skipped = manifest.Skipped();
    return problem.empty();
}

std::string EncryptedCatalogue::StoredPath(std::size_t index) const
{
    // Held through the whole decryption, so two threads that ask for one record make one copy.
    // Decrypt must not take it again: a std::mutex is not recursive.
    std::lock_guard<std::mutex> hold(lock);
    return Decrypt(index);
}

std::string EncryptedCatalogue::PlannedPath(std::size_t index) const
{
    // A record whose stored file is absent plans nothing, as in a plain backup.
    if (inner->StoredPath(index).empty())
        return std::string();
    // Decrypt asks PathOf for the same storedName, so the copy is made where this path says.
    const std::string path = copies->PathOf(std::string(inner->File(index).storedName));
    std::lock_guard<std::mutex> hold(lock);
    if (!path.empty())
        planned[path] = index;
    return path;
}

bool EncryptedCatalogue::Prepare(const std::string &path) const
{
    std::lock_guard<std::mutex> hold(lock);
    // Only a path that PlannedPath has given out is known here; any other gives false.
    auto found = planned.find(path);
    return found != planned.end() && !Decrypt(found->second).empty();
}

bool EncryptedCatalogue::WriteFile(std::size_t index, const std::string &target) const
{
    // Uses neither map and takes no lock: the result is not remembered, and a failure is told by
    // the return value, without a warning.
    const CatalogueFile file = inner->File(index);
    Key key{};
    const bool unwrapped = keys->UnwrapKey(KeyBytes(file.encryptionKey), key);
    const bool written =
        unwrapped && DecryptFile(inner->StoredPath(index), target, key, StoredFileCheck(file)).has_value();
    Wipe(key);
    return written;
}

std::string EncryptedCatalogue::Decrypt(std::size_t index) const
{
    auto found = decrypted.find(index);
    if (found != decrypted.end())
        return found->second;
    const CatalogueFile file = inner->File(index);
    const std::string target = copies->PathOf(std::string(file.storedName));
    Key key{};
    std::string &path = decrypted[index];
    std::optional<std::uint64_t> length;
    if (!target.empty() && keys->UnwrapKey(KeyBytes(file.encryptionKey), key))
        length = DecryptFile(inner->StoredPath(index), target, key, StoredFileCheck(file));
    Wipe(key);
    const std::string name = std::string(file.domain) + " " + std::string(file.path);
    if (!length) {
        const std::string why = WhyUnreadable(inner->StoredPath(index));
        Warn(why.empty() ? "cannot decrypt " + name : name + ": " + why);
        return path;
    }
    // Live databases often grew or shrank after the catalogue took their size:
    // the padding tells the true length, which is kept whole.
    if (file.sizeKnown && *length != file.size)
        Warn(name + ": recorded size " + std::to_string(file.size) + ", decrypted " +
                           std::to_string(*length) + " bytes (kept whole)");
    path = target;
    return path;
}

} // namespace br
