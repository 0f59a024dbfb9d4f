#include "kind/voicemail/voicemail_files.h"

#include <cstdio>
#include <memory>

#include "catalogue/catalogue.h"
#include "plist/plist_file.h"
#include "util/utils.h"

namespace br {
namespace {

const char kDomain[] = "HomeDomain";
const char kFolder[] = "Library/Voicemail/";
// A transcript is a few sentences; a larger file is no transcript.
const std::uint64_t kMostTranscriptBytes = 1 << 20;

std::string Confidence(plist_t node)
{
    double value = 0;
    if (node == nullptr || plist_get_node_type(node) != PLIST_REAL)
        return std::string();
    plist_get_real_val(node, &value);
    if (!(value >= 0 && value <= 1))
        return std::string();
    char text[8];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

Transcript FromTree(plist_t root)
{
    if (root == nullptr || plist_get_node_type(root) != PLIST_DICT)
        return {};
    return {DictText(root, "transcriptionString"), Confidence(plist_dict_get_item(root, "confidence"))};
}

} // namespace

Transcript ReadTranscript(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    PlistTree root(ParsePlist(bytes.data(), bytes.size()), plist_free);
    return root ? FromTree(root.get()) : Transcript{ToValidUtf8(bytes), std::string()};
}

VoicemailFiles::VoicemailFiles(const Catalogue &catalogue)
    : catalogue(catalogue), files(catalogue.FilesUnder(kDomain, kFolder))
{
}

std::size_t VoicemailFiles::Record(std::int64_t row, const char *extension) const
{
    const auto found = files.find(std::string(kFolder) + std::to_string(row) + extension);
    return found == files.end() ? Catalogue::npos : found->second;
}

std::string VoicemailFiles::RecordingPath(std::int64_t row) const
{
    const std::size_t record = Record(row, ".amr");
    return record == Catalogue::npos ? std::string() : catalogue.PlannedPath(record);
}

std::uint64_t VoicemailFiles::RecordingSize(std::int64_t row) const
{
    const std::size_t record = Record(row, ".amr");
    return record == Catalogue::npos ? 0 : catalogue.FileSize(record);
}

Transcript VoicemailFiles::TranscriptOf(std::int64_t row) const
{
    const std::size_t record = Record(row, ".transcript");
    if (record == Catalogue::npos)
        return {};
    return FromTree(PlistTree(ReadPlistFile(catalogue.StoredPath(record), kMostTranscriptBytes), plist_free).get());
}

} // namespace br
