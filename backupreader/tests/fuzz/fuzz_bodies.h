/*
** What each fuzz target does with one input, shared by the libFuzzer mains
** (scripts/fuzz.sh) and the test that replays the kept inputs.  Each reads
** the bytes through the library's own entry points and traps on a result
** that breaks its promise; the sanitizers catch the rest.
*/
#ifndef FUZZ_BODIES_H
#define FUZZ_BODIES_H

#include <cstddef>
#include <cstdint>

namespace fuzz {

// The bytes as Manifest.mbdb, read and written without keys.
void ReadCatalogue(const std::uint8_t *data, std::size_t size);

// The bytes as the archive of a Manifest.db row, read and made keyless.
void DecodeArchive(const std::uint8_t *data, std::size_t size);

// The bytes as Info.plist, Manifest.plist, Status.plist and Safari's
// History.plist, then the result as JSON, and as a plain Manifest.plist.
void ReadPlists(const std::uint8_t *data, std::size_t size);

// The bytes as a message's attributedBody.
void DecodeTypedstream(const std::uint8_t *data, std::size_t size);

// The bytes as Manifest.plist's BackupKeyBag, opened with a password when
// its counts are small.
void ReadKeyBag(const std::uint8_t *data, std::size_t size);

// The first 32 bytes as a file key, the rest as a stored file to decrypt.
void DecryptStoredFile(const std::uint8_t *data, std::size_t size);

// The bytes as a database file and its -wal (the first four bytes, big
// endian, say how many of the rest are the database), carved for the rows
// of a table with a column of each affinity.
void CarveDatabase(const std::uint8_t *data, std::size_t size);

} // namespace fuzz

#endif
