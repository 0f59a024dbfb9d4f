/*
** Runs a command as a fresh process, as a user would, and reports its wall
** time and peak memory.
**
** The kernel counts a process's peak memory from before its exec, so a
** child forked from a large benchmark would start with the benchmark's
** memory counted.  The command is therefore started from a small launcher:
** the benchmark's own binary run afresh, which forks and execs the command
** and reports what it measured.  Each benchmark's main calls
** LaunchIfAsked first.
*/
#ifndef PROCESS_RUN_H
#define PROCESS_RUN_H

#include <string>
#include <vector>

namespace bench {

struct ProcessRun {
    double seconds = 0;
    long peakKiB = 0;    // the kernel's peak resident size, mapped files' pages included
    long privateKiB = 0; // the largest anonymous (the process's own) memory seen, sampled every millisecond
    int status = -1;
};

// Standard output goes to output, or to /dev/null when it is empty.
ProcessRun RunProcess(const std::vector<std::string> &argv, const std::string &output = std::string());

// The same, and the benchmark ends, said on stderr, when the command fails.
ProcessRun RunChecked(const std::vector<std::string> &argv, const std::string &output = std::string());

// The run of median time: a run that a busy moment of the machine slowed
// counts no more than one it sped.
ProcessRun Median(std::vector<ProcessRun> runs);

// When argv asks for the launcher, runs it and returns its exit status;
// otherwise returns -1.
int LaunchIfAsked(int argc, char **argv);

} // namespace bench

#endif
