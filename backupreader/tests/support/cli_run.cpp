/*
 * Runs a command through popen, reads its output to the end, and takes the status from pclose.
 */
#include "support/cli_run.h"

#include <cstdio>
#include <sys/wait.h>

namespace test {

std::string Quote(const std::string &text)
{
    // A quote closes the string, follows escaped, and reopens it: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

CliRun Shell(const std::string &command)
{
    CliRun run{std::string(), -1};
    std::FILE *pipe = popen(command.c_str(), "r");
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.out.append(buffer, got);
    const int status = pclose(pipe);
    // -1 means the shell itself did not exit normally.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

CliRun Cli(const std::string &arguments, bool withErrors)
{
    return Shell(Quote(BACKUPREADER_CLI) + " " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null"));
}

} // namespace test
