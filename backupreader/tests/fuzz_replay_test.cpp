#include <filesystem>
#include <gtest/gtest.h>

#include "manifestdb/mbfile_archive.h"
#include "mbdb/mbdb.h"
#include "support/backup_builder.h"

namespace {

namespace fs = std::filesystem;

// The kept inputs of one fuzz target; they must still be read without a fault.
std::vector<fs::path> Inputs(const char *target)
{
    std::vector<fs::path> inputs;
    for (const auto &item : fs::directory_iterator(fs::path(FUZZ_CORPUS) / target))
        inputs.push_back(item.path());
    return inputs;
}

TEST(FuzzReplay, KeptCatalogueInputsParse)
{
    const std::vector<fs::path> inputs = Inputs("mbdb");
    ASSERT_FALSE(inputs.empty());
    for (const fs::path &input : inputs) {
        test::TempDir dir;
        fs::copy_file(input, dir.Path() + "Manifest.mbdb");
        br::Mbdb mbdb;
        mbdb.Parse(dir.Path());
        for (const auto &record : mbdb.Records())
            EXPECT_EQ(record.storedName.size(), 40u) << input;
    }
}

TEST(FuzzReplay, KeptArchiveInputsDecode)
{
    const std::vector<fs::path> inputs = Inputs("mbfile");
    ASSERT_FALSE(inputs.empty());
    for (const fs::path &input : inputs) {
        const std::string bytes = test::ReadFileBytes(input);
        br::MBFileFacts facts;
        if (br::DecodeMBFile(bytes.data(), bytes.size(), facts)) {
            EXPECT_LE(facts.encryptionKey.size(), bytes.size()) << input;
        }
    }
}

} // namespace
