/*
** Runs a command as a fresh process, as a user would, and reports its wall
** time and peak memory.  Standard output goes to /dev/null.
*/
#ifndef PROCESS_RUN_H
#define PROCESS_RUN_H

#include <string>
#include <vector>

namespace bench {

struct ProcessRun {
    double seconds = 0;
    long peakKiB = 0;
    int status = -1;
};

ProcessRun RunProcess(const std::vector<std::string> &argv);

} // namespace bench

#endif
