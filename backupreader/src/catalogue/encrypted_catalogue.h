/*
** The catalogue of an encrypted backup once its password opened the keys:
** it lists the records of the catalogue inside (Manifest.mbdb, which is kept
** clear, or Manifest.db, decrypted first), and turns a record into the path
** of a decrypted copy of its bytes, made on first use in a private folder
** that goes with the catalogue.
*/
#ifndef ENCRYPTED_CATALOGUE_H
#define ENCRYPTED_CATALOGUE_H

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "crypto/backup_keys.h"
#include "kind/private_copy.h"

namespace br {

class EncryptedCatalogue : public Catalogue {
public:
    EncryptedCatalogue(std::unique_ptr<BackupKeys> keys, std::unique_ptr<PrivateCopy> copies);

    // Takes the catalogue inside; for Manifest.db first decrypts it with
    // manifestKey (44 bytes) into the private folder.  False, with Problem()
    // set, when the catalogue cannot be read.
    bool Open(const std::string &folderPath, bool manifestDb, const std::string &manifestKey);

    std::size_t Count() const override { return inner->Count(); }
    CatalogueFile File(std::size_t index) const override { return inner->File(index); }

    // The decrypted copy of record index, made on first use; "" when it cannot
    // be decrypted (the record is then named in Warnings()).
    std::string StoredPath(std::size_t index) const override;
    std::string StoredRelativePath(std::size_t index) const override { return inner->StoredRelativePath(index); }
    bool WritePlainCatalogue(const std::string &out) const override { return inner->WritePlainCatalogue(out); }

    // Where the decrypted copy will be, made only by Prepare: a camera roll is
    // not copied whole for a scan.
    std::string PlannedPath(std::size_t index) const override;
    bool Prepare(const std::string &path) const override;
    bool WriteFile(std::size_t index, const std::string &target) const override;

    // The recorded size: the true length is known once the copy is made.
    std::uint64_t FileSize(std::size_t index) const override { return inner->File(index).size; }

protected:
    bool DomainMatters() const override { return manifestDb; }

private:
    std::unique_ptr<BackupKeys> keys;
    std::unique_ptr<PrivateCopy> copies;
    std::unique_ptr<Catalogue> inner;
    bool manifestDb = false;
    std::string Decrypt(std::size_t index) const; // under lock

    mutable std::mutex lock; // thumbnails are made on two threads
    mutable std::map<std::size_t, std::string> decrypted; // record -> copy, "" for a failure
    mutable std::map<std::string, std::size_t> planned;   // planned copy -> record
};

// The 44 key bytes of a record's encryptionKey field, hexadecimal or raw.
std::string KeyBytes(std::string_view stored);

} // namespace br

#endif
