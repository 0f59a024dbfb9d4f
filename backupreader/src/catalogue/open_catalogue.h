/*
** Picks the catalogue reader by what a backup folder holds: Manifest.db when
** it starts with the SQLite header, else Manifest.mbdb.
*/
#ifndef OPEN_CATALOGUE_H
#define OPEN_CATALOGUE_H

#include <memory>
#include <optional>
#include <string>

#include "catalogue/catalogue.h"

namespace br {

// What a backup folder keeps as its catalogue, by its first bytes: a
// Manifest.db that is no SQLite database is encrypted, or damaged when
// Manifest.plist does not say it is encrypted.
enum class CatalogueFormat { Mbdb, PlainManifestDb, EncryptedManifestDb };
CatalogueFormat FormatOf(const std::string &folderPath);

// The catalogue of the backup at folderPath (ending in "/"), never null: one
// that cannot be read lists nothing and says why in Problem().
// claimsEncrypted is Manifest.plist's IsEncrypted, which is only a claim: a
// Manifest.db that disagrees with it is reported as damaged.
std::unique_ptr<Catalogue> OpenCatalogue(const std::string &folderPath, bool claimsEncrypted);

// What OpenCatalogue would say is wrong before reading a record: no
// catalogue, or one it refuses (encrypted, unsupported, not SQLite); "" when
// it would read the records.
std::string ForeseenProblem(const std::string &folderPath, bool claimsEncrypted);

// How many records the catalogue holds, counted without keeping any
// (Manifest.db's rows, Manifest.mbdb's complete records); nullopt for one
// that OpenCatalogue would refuse, whose count an encrypted Manifest.db
// tells only once unlocked.  problem says why the records cannot be
// counted, or is left alone.
std::optional<std::size_t> CountCatalogue(const std::string &folderPath, bool claimsEncrypted, std::string &problem);

} // namespace br

#endif
