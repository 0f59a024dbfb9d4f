/*
** backupreader-cli: the backup reader from the command line, for scripts,
** tests and benchmarks.  Output is tab-separated, one line per item.
*/
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ib/backup_list.h"
#include "ib/backup_root.h"
#include "mbdb/mbdb.h"

namespace {

const char kUsage[] =
    "usage: backupreader-cli list [--root DIR] | files [--root DIR] BACKUP\n";

struct Arguments {
    std::string command;
    std::string root;
    std::vector<std::string> operands;
};

bool ParseArguments(int argc, char **argv, Arguments &args)
{
    if (argc < 2)
        return false;
    args.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--root") == 0) {
            if (++i == argc || argv[i][0] == '\0')
                return false;
            args.root = argv[i];
            if (args.root.back() != '/')
                args.root += '/';
        } else {
            args.operands.push_back(argv[i]);
        }
    }
    if (args.root.empty())
        args.root = br::BackupRoot();
    if (args.command == "list")
        return args.operands.empty();
    if (args.command == "files")
        return args.operands.size() == 1;
    return false;
}

// Owns a list for the length of the command.
struct BackupList {
    explicit BackupList(const std::string &root) : head(br::ListBackupsIn(root)) {}
    ~BackupList() { br::FreeBackupList(head); }
    BackupList(const BackupList &) = delete;
    BackupList &operator=(const BackupList &) = delete;
    BackupEntry *head;
};

const char *Text(const char *text)
{
    return text != nullptr ? text : "";
}

std::string FolderName(const BackupEntry &entry)
{
    std::string path = entry.folderPath;
    path.pop_back();
    return path.substr(path.rfind('/') + 1);
}

void PrintList(const BackupList &list)
{
    for (const BackupEntry *entry = list.head; entry != nullptr; entry = entry->next)
        std::printf("%s\t%s\t%s\t%s\t%zu\n", FolderName(*entry).c_str(), Text(entry->deviceName),
                    Text(entry->lastBackupDate), Text(entry->serialNumber),
                    entry->manifest->Records().size());
}

bool PrintFiles(const BackupList &list, const std::string &backup)
{
    for (const BackupEntry *entry = list.head; entry != nullptr; entry = entry->next) {
        if (FolderName(*entry) != backup)
            continue;
        for (const auto &record : entry->manifest->Records()) {
            std::fwrite(record->domain.data(), 1, record->domain.size(), stdout);
            std::putchar('\t');
            std::fwrite(record->path.data(), 1, record->path.size(), stdout);
            std::printf("\t%u\t%s\n", record->size, record->storedName.c_str());
        }
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    Arguments args;
    if (!ParseArguments(argc, argv, args)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    BackupList list(args.root);
    if (args.command == "list") {
        PrintList(list);
        return 0;
    }
    if (!PrintFiles(list, args.operands[0])) {
        std::fprintf(stderr, "backupreader-cli: no backup named \"%s\" in %s\n",
                     args.operands[0].c_str(), args.root.c_str());
        return 1;
    }
    return 0;
}
