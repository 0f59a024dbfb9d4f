/*
 * Checks that notes still sitting in a database's write-ahead log are read, and that the temporary
 * copies made for this are cleaned up. TMPDIR points to a folder owned by the test, so anything
 * left behind can be seen there. The scans run on both catalogue formats; the last test drives the
 * private copy directly.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <map>

#include "kind/private_copy.h"
#include "support/scan_fixture.h"

namespace {

const char kNotesPath[] = "Library/Notes/notes.sqlite";

// Both rows share the id, which links the note to its body. The title is put into the SQL
// unescaped, so it must not contain a quote.
std::string Note(int id, const char *title)
{
    return "INSERT INTO ZNOTEBODY (Z_PK, ZCONTENT) VALUES (" + std::to_string(id) + ", 'body');" +
           "INSERT INTO ZNOTE (Z_PK, ZBODY, ZCREATIONDATE, ZTITLE) VALUES (" + std::to_string(id) + "," +
           std::to_string(id) + ", 0, '" + title + "');";
}

// Every file of a folder tree with its bytes.
std::map<std::string, std::string> Snapshot(const std::string &folder)
{
    std::map<std::string, std::string> files;
    // Folders are recorded with empty content, so one that appears or vanishes changes the result
    // too.
    for (const auto &item : std::filesystem::recursive_directory_iterator(folder))
        files[item.path()] = item.is_regular_file() ? test::ReadFileBytes(item.path()) : "";
    return files;
}

class WalTest : public test::ScanFixture, public testing::WithParamInterface<test::Layout> {
protected:
    WalTest() : ScanFixture(GetParam()) { setenv("TMPDIR", tmp.Path().c_str(), 1); }
    // Runs before the member tmp is destroyed, so TMPDIR never names a removed folder.
    ~WalTest() override { unsetenv("TMPDIR"); }

    void AddNotes(bool withWal)
    {
        // The second script's note is only in the log: without that file, "newest" can't be found.
        auto [main, wal] = test::DatabaseWithWal(std::string(test::kNotesSchema) + Note(1, "old"), Note(2, "newest"));
        Backup().AddFile("HomeDomain", kNotesPath, main);
        if (withWal)
            Backup().AddFile("HomeDomain", std::string(kNotesPath) + "-wal", wal);
    }

    test::TempDir tmp;
};

TEST_P(WalTest, RowsOnlyInTheWalAreRead)
{
    AddNotes(true);
    // Called before the snapshot, so anything it writes isn't taken for a change made by the scan.
    Entry();
    const auto before = Snapshot(root.Path());
    const std::string json = Scan(KIND_NOTES);
    EXPECT_NE(json.find("\"old\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"newest\""), std::string::npos) << json;
    EXPECT_EQ(Snapshot(root.Path()), before);
    EXPECT_TRUE(std::filesystem::is_empty(tmp.Path())) << "the private copy was left behind";
}

TEST_P(WalTest, WithoutAWalRecordTheDatabaseIsReadInPlace)
{
    AddNotes(false);
    const std::string json = Scan(KIND_NOTES);
    EXPECT_NE(json.find("\"old\""), std::string::npos) << json;
    EXPECT_EQ(json.find("\"newest\""), std::string::npos) << json;
    EXPECT_TRUE(std::filesystem::is_empty(tmp.Path()));
}

INSTANTIATE_TEST_SUITE_P(BothCatalogues, WalTest, testing::Values(test::Layout::Mbdb, test::Layout::ManifestDb),
                         [](const testing::TestParamInfo<test::Layout> &info) {
                             return info.param == test::Layout::Mbdb ? "Mbdb" : "ManifestDb";
                         });

TEST(PrivateCopy, FoldersOfKilledProcessesGoWhenTheNextIsMade)
{
    test::TempDir tmp;
    setenv("TMPDIR", tmp.Path().c_str(), 1);
    // The child exits at once and is then waited for. Until that wait it would remain as a zombie
    // whose process id still exists; afterwards the id belongs to no process.
    pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string orphan = tmp.Path() + "backupreader." + std::to_string(gone) + ".abc123";
    const std::string alive = tmp.Path() + "backupreader." + std::to_string(getpid()) + ".def456";
    const std::string other = tmp.Path() + "backupreader.notes";
    for (const std::string &folder : {orphan, alive, other}) {
        std::filesystem::create_directory(folder);
        std::ofstream(folder + "/db") << "copy";
    }
    {
        // Making the copy triggers the cleanup; the block removes it again while TMPDIR is still
        // set.
        br::PrivateCopy copy;
        EXPECT_FALSE(copy.PathOf("x").empty());
    }
    unsetenv("TMPDIR");
    EXPECT_FALSE(std::filesystem::exists(orphan));
    EXPECT_TRUE(std::filesystem::exists(alive)) << "a live process keeps its folder";
    EXPECT_TRUE(std::filesystem::exists(other)) << "a name not of ours is left alone";
}

} // namespace
