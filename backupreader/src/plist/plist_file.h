/*
** Property lists from a backup, read as untrusted input: only from regular
** files, never larger than their kind ever is, and handed to libplist only
** when their shape is one it can take.
*/
#ifndef PLIST_FILE_H
#define PLIST_FILE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <plist/plist.h>

namespace br {

// A tree of our own, freed with it.
using PlistTree = std::unique_ptr<void, void (*)(plist_t)>;

// Info.plist, Manifest.plist and Status.plist are a few kilobytes, or a
// few megabytes with the key bag and applications.
constexpr std::uint64_t kMostFactsPlistBytes = 16u << 20;
// Safari's History.plist of years of browsing.
constexpr std::uint64_t kMostHistoryPlistBytes = 256u << 20;

// True when the bytes start with the binary property-list signature "bplist00".
bool IsBinaryPlist(const char *data, std::size_t size);

// Parses a property list, binary or XML.  Null when the bytes are not one or
// nest deeper than devices do.  The caller frees the tree.
plist_t ParsePlist(const char *data, std::size_t size);

// The text of a string node, or nullopt for another node or one holding a
// NUL, which no name or date text has (libplist's own string accessors abort
// on it).
std::optional<std::string> PlistText(plist_t node);

// PlistText of dict's value for key, or "" without one.
std::string DictText(plist_t dict, const char *key);

// ParsePlist of the regular file at path.  Null when the file is missing,
// empty, not a regular file, larger than maxBytes (it is then not read) or
// not a property list.
plist_t ReadPlistFile(const std::string &path, std::uint64_t maxBytes);

// The tree as a binary property list, or "" when libplist cannot write it.
std::string EncodeBinaryPlist(plist_t tree);

} // namespace br

#endif
