#include "cli/search.h"

#include <cstdio>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "ib/backup_list.h"
#include "kind/kind_table.h"
#include "plist/plist_file.h"
#include "result/json_sink.h"
#include "timeline/item_stream.h"
#include "timeline/timeline_events.h"

namespace {

struct Match {
    const char *category;
    std::string id;
};

void PutMatch(const Match &match, const std::string &field, const std::string &text)
{
    br::JsonSink line(nullptr);
    line.BeginDict();
    line.Text("category", match.category);
    line.Text("id", match.id);
    line.Text("field", field);
    line.Text("text", text);
    line.End();
    const std::string out = line.Finish();
    std::fwrite(out.data(), 1, out.size(), stdout);
}

// Each text under node, with the key it stands under (a contact's labels are keys of their own).
void Search(plist_t node, const std::string &key, const std::string &needle, const Match &match)
{
    switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
        const std::string text = br::PlistText(node).value_or(std::string());
        if (!text.empty() && SearchFolded(text).find(needle) != std::string::npos)
            PutMatch(match, key, text);
        break;
    }
    case PLIST_ARRAY:
        for (std::uint32_t i = 0; i < plist_array_get_size(node); ++i)
            Search(plist_array_get_item(node, i), key, needle, match);
        break;
    case PLIST_DICT: {
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        for (;;) {
            char *name = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iterator, &name, &value);
            if (name == nullptr)
                break;
            // A path names a file, not what the item says.
            if (std::string(name) != "path" && std::string(name) != "query_path")
                Search(value, name, needle, match);
            std::free(name);
        }
        std::free(iterator);
        break;
    }
    default:
        break;
    }
}

} // namespace

std::string SearchFolded(std::string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *decompose = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status))
        return std::string(text);
    const icu::UnicodeString whole = decompose->normalize(
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))), status);
    icu::UnicodeString plain;
    for (int32_t i = 0; i < whole.length();) {
        const UChar32 c = whole.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK)
            plain.append(c);
        i += U16_LENGTH(c);
    }
    std::string folded;
    plain.foldCase().toUTF8String(folded);
    return folded;
}

void PrintSearch(BackupEntry &entry, const std::string &text)
{
    const std::string needle = SearchFolded(text);
    for (const br::KindInfo &kind : br::kKinds) {
        br::ItemStream items(
            [&](plist_t item, std::size_t place) {
                // A conversation's messages are searched one by one, without it.
                plist_dict_remove_item(item, "message");
                Search(item, "", needle, {kind.name, br::ItemId(kind.code, place)});
            },
            [&](plist_t, std::size_t place, plist_t message) {
                Search(message, "", needle, {kind.name, br::MessageId(kind.code, place, message)});
            });
        br::ScanKindTo(&entry, kind.code, items);
    }
}
