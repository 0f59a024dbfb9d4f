/*
 * Turns the rows of three known databases into memos appended to the caller's vector. For each
 * store the database is opened, the table is picked by which one has columns, and the audio is
 * looked up in the store's own domain and folder. A memo without audio is kept, with path and size
 * at their defaults.
 */
#include "kind/recording/schema_cloud_recordings.h"

#include <string>

#include "catalogue/catalogue.h"
#include "kind/device_database.h"
#include "kind/recording/recording.h"
#include "util/utils.h"

namespace br {
namespace {

struct Store {
    const char *domain;
    const char *folder; // of the database and the audio
    const char *database;
};

const Store kStores[] = {
    {"MediaDomain", "Media/Recordings/", "CloudRecordings.db"},
    {"AppDomainGroup-group.com.apple.VoiceMemos.shared", "Recordings/", "CloudRecordings.db"},
    {"AppDomainGroup-group.com.apple.VoiceMemos.shared", "Recordings/", "Recordings.db"},
};

// The title columns, most telling first: the sort label is what the app shows.
const char *const kTitles[] = {"ZCUSTOMLABELFORSORTING", "ZCUSTOMLABEL"};

// The part after the last "/": ZPATH holds a file name or a device path.
std::string FileName(const std::string &path)
{
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text is returned.
    return path.substr(path.rfind('/') + 1);
}

void ReadStore(const Catalogue &catalogue, const Store &store, std::vector<VoiceMemos *> &memos)
{
    DeviceDatabase db(catalogue, store.domain, std::string(store.folder) + store.database);
    // An empty column list stands for a missing table.
    const char *table = !db.Columns("ZCLOUDRECORDING").empty() ? "ZCLOUDRECORDING" : "ZRECORDING";
    db.Select(table, {"ZDATE", "ZDURATION", "ZPATH", kTitles[0], kTitles[1]}, "order by Z_PK",
              [&](const DeviceDatabase::Row &row) {
                  VoiceMemos *memo = VEL_NEW(new VoiceMemos);
                  // Appended before it is filled, so the early returns below still leave the memo
                  // in the result.
                  memos.push_back(memo);
                  memo->date = FormatMacTime(static_cast<std::int64_t>(row.Real("ZDATE")));
                  const double seconds = row.Real("ZDURATION");
                  // Converting a double outside the target's range is undefined; the test also
                  // turns NaN into 0. 12.9 seconds becomes 12.
                  memo->duration =
                      FormatDuration(seconds > 0 && seconds < 4294967295.0 ? static_cast<std::uint32_t>(seconds) : 0);
                  memo->fileName = FileName(row.Text("ZPATH"));
                  for (const char *title : kTitles)
                      if (memo->name.empty())
                          memo->name = row.Text(title);
                  if (memo->name.empty())
                      memo->name = memo->fileName;
                  // With no file name the lookup would ask for the bare folder.
                  if (memo->fileName.empty())
                      return;
                  const std::size_t audio = catalogue.Find(store.domain, store.folder + memo->fileName);
                  if (audio == Catalogue::npos)
                      return;
                  memo->path = catalogue.PlannedPath(audio);
                  memo->size = catalogue.FileSize(audio);
              });
}

} // namespace

void ReadCloudRecordings(const Catalogue &catalogue, std::vector<VoiceMemos *> &memos)
{
    for (const Store &store : kStores)
        ReadStore(catalogue, store, memos);
}

} // namespace br
