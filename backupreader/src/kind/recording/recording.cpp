/*
** Reads Media/Recordings/Recordings.db.  The catalogue is walked until as many
** matches were made as there are memos.  A memo without a file name matches
** nothing: an empty name is contained in every path and would otherwise
** point the memo at an unrelated file.
*/
#include "kind/recording/recording.h"

#include "kind/device_database.h"
#include "kind/recording/schema_cloud_recordings.h"
#include "kind/substring_index.h"
#include "catalogue/catalogue.h"
#include "util/utils.h"

namespace br {
namespace {

const char kDomain[] = "MediaDomain";
const char kRelativePath[] = "Media/Recordings/Recordings.db";
const char kQuery[] = "select ZDATE,ZDURATION,ZPATH from ZRECORDING";

// The part after the last "/", when there is one with something after it.
std::string FileName(const char *devicePath)
{
    std::string path = MakeString(devicePath);
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 == path.size())
        return std::string();
    return path.substr(slash + 1);
}

} // namespace

Recording::~Recording()
{
    for (VoiceMemos *&memo : memos)
        VEL_DELETE(memo);
}

void Recording::AddMemo(char **columns)
{
    VoiceMemos *memo = VEL_NEW(new VoiceMemos);
    memo->date = FormatMacTime(static_cast<std::int32_t>(ReadInteger(columns[0])));
    memo->duration = FormatDuration(static_cast<std::uint32_t>(ReadInteger(columns[1])));
    memo->name = FileName(columns[2]);
    memo->fileName = memo->name;
    memos.push_back(memo);
}

void Recording::FindFiles()
{
    std::vector<std::string> names;
    for (const VoiceMemos *memo : memos)
        names.push_back(VelCheck(memo)->name);
    SubstringIndex index(names);
    std::size_t matches = 0;
    for (std::size_t i = 0, count = manifest->Count(); i < count && matches < memos.size(); ++i) {
        for (int id : index.AllMatches(std::string(manifest->File(i).path))) {
            VoiceMemos *memo = memos[id];
            memo->path = manifest->PlannedPath(i);
            memo->size = manifest->FileSize(i);
            ++matches;
        }
    }
}

plist_t Recording::Scan(const Catalogue *from, std::int32_t)
{
    if (memos.empty()) {
        manifest = VelCheck(from);
        {
            DeviceDatabase db(*manifest, kDomain, kRelativePath);
            db.Run(kQuery, [this](char **columns) { AddMemo(columns); });
        }
        FindFiles();
        ReadCloudRecordings(*manifest, memos);
    }
    if (memos.empty())
        return nullptr;
    plist_t result = plist_new_array();
    for (const VoiceMemos *memo : memos) {
        plist_t dict = plist_new_dict();
        DictSetString(dict, "date", VelCheck(memo)->date);
        DictSetString(dict, "duration", memo->duration);
        DictSetString(dict, "name", memo->name);
        DictSetString(dict, "file_name", memo->fileName);
        DictSetString(dict, "path", memo->path);
        plist_dict_set_item(dict, "size", plist_new_uint(memo->size));
        plist_array_append_item(result, dict);
    }
    return result;
}

} // namespace br
