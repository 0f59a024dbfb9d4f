/*
** libFuzzer target for the Manifest.db archive decoder: any bytes as the
** `file` column of a row must decode or be refused without a crash or an
** out-of-bounds read.  Built by scripts/fuzz.sh.
*/
#include <cstdint>

#include "manifestdb/mbfile_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    br::MBFileFacts facts;
    if (br::DecodeMBFile(data, size, facts) && facts.encryptionKey.size() > size)
        __builtin_trap();
    return 0;
}
