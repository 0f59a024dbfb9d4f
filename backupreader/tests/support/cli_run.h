/*
** Runs backupreader-cli as a script would, through the shell: what it printed
** and its exit status.
*/
#ifndef CLI_RUN_H
#define CLI_RUN_H

#include <string>

namespace test {

struct CliRun {
    std::string out;
    int status;
};

// text quoted for the shell.
std::string Quote(const std::string &text);

// Runs a shell command: its standard output and exit status.
CliRun Shell(const std::string &command);

// Runs the tool; standard error joins the output when withErrors is set.
CliRun Cli(const std::string &arguments, bool withErrors = false);

} // namespace test

#endif
