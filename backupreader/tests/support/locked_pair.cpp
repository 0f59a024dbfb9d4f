/*
 * Writes one small backup twice, in the clear and with the given key bag, so that a test can hold
 * one reading against the other. The loop gives both copies the same files, the same missing
 * picture and the same misleading sizes; the encryption and Manifest.plist set them apart. After
 * the loop the locked copy alone is taken up again to spoil one stored file.
 */
#include "support/locked_pair.h"

#include <filesystem>

#include "support/device_schemas.h"
#include "support/manifest_db_writer.h"

namespace test {

namespace fs = std::filesystem;

void WriteLockedPair(const std::string &root, Layout layout, const EncryptedBag &bag)
{
    for (bool encrypted : {false, true}) {
        BackupBuilder backup(root, encrypted ? "locked" : "plain", layout);
        // The bag is set before the first AddFile, and the Manifest.plist written below must carry
        // this same bag.
        if (encrypted)
            backup.EncryptWith(bag);
        backup.WriteInfoPlist(DeviceFacts{std::string("Phone"), 0, std::string("S")});
        backup.AddFile("HomeDomain", "Library/Notes/notes.sqlite",
                       DatabaseBytes(std::string(kNotesSchema) +
                                     "INSERT INTO ZNOTEBODY (Z_PK,ZCONTENT) VALUES (1,'secret body');"
                                     "INSERT INTO ZNOTE (Z_PK,ZBODY,ZTITLE) VALUES (1,1,'Secret');"));
        backup.AddFile("HomeDomain", "Library/AddressBook/AddressBook.sqlitedb",
                       DatabaseBytes(std::string(kAddressBookSchema) +
                                     "INSERT INTO ABPerson (ROWID,First) VALUES (1,'Ola');"));
        backup.AddFile("HomeDomain", "Library/SMS/sms.db", "this database fails to decrypt");
        backup.AddFile("CameraRollDomain", "Media/PhotoData/Photos.sqlite",
                       DatabaseBytes(std::string(kAssetSchema) +
                                     "INSERT INTO ZASSET (Z_PK,ZDIRECTORY,ZFILENAME,ZTRASHEDSTATE) VALUES "
                                     "(1,'DCIM/100APPLE','IMG_0001.JPG',0),"
                                     "(2,'DCIM/100APPLE','IMG_0002.JPG',0);"));
        backup.AddFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG", "the picture's bytes");
        // A picture the catalogue records but whose stored file is gone.
        backup.AddFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0002.JPG", "lost");
        // Removed only after AddFile has recorded it, so the record stays while the file goes.
        fs::remove(backup.StoredPathOf("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0002.JPG"));
        // The catalogue took the notes' size before they grew, the contacts' after they shrank.
        backup.SetRecordedSize("Library/Notes/notes.sqlite", 4096);
        backup.SetRecordedSize("Library/AddressBook/AddressBook.sqlitedb", 1 << 20);
        backup.WriteCatalogue();
        // For the plain copy keyBag is false as well, so its Manifest.plist has no BackupKeyBag
        // entry at all.
        ManifestFacts facts{encrypted, std::string("15.1"), encrypted, encrypted ? bag.bytes : "",
                            backup.ManifestKey()};
        backup.WriteRaw("Manifest.plist", ManifestPlistBytes(facts));
    }
    // A stored file whose padding is broken: its category says nothing, the others go on.
    BackupBuilder locked(root, "locked", layout);
    const std::string sms = locked.StoredPathOf("HomeDomain", "Library/SMS/sms.db");
    std::string bytes = ReadFileBytes(sms);
    // Changing only the last byte keeps the length, so the damage shows on decrypting and not from
    // the file's size.
    bytes.back() ^= 0x33;
    // WriteRaw takes a path relative to the backup's folder, so the folder's prefix is cut off.
    locked.WriteRaw(sms.substr(locked.Folder().size()), bytes);
}

} // namespace test
