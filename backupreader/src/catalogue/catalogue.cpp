/*
 * Supplies what catalogues of either format share: lookups by domain and path, default file access
 * for backups stored in the clear, the record limit and the warnings. Lookups walk the records
 * through the virtual Count and File, and turn an index into a path with StoredPath or
 * PlannedPath. The list of warnings is the only state guarded by a lock.
 */
#include "catalogue/catalogue.h"

#include <unistd.h>

#include "base/veltool.h"
#include "util/regular_file.h"

namespace br {

std::size_t Catalogue::Find(std::string_view domain, std::string_view path) const
{
    for (std::size_t i = 0, count = Count(); i < count; ++i)
        if (Matches(File(i), domain, path))
            return i;
    return npos;
}

std::unordered_map<std::string_view, std::size_t> Catalogue::FilesUnder(std::string_view domain,
                                                                        std::string_view prefix) const
{
    std::unordered_map<std::string_view, std::size_t> files;
    for (std::size_t i = 0, count = Count(); i < count; ++i) {
        const CatalogueFile file = File(i);
        if (file.path.substr(0, prefix.size()) == prefix && InDomain(file, domain))
            files.emplace(file.path, i);
    }
    return files;
}

std::string Catalogue::StoredFile(std::string_view domain, std::string_view path) const
{
    std::size_t index = Find(domain, path);
    return index == npos ? std::string() : StoredPath(index);
}

std::string Catalogue::PlannedFile(std::string_view domain, std::string_view path) const
{
    std::size_t index = Find(domain, path);
    return index == npos ? std::string() : PlannedPath(index);
}

bool Catalogue::Prepare(const std::string &path) const
{
    return access(path.c_str(), R_OK) == 0;
}

bool Catalogue::WriteFile(std::size_t index, const std::string &target) const
{
    return CopyRegularFile(StoredPath(index), target);
}

std::uint64_t Catalogue::FileSize(std::size_t index) const
{
    return VELGetFileSize(StoredPath(index).c_str());
}

std::size_t Catalogue::RecordLimit() const
{
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 when it cannot tell; the fixed limit then stands alone.
    if (pages <= 0 || pageSize <= 0)
        return mostRecords;
    // Computed in double so that the product cannot overflow a long. With 4 GiB, a quarter is
    // 1073741824 bytes, which at 400 a record allows 2684354 records.
    const double quarter = static_cast<double>(pages) * static_cast<double>(pageSize) / 4;
    return std::min(mostRecords, static_cast<std::size_t>(quarter / kBytesPerRecord));
}

void Catalogue::RefuseTooMany(std::size_t limit)
{
    // Only the reason is set here; dropping the records is left to the caller.
    problem = "too large: the catalogue lists more than " + std::to_string(limit) +
              " files, more than this program can hold in memory";
}

std::vector<std::string> Catalogue::Warnings() const
{
    std::lock_guard<std::mutex> hold(warningsLock);
    // The copy is made under the lock, so the caller can read it while other threads add lines.
    return warnings;
}

void Catalogue::Warn(std::string line) const
{
    std::lock_guard<std::mutex> hold(warningsLock);
    warnings.push_back(std::move(line));
}

} // namespace br
