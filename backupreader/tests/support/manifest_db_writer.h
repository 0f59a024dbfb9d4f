/*
** Builds the catalogue of iOS 10 and later for tests: Manifest.db with its
** Files table as devices write it, each row's `file` an NSKeyedArchiver
** property list holding an MBFile; and the Manifest.plist and Status.plist
** that sit beside it.
*/
#ifndef MANIFEST_DB_WRITER_H
#define MANIFEST_DB_WRITER_H

#include <optional>
#include <plist/plist.h>
#include <string>
#include <vector>

#include "support/catalogue_writer.h"

namespace test {

// The binary form of a property-list tree, which it frees.
std::string BinaryPlistBytes(plist_t root);

// One Files row as stored.
struct ManifestRow {
    std::string fileID;
    std::string domain;
    std::string path;
    int flags = 1;
    std::string file; // the archive bytes
};

// The archive of record's metadata: Size (left out when withSize is false),
// Mode, times, ProtectionClass, Target for links, EncryptionKey when set.
std::string MBFileArchive(const CatalogueRecord &record, bool withSize = true);

// The row of record: fileID from its domain and path, flags from its mode.
ManifestRow RowOf(const CatalogueRecord &record);

// Writes a Manifest.db at path with the device's schema and rows in order.
void WriteManifestDb(const std::string &path, const std::vector<ManifestRow> &rows);

// A Manifest.db at path of rows records whose header and schema are sound
// but a page of the Files table halfway through is garbage: only reading the
// rows finds it.
void WriteRowDamagedManifestDb(const std::string &path, int rows);

struct ManifestFacts {
    ManifestFacts(bool encrypted, std::optional<std::string> productVersion, bool keyBag,
                  std::string keyBagBytes = std::string(), std::string manifestKey = std::string())
        : encrypted(encrypted), productVersion(std::move(productVersion)), keyBag(keyBag),
          keyBagBytes(std::move(keyBagBytes)), manifestKey(std::move(manifestKey))
    {
    }

    bool encrypted = false;
    std::optional<std::string> productVersion; // Lockdown's ProductVersion
    bool keyBag = false;
    std::string keyBagBytes; // the BackupKeyBag itself; a dummy when empty
    std::string manifestKey; // ManifestKey, when set
    std::vector<std::pair<std::string, std::string>> applications; // bundle id and Path of each installed app
};

// Manifest.plist (binary, as the device writes it) and Status.plist.
std::string ManifestPlistBytes(const ManifestFacts &facts);
std::string StatusPlistBytes(const std::string &snapshotState);

} // namespace test

#endif
