/*
** Taking the file keys out of a copy of Manifest.db, so that the copy reads
** as a plain backup's catalogue: each MBFile archive loses its EncryptionKey,
** and the key's bytes are overwritten, in the archive and in the database's
** freed space alike.
*/
#ifndef FILE_KEYS_H
#define FILE_KEYS_H

#include <cstddef>
#include <optional>
#include <string>

namespace br {

// The archive without the EncryptionKey that the catalogue's reader finds in
// it (rebuilt by libplist; the key's object becomes "$null", so that no other
// reference moves), checked to say all else as before; "" when it cannot be
// (a crafted archive libplist reads otherwise); nullopt when the reader finds
// no key.  Of an archive the reader refuses, whatever libplist finds of a
// key goes.
std::optional<std::string> ArchiveWithoutKey(const void *bytes, std::size_t size);

// Rewrites every row of Files in the database at databasePath (our own copy,
// opened for writing) without its key; false when the database cannot be
// changed.
bool RemoveFileKeys(const std::string &databasePath);

} // namespace br

#endif
