/*
** backupreader-cli: the backup reader from the command line, for scripts,
** tests and benchmarks.  Output is tab-separated, one line per item.
*/
#include <algorithm>
#include <charconv>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/signal_cleanup.h"
#include "cli/csv_scan.h"
#include "cli/decrypt.h"
#include "cli/diff.h"
#include "cli/existing_paths.h"
#include "cli/exit_codes.h"
#include "cli/extract.h"
#include "cli/password.h"
#include "cli/search.h"
#include "cli/timeline.h"
#include "ib/backup_list.h"
#include "kind/whatsapp/whatsapp.h"
#include "ib/backup_root.h"
#include "ib/unlock.h"
#include "catalogue/catalogue.h"
#include "catalogue/open_catalogue.h"
#include "kind/kind_table.h"
#include "kind/private_copy.h"
#include "result/json_sink.h"
#include "util/regular_file.h"

namespace {

// Each command with what follows its name.
const struct {
    // Compared with the first argument. The table feeds Usage alone: ParseArguments has its own
    // checks of options and operands, so a command changed here must be changed there too.
    const char *name;
    const char *arguments;
} kCommands[] = {{"list", "[--root DIR]"},
                 {"files", "[--root DIR] [--password-stdin] BACKUP"},
                 {"scan", "[--root DIR] [--password-stdin] [--deleted none|recent|all] [--format json|csv] "
                          "BACKUP KIND"},
                 {"timeline", "[--root DIR] [--password-stdin] [--deleted none|recent|all] [--from DATE] "
                              "[--to DATE] [--kind KIND,...] [--format jsonl|csv] BACKUP"},
                 {"search", "[--root DIR] [--password-stdin] [--deleted none|recent|all] BACKUP TEXT"},
                 {"diff", "[--root DIR] [--password-stdin] [--deleted none|recent|all] [--any-device] OLDER NEWER "
                          "[KIND ...]"},
                 {"unlock", "[--root DIR] [--password-stdin] BACKUP"},
                 {"extract", "[--root DIR] [--password-stdin] BACKUP OUT [DOMAIN[/PATH-PREFIX] ...]"},
                 {"decrypt", "[--root DIR] [--password-stdin] BACKUP OUT"}};

const char kOperands[] =
    "--root DIR: the folder that holds the backups, one folder each; by default\n"
    "      $XDG_CONFIG_HOME (or ~/.config)/Apple Computer/MobileSync/Backup/\n"
    "BACKUP: a folder name under the root, or the path of a backup folder (a name\n"
    "      with a / in it, or a folder that exists here)\n"
    "The password of an encrypted backup comes from BACKUPREADER_PASSWORD, a\n"
    "prompt, or with --password-stdin one line of standard input.\n"
    "OUT: a new or empty folder outside the backup; extract writes the files to\n"
    "OUT/DOMAIN/PATH, all of them or those under the prefixes given; decrypt\n"
    "writes a plain copy of the backup that any tool reads\n"
    "KIND: 0-11 or calls, contacts, messages, notes, safari, calendar, reminders,\n"
    "      voicememos, cameraroll, photos, whatsapp, voicemail; all for one object\n"
    "      of every category\n"
    "--deleted recent (the default) gives what the phone keeps in Recently Deleted,\n"
    "marked \"deleted\": \"recently\"; all adds the rows deleted from the databases\n"
    "that their files still hold, marked \"deleted\": \"recovered\"; none leaves both out.\n"
    "--format csv gives a text category (0-6, 10, 11) as the program's CSV export does.\n"
    "timeline: every dated item as events in time order, as JSON Lines in\n"
    "Timesketch's import form (or --format csv); DATE is YYYY-MM-DD (the whole day)\n"
    "or YYYY-MM-DDThh:mm:ss in the zone TZ names, both ends included.\n"
    "search: each text of every item that holds TEXT, case and accents aside, as\n"
    "JSON Lines of category, id, field and text.\n"
    "diff: two backups of one device compared by category (all, or the KINDs\n"
    "named): {\"only_older\", \"only_newer\", \"changed\", \"unchanged\"} each; with\n"
    "--password-stdin one line per encrypted backup, the older's first.\n";

// The usage of command, or of every command when it is none of them.
std::string Usage(const std::string &command)
{
    // An unknown command, such as "--help" standing in its place, makes the loop below print every
    // line. The first begins with "usage: ", the others with seven spaces, so that they line up.
    const bool known =
        std::any_of(std::begin(kCommands), std::end(kCommands), [&](const auto &c) { return command == c.name; });
    std::string usage;
    for (const auto &c : kCommands)
        if (!known || command == c.name)
            usage.append(usage.empty() ? "usage: " : "       ")
                .append("backupreader-cli ")
                .append(c.name)
                .append(" ")
                .append(c.arguments)
                .append("\n");
    return usage.append("       backupreader-cli [COMMAND] --help | --version\n").append(kOperands);
}

struct Arguments {
    bool help = false, version = false;
    std::string command;
    std::string root;
    bool passwordStdin = false;
    std::int32_t deleted = BR_DELETED_RECENTLY;
    bool csv = false;
    bool anyDevice = false;
    TimelineRange range;
    std::vector<KindSelector> kinds; // of the timeline; empty for all
    std::vector<std::string> operands;
};

// The KIND of scan that asks for every category.
const char kAllKinds[] = "all";

// A password longer than this is no one's.
const std::size_t kMostPasswordBytes = 4096;

// What the operands of args.command lack or have too many of; "" when right.
std::string CheckOperands(const Arguments &args)
{
    const std::string &command = args.command;
    const std::size_t count = args.operands.size();
    if (command == "list")
        return count == 0 ? "" : "list: takes no BACKUP (\"" + args.operands[0] + "\")";
    if (command == "files" || command == "unlock" || command == "timeline")
        return count == 0 ? command + ": BACKUP is missing" : count > 1 ? command + ": one BACKUP only" : "";
    if (command == "diff") {
        if (count < 2)
            return count == 0 ? "diff: OLDER and NEWER are missing" : "diff: NEWER is missing";
        for (std::size_t i = 2; i < count; ++i)
            if (br::FindKind(args.operands[i]) == nullptr)
                return "diff: no category named \"" + args.operands[i] + "\"";
        return "";
    }
    if (command == "search") {
        if (count < 2 || args.operands[1].empty())
            return count == 0 ? "search: BACKUP and TEXT are missing" : "search: TEXT is missing";
        return count > 2 ? "search: one BACKUP and one TEXT only" : "";
    }
    if (command == "extract" || command == "decrypt") {
        if (count < 2 || args.operands[1].empty())
            return command + (count == 0 ? ": BACKUP and OUT are missing" : ": OUT is missing");
        return command == "decrypt" && count > 2 ? "decrypt: BACKUP and OUT only" : "";
    }
    if (count < 2)
        return count == 0 ? "scan: BACKUP and KIND are missing" : "scan: KIND is missing";
    if (count > 2)
        return "scan: one BACKUP and one KIND only";
    const br::KindInfo *kind = br::FindKind(args.operands[1]);
    if (kind == nullptr && args.operands[1] == kAllKinds)
        return args.csv ? "--format csv: one text category (0-6), not all" : "";
    if (kind == nullptr)
        return "scan: no category named \"" + args.operands[1] + "\"";
    if (args.csv && !HasCsv(kind->code))
        return std::string("--format csv: ") + kind->name + " has no CSV; text categories are 0-6";
    return "";
}

// The value of the option at argv[i], taken; null when it is missing.
const char *OptionValue(int argc, char **argv, int &i)
{
    return ++i < argc ? argv[i] : nullptr;
}

// Reads the arguments into args; "" when they are right, else what is wrong.
std::string ParseArguments(int argc, char **argv, Arguments &args)
{
    if (argc < 2)
        return "a COMMAND is missing";
    args.command = argv[1];
    for (int i = 1; i < argc; ++i) {
        args.help = args.help || std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0;
        args.version = args.version || std::strcmp(argv[i], "--version") == 0;
    }
    if (args.help || args.version)
        return "";
    if (std::none_of(std::begin(kCommands), std::end(kCommands), [&](const auto &c) { return args.command == c.name; }))
        return "no command named \"" + args.command + "\"";
    const bool scan = args.command == "scan", timeline = args.command == "timeline";
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--root") {
            const char *root = OptionValue(argc, argv, i);
            if (root == nullptr || *root == '\0')
                return "--root: DIR is missing";
            args.root = root;
            if (args.root.back() != '/')
                args.root += '/';
        } else if (option == "--password-stdin" && args.command != "list") {
            args.passwordStdin = true;
        } else if ((option == "--from" || option == "--to") && timeline) {
            const char *value = OptionValue(argc, argv, i);
            if (value == nullptr ||
                !ParseMoment(value, option == "--to", option == "--from" ? args.range.first : args.range.last))
                return option + ": YYYY-MM-DD or YYYY-MM-DDThh:mm:ss";
        } else if (option == "--kind" && timeline) {
            const char *value = OptionValue(argc, argv, i);
            std::string names = value != nullptr ? value : "";
            for (std::size_t start = 0; value != nullptr && start <= names.size();) {
                const std::size_t comma = std::min(names.find(',', start), names.size());
                const br::KindInfo *kind = br::FindKind(names.substr(start, comma - start));
                if (kind == nullptr)
                    return "--kind: no category named \"" + names.substr(start, comma - start) + "\"";
                args.kinds.push_back(kind->code);
                start = comma + 1;
            }
            if (args.kinds.empty())
                return "--kind: KIND,... is missing";
        } else if (option == "--any-device" && args.command == "diff") {
            args.anyDevice = true;
        } else if (option == "--deleted" && (scan || timeline || args.command == "search" || args.command == "diff")) {
            const char *const names[] = {"none", "recent", "all"}; // by BR_DELETED_ value
            const char *value = OptionValue(argc, argv, i);
            args.deleted = -1;
            for (std::int32_t code = 0; code < 3 && value != nullptr; ++code)
                if (std::strcmp(value, names[code]) == 0)
                    args.deleted = code;
            if (args.deleted < 0)
                return "--deleted: none, recent or all";
        } else if (option == "--format" && timeline) {
            const char *value = OptionValue(argc, argv, i);
            if (value == nullptr || (std::strcmp(value, "jsonl") != 0 && std::strcmp(value, "csv") != 0))
                return "--format: jsonl or csv";
            args.csv = std::strcmp(value, "csv") == 0;
        } else if (option == "--format" && scan) {
            const char *value = OptionValue(argc, argv, i);
            if (value == nullptr || (std::strcmp(value, "json") != 0 && std::strcmp(value, "csv") != 0))
                return "--format: json or csv";
            args.csv = std::strcmp(value, "csv") == 0;
        } else if (option.size() > 1 && option[0] == '-') {
            return args.command + ": no option " + option;
        } else {
            args.operands.push_back(option);
        }
    }
    if (args.root.empty())
        args.root = br::BackupRoot();
    return CheckOperands(args);
}

// Owns a list for the length of the command.
struct BackupList {
    explicit BackupList(BackupEntry *head) : head(head) {}
    ~BackupList() { br::FreeBackupList(head); }
    // A copy would free the same list a second time.
    BackupList(const BackupList &) = delete;
    BackupList &operator=(const BackupList &) = delete;
    BackupEntry *head;
};

// A column of a tab-separated row: tab, newline, carriage return and
// backslash escaped, so that any name keeps its row and column.
void AppendColumn(std::string &line, std::string_view text)
{
    // Start of the text not yet written. Plain stretches are appended whole and only the escaped
    // characters singly: for a, tab, b the loop writes "a" and then a backslash and "t", sets
    // plain to 2, and the last append adds "b".
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\t' && c != '\n' && c != '\r' && c != '\\')
            continue;
        line.append(text.data() + plain, i - plain);
        line += '\\';
        line += c == '\t' ? 't' : c == '\n' ? 'n' : c == '\r' ? 'r' : '\\';
        plain = i + 1;
    }
    line.append(text.data() + plain, text.size() - plain);
}

std::string Column(std::string_view text)
{
    std::string column;
    AppendColumn(column, text);
    return column;
}

std::string Text(const char *text)
{
    // A fact that is null becomes an empty column, so the columns after it keep their places.
    return Column(text != nullptr ? text : "");
}

// The folder name as given on the command line, unescaped.
std::string FolderName(const BackupEntry &entry)
{
    // Relies on folderPath ending in "/": "/backups/abc/" loses its last character, and what
    // follows the last slash left is "abc". With no other slash rfind gives npos, and npos + 1 is
    // 0, so the whole name is kept.
    std::string path = entry.folderPath;
    path.pop_back();
    return path.substr(path.rfind('/') + 1);
}

const char *YesNo(int32_t flag)
{
    // A negative flag is neither yes nor no and leaves the column empty.
    return flag > 0 ? "yes" : flag == 0 ? "no" : "";
}

// Says on stderr what could not be read of an entry's catalogue.
void ReportProblems(const BackupEntry &entry, std::size_t skipped)
{
    // Escaped as in the output rows, so that a newline in a folder name cannot split the message.
    const std::string name = Column(FolderName(entry));
    if (entry.catalogueProblem != nullptr)
        std::fprintf(stderr, "backupreader-cli: %s: %s\n", name.c_str(), entry.catalogueProblem);
    if (skipped != 0)
        std::fprintf(stderr, "backupreader-cli: %s: %zu catalogue rows skipped (unreadable)\n", name.c_str(),
                     skipped);
}

bool StartsWith(const char *text, std::string_view start)
{
    return text != nullptr && std::string_view(text).substr(0, start.size()) == start;
}

// The backup BACKUP names, with only its own facts read: the folder at that
// path when it holds a "/" or names a folder here, else the folder of that
// name under the root.  Null, with why, when it is not one.
BackupEntry *FindBackup(const Arguments &args, std::string &why)
{
    const std::string &backup = args.operands[0];
    struct stat status;
    if (backup.find('/') == std::string::npos && (stat(backup.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))) {
        BackupEntry *named = br::ListBackupNamed(args.root, backup);
        const std::string rootProblem = WhyNotAFolder(args.root);
        why = named != nullptr ? br::BackupFolderProblem(named->folderPath)
              : rootProblem.empty() ? "no backup named \"" + backup + "\" in " + args.root
                                    : "no backup named \"" + backup + "\": " + args.root + ": " + rootProblem;
        // A folder of the root is listed whatever it holds; one it may not read is not.
        if (named != nullptr && !StartsWith(why.c_str(), "permission denied"))
            why.clear();
        if (why.empty())
            return named;
        br::FreeBackupList(named);
        return nullptr;
    }
    const std::string folder = backup.back() == '/' ? backup : backup + '/';
    why = br::BackupFolderProblem(folder);
    if (!why.empty()) {
        why = backup + ": " + why;
        return nullptr;
    }
    return br::ListBackupsInFolder(folder.c_str());
}

// One line per backup; one this user may not read is named on stderr instead.
void PrintList(const BackupList &list)
{
    for (BackupEntry *entry = list.head; entry != nullptr; entry = entry->next) {
        const std::string folder = br::ResolvedFolder(entry->folderPath);
        const std::string unreadable = br::BackupFolderProblem(folder);
        if (StartsWith(unreadable.c_str(), "permission denied")) {
            std::fprintf(stderr, "backupreader-cli: %s: %s\n", Column(FolderName(*entry)).c_str(),
                         unreadable.c_str());
            continue;
        }
        // Counted, not read: a list holds no records.  An encrypted
        // catalogue tells its count only once unlocked.
        std::string problem;
        const std::optional<std::size_t> count = br::CountCatalogue(folder, entry->isEncrypted != 0, problem);
        if (entry->catalogueProblem == nullptr || StartsWith(entry->catalogueProblem, "encrypted:"))
            br::SetCatalogueProblem(*entry, problem);
        std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", Column(FolderName(*entry)).c_str(),
                    Text(entry->deviceName).c_str(), Text(entry->lastBackupDate).c_str(),
                    Text(entry->serialNumber).c_str(), count ? std::to_string(*count).c_str() : "",
                    Text(entry->productVersion).c_str(), YesNo(entry->isEncrypted), YesNo(entry->isComplete));
        ReportProblems(*entry, 0);
    }
}

void PrintFiles(BackupEntry &entry)
{
    const br::Catalogue &catalogue = br::EntryCatalogue(entry);
    // One buffer serves all the rows: a row is built whole and written with a single call, which
    // counts for a catalogue of many files.
    std::string line;
    for (std::size_t i = 0, count = catalogue.Count(); i < count; ++i) {
        const br::CatalogueFile file = catalogue.File(i);
        line.clear();
        AppendColumn(line, file.domain);
        line += '\t';
        AppendColumn(line, file.path);
        line += '\t';
        if (file.sizeKnown) {
            // A 64-bit number has at most 20 digits, so to_chars always has room and its ptr is
            // the end of the digits.
            char digits[24];
            line.append(digits, std::to_chars(digits, digits + sizeof digits, file.size).ptr);
        } else {
            // Tells an unknown size from a file of 0 bytes.
            line += '-';
        }
        line.append(1, '\t').append(file.storedName).append(1, '\n');
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    ReportProblems(entry, catalogue.Skipped());
}

// One category as JSON, or with all every category as one object keyed by
// their names (null for a category that gives null).
void PrintScan(BackupEntry &entry, const std::string &which)
{
    const br::Catalogue &catalogue = br::EntryCatalogue(entry);
    ReportProblems(entry, catalogue.Skipped());
    br::JsonSink json(stdout);
    ExistingPathsSink existing(json);
    br::ResultSink &sink = entry.isEncrypted != 0 ? static_cast<br::ResultSink &>(existing) : json;
    if (which != kAllKinds) {
        br::ScanKindTo(&entry, br::FindKind(which)->code, sink);
    } else {
        json.BeginDict();
        for (const br::KindInfo &kind : br::kKinds) {
            json.Key(kind.name);
            if (!br::ScanKindTo(&entry, kind.code, sink))
                json.Null();
        }
        json.End();
    }
    json.Finish();
    for (const std::string &warning : catalogue.Warnings())
        std::fprintf(stderr, "backupreader-cli: %s\n", warning.c_str());
    if ((which == kAllKinds || br::FindKind(which)->code == KIND_WHATSAPP) && br::WhatsAppChatsElsewhere(catalogue))
        std::fputs("backupreader-cli: WhatsApp is in the backup without its chats: they are in WhatsApp's own "
                   "encrypted backup\n",
                   stderr);
}

void PrintCsv(BackupEntry &entry, KindSelector kind)
{
    // Told before the scan, while the warnings wait until after it, when files that could not be
    // decrypted have been named.
    ReportProblems(entry, br::EntryCatalogue(entry).Skipped());
    const std::string csv = CsvScan(entry, kind);
    std::fwrite(csv.data(), 1, csv.size(), stdout);
    for (const std::string &warning : br::EntryCatalogue(entry).Warnings())
        std::fprintf(stderr, "backupreader-cli: %s\n", warning.c_str());
}

int RunTimeline(BackupEntry &entry, const Arguments &args)
{
    ReportProblems(entry, br::EntryCatalogue(entry).Skipped());
    entry.deletedItems = args.deleted;
    std::vector<KindSelector> kinds = args.kinds;
    if (kinds.empty())
        for (const br::KindInfo &kind : br::kKinds)
            kinds.push_back(kind.code);
    if (!PrintTimeline(entry, kinds, args.range, args.csv)) {
        std::fputs("backupreader-cli: timeline: the temporary files that sort the events cannot be written or read "
                   "(/tmp)\n",
                   stderr);
        return kCannotWrite;
    }
    for (const std::string &warning : br::EntryCatalogue(entry).Warnings())
        std::fprintf(stderr, "backupreader-cli: %s\n", warning.c_str());
    return 0;
}

// Opens a locked entry; 0, or the exit code of the failure, said on stderr.
int Unlock(BackupEntry &entry, bool passwordStdin)
{
    // A plain backup and one already opened pass without a password being asked for.
    if (entry.isLocked == 0)
        return 0;
    // No core dump of a process that holds the password or the keys.
    prctl(PR_SET_DUMPABLE, 0);
    int32_t result = UNLOCK_WRONG_PASSWORD;
    {
        // Lives only in this block, so the password is gone before the result is looked at or any
        // later work starts.
        br::SecretPage password(kMostPasswordBytes);
        // No password at all gives the exit code of a wrong one; only the message differs.
        if (!ReadPassword(passwordStdin, password)) {
            std::fputs("backupreader-cli: the backup is encrypted: give its password in BACKUPREADER_PASSWORD or "
                       "with --password-stdin\n",
                       stderr);
            return kWrongPassword;
        }
        result = br::UnlockBackup(&entry, reinterpret_cast<const char *>(password.Data()), nullptr, nullptr);
    }
    if (result == UNLOCK_WRONG_PASSWORD) {
        std::fputs("backupreader-cli: wrong password\n", stderr);
        return kWrongPassword;
    }
    // Other failures are explained by the entry's catalogueProblem, which Text turns into an empty
    // string if it is null.
    if (result != UNLOCK_OK) {
        std::fprintf(stderr, "backupreader-cli: %s\n", Text(entry.catalogueProblem).c_str());
        return kCannotUnlock;
    }
    return 0;
}

// The backup named name (as BACKUP names one), unlocked; null with the exit code said on stderr.
BackupEntry *OpenBackup(const Arguments &args, const std::string &name, int &failed)
{
    Arguments one = args;
    one.operands = {name};
    std::string why;
    BackupEntry *entry = FindBackup(one, why);
    if (entry == nullptr) {
        std::fprintf(stderr, "backupreader-cli: %s\n", why.c_str());
        failed = kUnknownBackup;
        return nullptr;
    }
    if ((failed = Unlock(*entry, args.passwordStdin)) != 0) {
        br::FreeBackupList(entry);
        return nullptr;
    }
    entry->deletedItems = args.deleted;
    return entry;
}

int RunDiff(const Arguments &args)
{
    int failed = 0;
    BackupList older(OpenBackup(args, args.operands[0], failed));
    if (older.head == nullptr)
        return failed;
    BackupList newer(OpenBackup(args, args.operands[1], failed));
    if (newer.head == nullptr)
        return failed;
    bool bySerial = false;
    const std::string other = SameDevice(*older.head, *newer.head, bySerial);
    if (!other.empty() && !args.anyDevice) {
        std::fprintf(stderr, "backupreader-cli: %s (--any-device compares them all the same)\n", other.c_str());
        return kUsage;
    }
    if (bySerial)
        std::fputs("backupreader-cli: the two backups have other UDIDs but the same serial number: compared as one "
                   "device\n",
                   stderr);
    std::vector<KindSelector> kinds;
    for (std::size_t i = 2; i < args.operands.size(); ++i)
        kinds.push_back(br::FindKind(args.operands[i])->code);
    if (kinds.empty())
        for (const br::KindInfo &kind : br::kKinds)
            kinds.push_back(kind.code);
    PrintDiff(*older.head, *newer.head, kinds);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Decrypted copies go with the process, however it is ended; those of
    // ended processes go now.
    CleanUpOnSignals(br::RemovePrivateFolders);
    br::RemovePrivateFolders();
    Arguments args;
    const std::string wrong = ParseArguments(argc, argv, args);
    if (!wrong.empty()) {
        std::fprintf(stderr, "backupreader-cli: %s\n%s", wrong.c_str(), Usage(args.command).c_str());
        return kUsage;
    }
    if (args.version) {
        std::puts("backupreader-cli " BACKUPREADER_VERSION);
        return 0;
    }
    if (args.help) {
        std::fputs(Usage(args.command).c_str(), stdout);
        return 0;
    }
    if (args.command == "list") {
        const std::string problem = WhyNotAFolder(args.root);
        if (!problem.empty()) {
            std::fprintf(stderr, "backupreader-cli: %s: %s\n", args.root.c_str(), problem.c_str());
            return kUnknownBackup;
        }
        PrintList(BackupList(br::ListBackupsIn(args.root)));
        return 0;
    }
    if (args.command == "diff")
        return RunDiff(args);
    std::string why;
    BackupList found(FindBackup(args, why));
    BackupEntry *entry = found.head;
    if (entry == nullptr) {
        std::fprintf(stderr, "backupreader-cli: %s\n", why.c_str());
        return kUnknownBackup;
    }
    // Said before any password is asked for: no password would help.
    if (StartsWith(entry->catalogueProblem, "unsupported")) {
        std::fprintf(stderr, "backupreader-cli: %s\n", entry->catalogueProblem);
        return kCannotUnlock;
    }
    // An old-format catalogue is kept clear: listing its files needs no password.
    const bool clearCatalogue = args.command == "files" && br::EntryCatalogue(*entry).Count() > 0;
    if (!clearCatalogue)
        if (int failed = Unlock(*entry, args.passwordStdin))
            return failed;
    if (args.command == "unlock")
        std::puts("ok");
    else if (args.command == "files")
        PrintFiles(*entry);
    else if (args.command == "extract")
        return ExtractFiles(br::EntryCatalogue(*entry), args.operands[1],
                            std::vector<std::string>(args.operands.begin() + 2, args.operands.end()));
    else if (args.command == "decrypt")
        return DecryptBackup(br::EntryCatalogue(*entry), args.operands[1]);
    else if (args.command == "timeline")
        return RunTimeline(*entry, args);
    else if (args.command == "search") {
        entry->deletedItems = args.deleted;
        PrintSearch(*entry, args.operands[1]);
    }
    else {
        entry->deletedItems = args.deleted;
        if (args.csv)
            PrintCsv(*entry, br::FindKind(args.operands[1])->code);
        else
            PrintScan(*entry, args.operands[1]);
    }
    return 0;
}
