/*
 * Finds a text in the items of a backup by folding both sides the same way and looking for one
 * inside the other. PrintSearch folds the needle once, then scans the kinds of the table one after
 * another; the stream hands over items and the messages of conversations separately, and both end
 * in Search, which writes a JSON line per matching field.
 */
#include "cli/search.h"

#include <cstdio>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "ib/backup_list.h"
#include "kind/kind_table.h"
#include "result/json_sink.h"
#include "timeline/item_stream.h"
#include "timeline/timeline_events.h"

namespace {

struct Match {
    const char *category;
    std::string id;
};

// Writes the text as the backup has it, not its folded form. An item that matches in two fields
// gives two lines with the same id.
void PutMatch(br::JsonSink &lines, const Match &match, const std::string &field, const std::string &text)
{
    lines.BeginDict();
    lines.Text("category", match.category);
    lines.Text("id", match.id);
    lines.Text("field", field);
    lines.Text("text", text);
    lines.End();
    lines.EndLine();
}

// Each text of fields that holds needle, under the scan's own key (the last
// of the keys it is nested in); a path names a file, not what the item says.
void Search(br::JsonSink &lines, const br::ItemFields &fields, const std::string &needle, const Match &match)
{
    for (const br::ItemFields::Value &value : fields) {
        // A key without a dot is kept whole: rfind gives npos, and npos + 1 wraps to 0.
        const std::string field = value.key.substr(value.key.rfind('.') + 1);
        if (value.isText && !value.text.empty() && field != "path" && field != "query_path" &&
            SearchFolded(value.text).find(needle) != std::string::npos)
            PutMatch(lines, match, field, value.text);
    }
}

} // namespace

std::string SearchFolded(std::string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *decompose = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status))
        return std::string(text);
    // Decomposing splits "É" into "E" and a combining accent, which the loop below can then drop
    // as a mark of its own; "CAFÉ" becomes "CAFE" and, folded, "cafe".
    const icu::UnicodeString whole = decompose->normalize(
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))), status);
    icu::UnicodeString plain;
    for (int32_t i = 0; i < whole.length();) {
        const UChar32 c = whole.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK)
            plain.append(c);
        // A character outside the basic plane takes two UTF-16 units, so the step is its length,
        // not 1.
        i += U16_LENGTH(c);
    }
    std::string folded;
    plain.foldCase().toUTF8String(folded);
    return folded;
}

void PrintSearch(BackupEntry &entry, const std::string &text)
{
    const std::string needle = SearchFolded(text);
    br::JsonSink lines(stdout);
    for (const br::KindInfo &kind : br::kKinds) {
        br::ItemStream items(
            [&](const br::ItemFields &item, std::size_t place) {
                Search(lines, item, needle, {kind.name, br::ItemId(kind.code, place)});
            },
            [&](const br::ItemFields &, std::size_t place, const br::ItemFields &message) {
                // A message's id is built from its conversation's place and the message itself;
                // the conversation's own fields are not searched again here.
                Search(lines, message, needle, {kind.name, br::MessageId(kind.code, place, message)});
            });
        br::ScanKindTo(&entry, kind.code, items);
    }
}
