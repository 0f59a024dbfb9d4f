/*
** Builds backup folders for tests and the sample backup: Info.plist as XML or
** binary, stored files under their SHA-1 names and the catalogue that lists
** them.  Folders live under a backup root of their own.
*/
#ifndef BACKUP_BUILDER_H
#define BACKUP_BUILDER_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/backup_encryptor.h"
#include "support/catalogue_writer.h"

namespace test {

// A fresh folder under /tmp, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &Path() const { return path; } // ends in "/"

private:
    std::string path;
};

struct DeviceFacts {
    std::optional<std::string> deviceName;
    std::optional<long long> lastBackupDate; // Unix seconds
    std::optional<std::string> serialNumber;
    std::optional<std::string> targetIdentifier = std::nullopt; // the device's UDID
};

enum class PlistFormat { Xml, Binary };

// Manifest.mbdb with flat stored files (up to iOS 9), or Manifest.db with
// stored files in folders named by their first two digits (iOS 10 on).
enum class Layout { Mbdb, ManifestDb };

// The bytes of an Info.plist dictionary with the facts that are set.
std::string InfoPlistBytes(const DeviceFacts &facts, PlistFormat format);

class BackupBuilder {
public:
    // The backup folder root + name + "/", created empty.
    BackupBuilder(const std::string &root, const std::string &name, Layout layout = Layout::Mbdb);

    const std::string &Folder() const { return folder; }

    void WriteInfoPlist(const DeviceFacts &facts, PlistFormat format = PlistFormat::Xml);

    // Writes contents under the stored name of domain and path and lists the file.
    void AddFile(const std::string &domain, const std::string &path, const std::string &contents);

    // Records size for the file at path, as a catalogue taken at another moment would.
    void SetRecordedSize(const std::string &path, std::uint64_t size);

    // Records the device's modification time of the file at path.
    void SetModifiedTime(const std::string &path, std::uint32_t seconds);

    // Lists a record without writing a stored file.
    void AddRecord(const CatalogueRecord &record) { records.push_back(record); }

    // From here on files are stored as an encrypted backup keeps them (a key of
    // their own in class 3, wrapped in the record), and an encrypted layout's
    // Manifest.db is encrypted with a key of class 4.
    void EncryptWith(const EncryptedBag &bag) { encryption = &bag; }

    // Writes the catalogue of the layout listing every file and record added so far.
    void WriteCatalogue();

    // After WriteCatalogue of an encrypted Manifest.db: its ManifestKey.
    const std::string &ManifestKey() const { return manifestKey; }

    // Where the layout keeps the stored bytes of domain and path, inside Folder().
    std::string StoredPathOf(const std::string &domain, const std::string &path) const;

    // Writes bytes to a file of the backup folder.
    void WriteRaw(const std::string &name, const std::string &bytes) const;

private:
    std::string folder;
    Layout layout;
    std::vector<CatalogueRecord> records;
    const EncryptedBag *encryption = nullptr;
    std::string manifestKey;
};

std::string ReadFileBytes(const std::string &path);

} // namespace test

#endif
