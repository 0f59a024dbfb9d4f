/*
** The categories of ScanKind in one table: code, command-line name, the
** entry's scanner that serves it and the subset flag it passes.
*/
#ifndef KIND_TABLE_H
#define KIND_TABLE_H

#include <cstdint>
#include <string>

#include "backupreader.h"

namespace br {

class Kind;

struct KindInfo {
    KindSelector code;
    const char *name;  // as the command line takes it
    Kind *(*scanner)(const BackupEntry &entry);
    std::int32_t flag; // picks the subset of a scanner that serves two codes
};

extern const KindInfo kKinds[12];

// The category of code, or null.
const KindInfo *FindKind(KindSelector code);

// The category whose name or decimal code is text, or null.
const KindInfo *FindKind(const std::string &text);

} // namespace br

#endif
