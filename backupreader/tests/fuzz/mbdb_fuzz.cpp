/*
** libFuzzer target for the catalogue reader: any bytes as Manifest.mbdb must
** parse without a crash or an out-of-bounds read.  Built by scripts/fuzz.sh.
*/
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "mbdb/mbdb.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/mbdbfuzz.XXXXXX";
        return std::string(mkdtemp(pattern)) + "/";
    }();
    std::FILE *out = std::fopen((folder + "Manifest.mbdb").c_str(), "wb");
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    br::Mbdb mbdb;
    mbdb.Parse(folder);
    for (const auto &record : mbdb.Records())
        if (record.storedName.size() != 40)
            __builtin_trap();
    return 0;
}
