/*
** backupreader-cli: the backup reader from the command line, for scripts,
** tests and benchmarks.  Output is tab-separated, one line per item.
*/
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/plist_json.h"
#include "ib/backup_list.h"
#include "ib/backup_root.h"
#include "mbdb/mbdb.h"

namespace {

const char kUsage[] =
    "usage: backupreader-cli list [--root DIR] | files [--root DIR] BACKUP |\n"
    "       scan [--root DIR] BACKUP KIND\n"
    "KIND: 0-9 or calls, contacts, messages, notes, safari, calendar, reminders,\n"
    "      voicememos, cameraroll, photos\n";

const char *const kKindNames[] = {"calls",     "contacts",  "messages",   "notes",
                                  "safari",    "calendar",  "reminders",  "voicememos",
                                  "cameraroll", "photos"};

// The code of a KIND argument, or -1.
int KindCode(const std::string &text)
{
    for (int code = 0; code < 10; ++code)
        if (text == kKindNames[code] || text == std::to_string(code))
            return code;
    return -1;
}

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
    if (args.command == "scan")
        return args.operands.size() == 2 && KindCode(args.operands[1]) >= 0;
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

BackupEntry *FindBackup(const BackupList &list, const std::string &backup)
{
    for (BackupEntry *entry = list.head; entry != nullptr; entry = entry->next)
        if (FolderName(*entry) == backup)
            return entry;
    return nullptr;
}

void PrintFiles(const BackupEntry &entry)
{
    for (const auto &record : entry.manifest->Records()) {
        std::fwrite(record->domain.data(), 1, record->domain.size(), stdout);
        std::putchar('\t');
        std::fwrite(record->path.data(), 1, record->path.size(), stdout);
        std::printf("\t%u\t%s\n", record->size, record->storedName.c_str());
    }
}

void PrintScan(BackupEntry &entry, int kind)
{
    plist_t result = br::ScanKind(&entry, kind);
    std::puts(PlistToJson(result).c_str());
    plist_free(result);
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
    BackupEntry *entry = FindBackup(list, args.operands[0]);
    if (entry == nullptr) {
        std::fprintf(stderr, "backupreader-cli: no backup named \"%s\" in %s\n",
                     args.operands[0].c_str(), args.root.c_str());
        return 1;
    }
    if (args.command == "files")
        PrintFiles(*entry);
    else
        PrintScan(*entry, KindCode(args.operands[1]));
    return 0;
}
