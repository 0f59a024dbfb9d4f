/*
** While the tool scans an encrypted backup, its password is nowhere in the
** process's writable memory: not in a stdio buffer, not on the heap, whether
** it came from standard input or from the prompt on a terminal.
*/
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "support/backup_builder.h"
#include "support/backup_encryptor.h"
#include "support/cli_run.h"
#include "support/device_schemas.h"
#include "support/manifest_db_writer.h"

namespace {

const char kPassword[] = "Qx7-lantern-Vw93-harbour";
const char kFolder[] = "locked";

// An encrypted backup whose notes make a scan's output far larger than a
// pipe holds, so that the tool stays in its scan until the output is read.
void WriteLockedBackup(const std::string &root)
{
    const test::EncryptedBag bag = test::MakeKeyBag(kPassword, true);
    test::BackupBuilder locked(root, kFolder, test::Layout::ManifestDb);
    locked.EncryptWith(bag);
    locked.WriteInfoPlist(test::DeviceFacts{std::string("Locked phone"), 0, std::string("S")});
    std::string sql = test::kNotesSchema;
    for (int i = 1; i <= 400; ++i)
        sql += "INSERT INTO ZNOTEBODY (Z_PK,ZCONTENT) VALUES (" + std::to_string(i) + ",'" + std::string(400, 'n') +
               "');INSERT INTO ZNOTE (Z_PK,ZBODY,ZTITLE) VALUES (" + std::to_string(i) + "," + std::to_string(i) +
               ",'Note');";
    locked.AddFile("HomeDomain", "Library/Notes/notes.sqlite", test::DatabaseBytes(sql));
    locked.WriteCatalogue();
    locked.WriteRaw("Manifest.plist",
                    test::ManifestPlistBytes({true, std::string("16.0"), true, bag.bytes, locked.ManifestKey()}));
}

// True when text stands in a writable mapping of the process pid; reading
// needs the right to trace it (root's, as the tool makes itself undumpable).
// Mappings larger than a heap grows here (a sanitizer's shadow) are passed by.
::testing::AssertionResult InWritableMemory(pid_t pid, const std::string &text, bool &readable)
{
    const unsigned long kMostMapping = 1ul << 30, kChunk = 1ul << 20;
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    const int mem = open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY);
    readable = mem >= 0;
    std::string line, bytes(kChunk + text.size(), '\0');
    ::testing::AssertionResult found = ::testing::AssertionFailure();
    while (readable && !found && std::getline(maps, line)) {
        unsigned long start = 0, end = 0;
        char permissions[5] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &start, &end, permissions) != 3 || permissions[1] != 'w' ||
            end - start > kMostMapping)
            continue;
        // Chunks overlap by the text's length, so that none is cut in two.
        for (unsigned long at = start; at < end && !found; at += kChunk) {
            const ssize_t got = pread(mem, bytes.data(), std::min(bytes.size(), end - at), static_cast<off_t>(at));
            if (got > 0 && std::string_view(bytes.data(), static_cast<std::size_t>(got)).find(text) != std::string::npos)
                found = ::testing::AssertionSuccess() << "found in " << line;
        }
    }
    if (mem >= 0)
        close(mem);
    return found;
}

// The tool's arguments for a scan of every category.
std::vector<std::string> ScanArguments(const std::string &root, bool fromStdin)
{
    std::vector<std::string> arguments = {BACKUPREADER_CLI, "scan", "--root", root};
    if (fromStdin)
        arguments.push_back("--password-stdin");
    arguments.insert(arguments.end(), {kFolder, "all"});
    return arguments;
}

[[noreturn]] void Exec(const std::vector<std::string> &arguments, int out)
{
    dup2(out, STDOUT_FILENO);
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    unsetenv("BACKUPREADER_PASSWORD");
    execv(argv[0], argv.data());
    _exit(127);
}

// Reads from fd until text has been seen or a few seconds went by.
bool AwaitText(int fd, const std::string &text)
{
    std::string seen;
    char buffer[256];
    pollfd wait = {fd, POLLIN, 0};
    while (seen.find(text) == std::string::npos) {
        if (poll(&wait, 1, 20000) != 1)
            return false;
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        seen.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

TEST(PasswordMemory, NoCopyOfThePasswordWhileAScanRuns)
{
    test::TempDir root;
    WriteLockedBackup(root.Path());
    for (const bool fromStdin : {true, false}) {
        SCOPED_TRACE(fromStdin ? "--password-stdin" : "the prompt");
        int out[2], in[2];
        ASSERT_EQ(pipe(out), 0);
        ASSERT_EQ(pipe(in), 0);
        int terminal = -1;
        const std::vector<std::string> arguments = ScanArguments(root.Path(), fromStdin);
        const pid_t child = fromStdin ? fork() : forkpty(&terminal, nullptr, nullptr, nullptr);
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (fromStdin)
                dup2(in[0], STDIN_FILENO);
            Exec(arguments, out[1]);
        }
        close(out[1]);
        close(in[0]);
        const std::string line = std::string(kPassword) + "\n";
        if (fromStdin) {
            ASSERT_EQ(write(in[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
        } else {
            ASSERT_TRUE(AwaitText(terminal, "Backup password: "));
            // What is typed before echo is off would be flushed away.
            termios mode{};
            for (int tries = 0; tries < 2000 && tcgetattr(terminal, &mode) == 0 && (mode.c_lflag & ECHO); ++tries)
                usleep(1000);
            ASSERT_EQ(write(terminal, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        }
        // The first output comes after the unlock; the scan then waits on the full pipe.
        ASSERT_TRUE(AwaitText(out[0], "{"));
        bool readable = false;
        const ::testing::AssertionResult found = InWritableMemory(child, kPassword, readable);
        std::string rest;
        char buffer[65536];
        for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
            rest.append(buffer, static_cast<std::size_t>(got));
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(out[0]);
        close(in[1]);
        if (terminal >= 0)
            close(terminal);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_GT(rest.size(), 100000u) << "the scan was still writing";
        if (!readable)
            GTEST_SKIP() << "this user may not read the tool's memory";
        EXPECT_FALSE(found);
    }
}

} // namespace
