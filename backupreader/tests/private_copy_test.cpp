#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/signal_cleanup.h"
#include "cli/password.h"
#include "kind/private_copy.h"
#include "support/backup_builder.h"
#include "util/secret_page.h"

namespace {

namespace fs = std::filesystem;

// Sets the two variables the private folders are made under, and gives the
// old values back after.
class Bases {
public:
    Bases(const std::string &runtime, const std::string &tmp)
    {
        for (const char *name : {"XDG_RUNTIME_DIR", "TMPDIR"})
            if (const char *value = std::getenv(name))
                saved.emplace_back(name, value);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("TMPDIR", tmp.c_str(), 1);
    }
    ~Bases()
    {
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("TMPDIR");
        for (const auto &[name, value] : saved)
            setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::string>> saved;
};

// A base that cannot take the folder gives way to the next.
TEST(PrivateCopy, UnusableBasesGiveWayToTheNext)
{
    test::TempDir tmp;
    Bases bases("/nonexistent/run", tmp.Path());
    br::PrivateCopy copy(true);
    EXPECT_TRUE(copy.Problem().empty());
    EXPECT_EQ(copy.PathOf("x").rfind(fs::canonical(tmp.Path()).string() + "/backupreader.", 0), 0u)
        << copy.PathOf("x");
}

// The folders of this process, and those of processes that ended, go at once.
TEST(PrivateCopy, RemovePrivateFoldersTakesOursAndOrphans)
{
    test::TempDir runtime, tmp;
    Bases bases(runtime.Path(), tmp.Path());
    const std::string orphan = runtime.Path() + "backupreader.999999999.abcdef";
    fs::create_directory(orphan);
    br::PrivateCopy copy(true);
    std::ofstream(runtime.Path() + "source") << "decrypted";
    const std::string copied = copy.Add(runtime.Path() + "source", "file");
    ASSERT_FALSE(copied.empty());
    br::RemovePrivateFolders();
    EXPECT_FALSE(fs::exists(copied));
    EXPECT_FALSE(fs::exists(orphan));
    EXPECT_TRUE(fs::exists(runtime.Path() + "source"));
}

// A process that SIGTERM ends still removes its decrypted copies, and its
// parent sees it ended by the signal.
TEST(PrivateCopy, FoldersGoWhenASignalEndsTheProcess)
{
    test::TempDir runtime, tmp;
    Bases bases(runtime.Path(), tmp.Path());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CleanUpOnSignals(br::RemovePrivateFolders);
        br::PrivateCopy copy(true);
        const char made = copy.Problem().empty() ? 'y' : 'n';
        if (write(ready[1], &made, 1) != 1)
            _exit(3);
        for (;;)
            pause();
    }
    char made = 0;
    ASSERT_EQ(read(ready[0], &made, 1), 1);
    EXPECT_EQ(made, 'y');
    EXPECT_FALSE(fs::is_empty(runtime.Path()));
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_TRUE(fs::is_empty(runtime.Path()));
    close(ready[0]);
    close(ready[1]);
}

// Secrets live in pages a core dump leaves out ("dd" in smaps).
TEST(SecretPage, IsLeftOutOfCoreDumps)
{
    br::SecretPage page(100);
    ASSERT_NE(page.Data(), nullptr);
    EXPECT_GE(page.Size(), 100u);
    char start[32];
    std::snprintf(start, sizeof start, "%lx-", reinterpret_cast<unsigned long>(page.Data()));
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inPage = false, dontDump = false;
    while (std::getline(smaps, line)) {
        if (line.rfind(start, 0) == 0)
            inPage = true;
        else if (inPage && line.rfind("VmFlags:", 0) == 0) {
            dontDump = line.find(" dd") != std::string::npos;
            break;
        }
    }
    EXPECT_TRUE(inPage);
    EXPECT_TRUE(dontDump) << line;
}

} // namespace

namespace {

// The password from the environment is read into a secret page; the
// environment's copy is overwritten where the process keeps it, and removed.
TEST(Password, TheEnvironmentsCopyIsOverwrittenAndRemoved)
{
    setenv("BACKUPREADER_PASSWORD", "correct horse", 1);
    const char *stored = std::getenv("BACKUPREADER_PASSWORD");
    br::SecretPage secret(64);
    ASSERT_TRUE(ReadPassword(false, secret));
    EXPECT_STREQ(reinterpret_cast<const char *>(secret.Data()), "correct horse");
    EXPECT_EQ(std::getenv("BACKUPREADER_PASSWORD"), nullptr);
    EXPECT_EQ(std::string(stored, 13), std::string(13, '\0'));

    setenv("BACKUPREADER_PASSWORD", std::string(5000, 'p').c_str(), 1);
    EXPECT_FALSE(ReadPassword(false, secret)) << "longer than the page holds";
    EXPECT_EQ(std::getenv("BACKUPREADER_PASSWORD"), nullptr);
}

} // namespace
