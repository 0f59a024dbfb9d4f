#include <filesystem>
#include <gtest/gtest.h>

#include "fuzz/fuzz_bodies.h"
#include "support/backup_builder.h"

namespace {

namespace fs = std::filesystem;

// Every kept input of every fuzz target (seeds and inputs that once failed)
// is read again; the sanitizer run catches a fault come back.
TEST(FuzzReplay, KeptInputsAreReadWithoutAFault)
{
    const struct {
        const char *target;
        void (*body)(const std::uint8_t *, std::size_t);
    } targets[] = {
        {"mbdb", fuzz::ReadCatalogue},
        {"mbfile", fuzz::DecodeArchive},
        {"plist", fuzz::ReadPlists},
        {"typedstream", fuzz::DecodeTypedstream},
        {"keybag", fuzz::ReadKeyBag},
        {"decrypt", fuzz::DecryptStoredFile},
        {"sqlite", fuzz::CarveDatabase},
    };
    for (const auto &target : targets) {
        std::size_t inputs = 0;
        for (const auto &item : fs::directory_iterator(fs::path(FUZZ_CORPUS) / target.target)) {
            const std::string bytes = test::ReadFileBytes(item.path());
            target.body(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
            ++inputs;
        }
        EXPECT_GT(inputs, 0u) << target.target;
    }
}

} // namespace
