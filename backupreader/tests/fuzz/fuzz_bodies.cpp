#include "fuzz/fuzz_bodies.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

#include "support/plist_json.h"
#include "ib/backup_facts.h"
#include "kind/safari/history.h"
#include "kind/sms/typedstream.h"
#include "manifestdb/mbfile_archive.h"
#include "mbdb/mbdb.h"
#include "util/utils.h"

namespace fuzz {
namespace {

// One private folder per process, for inputs read as files; removed when
// the process ends.
class Scratch {
public:
    Scratch()
    {
        char pattern[] = "/tmp/brfuzz.XXXXXX";
        path = std::string(mkdtemp(pattern)) + "/";
    }
    ~Scratch() { std::filesystem::remove_all(path); }
    std::string path;
};

const std::string &Folder()
{
    static const Scratch scratch;
    return scratch.path;
}

void Write(const std::string &name, const std::uint8_t *data, std::size_t size)
{
    std::FILE *out = std::fopen((Folder() + name).c_str(), "wb");
    std::fwrite(data, 1, size, out);
    std::fclose(out);
}

void Check(bool promise)
{
    if (!promise)
        __builtin_trap();
}

using Tree = std::unique_ptr<void, void (*)(plist_t)>;

} // namespace

void ReadCatalogue(const std::uint8_t *data, std::size_t size)
{
    Write("Manifest.mbdb", data, size);
    br::Mbdb mbdb;
    mbdb.Parse(Folder());
    for (const auto &record : mbdb.Records())
        Check(record.storedName.size() == 40);
}

void DecodeArchive(const std::uint8_t *data, std::size_t size)
{
    br::MBFileFacts facts;
    if (br::DecodeMBFile(data, size, facts))
        Check(facts.encryptionKey.size() <= size);
}

void ReadPlists(const std::uint8_t *data, std::size_t size)
{
    for (const char *name : {"Info.plist", "Manifest.plist", "Status.plist", "History.plist"})
        Write(name, data, size);
    BackupEntry entry{};
    br::ReadBackupFacts(entry, Folder());
    for (char *fact : {entry.deviceName, entry.lastBackupDate, entry.serialNumber, entry.productVersion})
        std::free(fact);
    Tree history(plist_new_array(), plist_free);
    br::ReadHistoryPlist(Folder() + "History.plist", history.get());
    Check(IsValidUtf8(PlistToJson(history.get())));
}

void DecodeTypedstream(const std::uint8_t *data, std::size_t size)
{
    const std::string text = br::AttributedBodyText(std::string_view(reinterpret_cast<const char *>(data), size));
    Check(text.size() <= size);
}

} // namespace fuzz
