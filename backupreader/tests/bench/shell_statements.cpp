#include "bench/shell_statements.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "support/backup_builder.h"

namespace bench {

std::vector<ShellPart> CapturedStatements(const std::string &folder, const char *kind, const std::string &scratch)
{
    const std::string log = scratch + "statements";
    std::remove(log.c_str());
    setenv("BENCH_SQL_LOG", log.c_str(), 1);
    setenv("LD_PRELOAD", SQL_CAPTURE, 1);
    RunChecked({BACKUPREADER_CLI, "scan", folder, kind});
    unsetenv("LD_PRELOAD");
    unsetenv("BENCH_SQL_LOG");
    const std::string bytes = test::ReadFileBytes(log);
    std::vector<ShellPart> parts;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t fileEnd = bytes.find('\0', at), sqlEnd = bytes.find('\0', fileEnd + 1);
        if (fileEnd == std::string::npos || sqlEnd == std::string::npos)
            break;
        const std::string file = bytes.substr(at, fileEnd - at), sql = bytes.substr(fileEnd + 1, sqlEnd - fileEnd - 1);
        at = sqlEnd + 1;
        auto part = std::find_if(parts.begin(), parts.end(), [&](const ShellPart &p) { return p.file == file; });
        if (part == parts.end())
            part = parts.insert(parts.end(), ShellPart{file, "", ""});
        part->mapped += sql + ";\n";
        if (sql.rfind("PRAGMA mmap_size", 0) != 0)
            part->plain += sql + ";\n";
    }
    return parts;
}


ProcessRun Shell(const std::vector<ShellPart> &parts, std::string ShellPart::*sql)
{
    ProcessRun all;
    for (const ShellPart &part : parts) {
        const ProcessRun run = RunChecked({"/usr/bin/sqlite3", "-readonly", part.file, part.*sql});
        all.seconds += run.seconds;
        all.peakKiB = std::max(all.peakKiB, run.peakKiB);
    }
    return all;
}

} // namespace bench
