/*
** Catalogue is what scanners, the command-line tool and the service see of a
** backup's catalogue, whichever format the backup keeps: Manifest.mbdb (up to
** iOS 9) or Manifest.db (iOS 10 on).  It lists the backed-up files and turns a
** record into the path of its stored bytes; scanners never ask which format
** they hold.
*/
#ifndef CATALOGUE_H
#define CATALOGUE_H

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/vel_base.h"

namespace br {

// What both formats tell of one backed-up file.  The views live as long as
// the catalogue.
struct CatalogueFile {
    std::string_view domain;
    std::string_view path;
    std::string_view storedName; // 40 lowercase hexadecimal digits
    std::uint64_t size = 0;      // as recorded, which may be older than the bytes
    bool sizeKnown = false;
    bool isFolder = false; // a folder's record: no bytes are stored for it
    bool isLink = false;   // a symbolic link's record: nor for it
    std::int64_t modified = 0; // the file's modification time on the device, Unix seconds
    // The wrapped key of the file in an encrypted backup: 44 bytes, or (in
    // Manifest.mbdb) those bytes as uppercase hexadecimal; empty otherwise.
    std::string_view encryptionKey;

    // True when the backup stores bytes for the record (a file's).
    bool HasBytes() const { return !isFolder && !isLink; }
};

class Catalogue : public VelBase {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    virtual std::size_t Count() const = 0;
    virtual CatalogueFile File(std::size_t index) const = 0;

    // The path of the stored bytes of record index.
    virtual std::string StoredPath(std::size_t index) const = 0;

    // Where the backup keeps record index's bytes, relative to its folder,
    // whether or not they are there.
    virtual std::string StoredRelativePath(std::size_t index) const = 0;

    // Writes the catalogue itself into the folder out (ending in "/") as a
    // plain backup keeps it: readable, its records without file keys.  False,
    // with nothing left there, when it cannot.
    virtual bool WritePlainCatalogue(const std::string &out) const = 0;

    // True when file belongs to domain.  Manifest.mbdb lookups compare the
    // path alone, as its readers always did, so there every file does.
    bool InDomain(const CatalogueFile &file, std::string_view domain) const
    {
        return !DomainMatters() || file.domain == domain;
    }

    // True when file is the record of domain and path.
    bool Matches(const CatalogueFile &file, std::string_view domain, std::string_view path) const
    {
        return file.path == path && InDomain(file, domain);
    }

    // Where record index's bytes will be readable once Prepare made them: for
    // media, which are many and large, and read later or never (a thumbnail,
    // an export).  In a plain backup that is the stored file itself.
    virtual std::string PlannedPath(std::size_t index) const { return StoredPath(index); }

    // Makes the file at a path that PlannedPath gave readable; false when it
    // cannot be.  Safe to call from several threads at once.
    virtual bool Prepare(const std::string &path) const;

    // Writes record index's readable bytes (decrypted in an encrypted backup)
    // to a new file at target; false, with nothing left there, when they
    // cannot be read or target exists.
    virtual bool WriteFile(std::size_t index, const std::string &target) const;

    // The size of record index's readable bytes as a scanner reports it.
    virtual std::uint64_t FileSize(std::size_t index) const;

    // The first record that Matches domain and path, or npos.
    std::size_t Find(std::string_view domain, std::string_view path) const;

    // The records of domain whose path starts with prefix, by path (the first
    // of a path): one walk of the catalogue instead of one Find per file.
    std::unordered_map<std::string_view, std::size_t> FilesUnder(std::string_view domain,
                                                                 std::string_view prefix) const;

    // StoredPath of Find(domain, path), or "" when there is no such record.
    std::string StoredFile(std::string_view domain, std::string_view path) const;

    // PlannedPath of Find(domain, path), or "" when there is no such record.
    std::string PlannedFile(std::string_view domain, std::string_view path) const;

    // The backup folder, ending in "/".
    const std::string &BackupFolder() const { return folder; }

    // Catalogue rows that were left out because they could not be read.
    std::size_t Skipped() const { return skipped; }

    // Why the catalogue could not be read (in part or whole), or "".
    const std::string &Problem() const { return problem; }

    // One line per stored file that could not be read as it should.
    std::vector<std::string> Warnings() const;

    // Adds a line to Warnings; scans and thumbnails may do so at once.
    void Warn(std::string line) const;

    // A catalogue of more files is refused, empty: its records would take
    // more memory than a computer has (some 8 GB at this count).
    static constexpr std::size_t kMostRecords = 20000000;

    // Lowers the limit, for tests.
    void LimitRecords(std::size_t most) { mostRecords = most; }

    // What a record takes with its share of names and paths (338 bytes
    // measured), with room to spare.
    static constexpr std::size_t kBytesPerRecord = 400;

protected:
    // Manifest.mbdb finds by path alone.
    virtual bool DomainMatters() const { return true; }

    // The most records this catalogue may keep: mostRecords, or fewer when
    // they would take more than a quarter of the computer's memory.
    std::size_t RecordLimit() const;

    // Says why a catalogue past limit lists nothing.
    void RefuseTooMany(std::size_t limit);

    std::string folder;
    std::size_t mostRecords = kMostRecords;
    std::size_t skipped = 0;
    std::string problem;

private:
    mutable std::mutex warningsLock;
    mutable std::vector<std::string> warnings;
};

} // namespace br

#endif
