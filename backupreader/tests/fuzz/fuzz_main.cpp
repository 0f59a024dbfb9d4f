/*
** The libFuzzer entry of one target: scripts/fuzz.sh builds it once per
** body of fuzz_bodies.h, naming the body in FUZZ_BODY.
*/
#include "fuzz/fuzz_bodies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::FUZZ_BODY(data, size);
    return 0;
}
