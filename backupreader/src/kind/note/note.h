/*
** The notes scanner (KIND_NOTES).  It keeps nothing: every scan reads the
** database again.
*/
#ifndef NOTE_H
#define NOTE_H

#include "base/kind.h"

namespace br {

class Note : public Kind {
public:
    // One dictionary per note in row order; empty, never null.
    plist_t Scan(const Catalogue *manifest, std::int32_t flag) override;
};

} // namespace br

#endif
