/*
** The statements a scan gives SQLite, logged by sql_capture (preloaded into
** one scan), for the sqlite3 shell to run as the reference of that scan.
*/
#ifndef SHELL_STATEMENTS_H
#define SHELL_STATEMENTS_H

#include <string>
#include <vector>

#include "bench/process_run.h"

namespace bench {

// The statements one database was given by a scan, in their order, for the
// sqlite3 shell: as they were (mapped) and without the scan's mapping (plain).
struct ShellPart {
    std::string file;
    std::string plain, mapped;
};

// The statements `backupreader-cli scan folder kind` gives SQLite.
std::vector<ShellPart> CapturedStatements(const std::string &folder, const char *kind, const std::string &scratch);

// The sqlite3 shell running every part's statements (plain or mapped) into /dev/null.
ProcessRun Shell(const std::vector<ShellPart> &parts, std::string ShellPart::*sql);

} // namespace bench

#endif
