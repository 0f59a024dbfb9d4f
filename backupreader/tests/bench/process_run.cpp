/*
 * Measures a command through two processes. RunProcess spawns the running binary again with a
 * marker argument before the command; in that copy LaunchIfAsked forks, execs the command, polls
 * it until it ends and writes one line of four numbers to descriptor 3. RunProcess reads that line
 * back through a pipe, so the order of the fields must agree on both sides.
 */
#include "bench/process_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {
namespace {

const char kLaunch[] = "--launch-measured";
const int kReportFd = 3;

// RssAnon of a /proc status file, or 0.
long AnonymousKiB(const std::string &statusFile)
{
    std::FILE *file = std::fopen(statusFile.c_str(), "r");
    if (file == nullptr)
        return 0;
    char line[128];
    long kiB = 0;
    // Only the RssAnon line makes sscanf convert a number; a file without one, as for a process
    // that has ended, gives 0.
    while (std::fgets(line, sizeof line, file) != nullptr)
        if (std::sscanf(line, "RssAnon: %ld", &kiB) == 1)
            break;
    std::fclose(file);
    return kiB;
}

} // namespace

ProcessRun RunProcess(const std::vector<std::string> &argv, const std::string &output)
{
    std::vector<std::string> launcher = {"/proc/self/exe", kLaunch};
    launcher.insert(launcher.end(), argv.begin(), argv.end());
    std::vector<char *> args;
    for (std::string &arg : launcher)
        args.push_back(arg.data());
    args.push_back(nullptr);
    // Status starts at -1, so a failed pipe or spawn reads as a failed run.
    ProcessRun run;
    int report[2];
    if (pipe(report) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.empty() ? "/dev/null" : output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, report[1], kReportFd);
    pid_t child = 0;
    const int failed = posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end still open, fscanf would never see end of file if the launcher
    // died before reporting.
    close(report[1]);
    if (failed == 0) {
        FILE *in = fdopen(report[0], "r");
        if (std::fscanf(in, "%lf %ld %ld %d", &run.seconds, &run.peakKiB, &run.privateKiB, &run.status) != 4)
            run.status = -1;
        std::fclose(in);
        waitpid(child, nullptr, 0);
    } else {
        close(report[0]);
    }
    return run;
}

ProcessRun RunChecked(const std::vector<std::string> &argv, const std::string &output)
{
    ProcessRun run = RunProcess(argv, output);
    if (run.status != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0].c_str());
        std::exit(1);
    }
    return run;
}

ProcessRun Median(std::vector<ProcessRun> runs)
{
    if (runs.empty())
        return ProcessRun();
    std::sort(runs.begin(), runs.end(), [](const ProcessRun &a, const ProcessRun &b) { return a.seconds < b.seconds; });
    // The whole run is returned, so its memory figures belong to its time; of four runs it is the
    // third fastest.
    return runs[runs.size() / 2];
}

int LaunchIfAsked(int argc, char **argv)
{
    if (argc < 3 || std::strcmp(argv[1], kLaunch) != 0)
        return -1;
    // Closed on exec, so that the command cannot write into the report through descriptor 3.
    fcntl(kReportFd, F_SETFD, FD_CLOEXEC);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    const std::string statusFile = "/proc/" + std::to_string(child) + "/status";
    long privateKiB = 0;
    // wait4 gives 0 while the command runs; the call that reaps it also fills in status and usage.
    while (wait4(child, &status, WNOHANG, &usage) == 0) {
        privateKiB = std::max(privateKiB, AnonymousKiB(statusFile));
        usleep(1000);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A command ended by a signal reports -1, one that could not be executed 127.
    dprintf(kReportFd, "%.6f %ld %ld %d\n", seconds, usage.ru_maxrss, privateKiB,
            WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
}

} // namespace bench
