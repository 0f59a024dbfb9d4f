#include "cli/diff.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "ib/backup_list.h"
#include "kind/kind_table.h"
#include "plist/plist_file.h"
#include "result/json_sink.h"
#include "result/plist_sink.h"

namespace {

using Tree = std::unique_ptr<void, void (*)(plist_t)>;

std::string Fact(const BackupEntry &entry, const char *key)
{
    Tree info(br::ReadPlistFile(std::string(entry.folderPath) + "Info.plist", 1 << 20), plist_free);
    return info && plist_get_node_type(info.get()) == PLIST_DICT ? br::DictText(info.get(), key) : std::string();
}

std::string Json(plist_t node)
{
    br::JsonSink json(nullptr);
    br::EmitPlist(node, json);
    std::string text = json.Finish();
    text.pop_back(); // its newline
    return text;
}

std::string Value(plist_t item, const char *key)
{
    plist_t node = plist_dict_get_item(item, key);
    return node == nullptr ? std::string() : Json(node);
}

// What names an item from one backup to the next, by category.
std::string Identity(KindSelector kind, plist_t item)
{
    auto join = [item](std::initializer_list<const char *> keys) {
        std::string identity;
        for (const char *key : keys)
            identity += Value(item, key) + "\x1f";
        return identity;
    };
    switch (kind) {
    case KIND_CALL_HISTORY:
        return join({"date", "address", "duration", "service"});
    case KIND_CONTACTS:
        return join({"id"});
    case KIND_MESSAGES:
    case KIND_WHATSAPP:
        return br::DictText(item, "guid").empty() ? join({"conversation", "date", "type", "text"})
                                                  : join({"guid"});
    case KIND_NOTES:
        return join({"create_date", "title"});
    case KIND_SAFARI:
        return br::DictText(item, "type") == "bookmark" ? join({"type", "url"})
                                                        : join({"type", "url", "lastVisitedDate"});
    case KIND_CALENDAR:
    case KIND_REMINDERS:
        return join({"title", "start_date"});
    case KIND_CAMERA_ROLL:
    case KIND_PHOTOS:
        return join({"query_path", "file_name", "size"});
    case KIND_VOICE_MEMOS:
        return join({"file_name", "size"});
    default:
        return join({"remote_uid", "date"});
    }
}

// Keys that say nothing of the item itself: where this backup stores a file,
// and a contact's name as their calls and messages show it.
bool Compared(KindSelector kind, const std::string &key)
{
    if (key == "path" || key == "conversation")
        return false;
    const bool named = kind == KIND_CALL_HISTORY || kind == KIND_MESSAGES || kind == KIND_WHATSAPP ||
                       kind == KIND_VOICEMAIL;
    return !(named && (key == "name" || key == "sender"));
}

// A copy of node without the paths of this backup's files (an attachment's).
plist_t WithoutPaths(plist_t node)
{
    plist_t copy = plist_copy(node);
    if (plist_get_node_type(copy) == PLIST_ARRAY)
        for (std::uint32_t i = 0; i < plist_array_get_size(copy); ++i)
            if (plist_t element = plist_array_get_item(copy, i); plist_get_node_type(element) == PLIST_DICT)
                plist_dict_remove_item(element, "path");
    return copy;
}

std::string ComparedValue(plist_t node)
{
    Tree copy(WithoutPaths(node), plist_free);
    return Json(copy.get());
}

// Keeps item under identity; a second item of the same identity (two calls
// of one moment, number and length) is told apart by its count.
void Keep(std::map<std::string, Tree> &items, std::string identity, plist_t item)
{
    const std::string first = identity;
    for (int n = 2; items.count(identity) != 0; ++n)
        identity = first + "\x1e" + std::to_string(n);
    items.emplace(identity, Tree(item, plist_free));
}

// The items of kind in entry by identity: a conversation's messages one by
// one, each with its conversation's name.
std::map<std::string, Tree> Items(BackupEntry &entry, KindSelector kind)
{
    std::map<std::string, Tree> items;
    Tree result(br::ScanKind(&entry, kind), plist_free);
    if (!result || plist_get_node_type(result.get()) != PLIST_ARRAY)
        return items;
    for (std::uint32_t i = 0; i < plist_array_get_size(result.get()); ++i) {
        plist_t item = plist_array_get_item(result.get(), i);
        plist_t messages = plist_dict_get_item(item, "message");
        if (messages == nullptr) {
            Keep(items, Identity(kind, item), plist_copy(item));
            continue;
        }
        for (std::uint32_t m = 0; m < plist_array_get_size(messages); ++m) {
            plist_t message = plist_copy(plist_array_get_item(messages, m));
            plist_dict_set_item(message, "conversation", plist_new_string(br::DictText(item, "another").c_str()));
            Keep(items, Identity(kind, message), message);
        }
    }
    return items;
}

void PutCategory(br::JsonSink &json, KindSelector kind, std::map<std::string, Tree> older,
                 std::map<std::string, Tree> newer)
{
    json.BeginDict();
    json.Key("only_older");
    json.BeginArray();
    for (const auto &[identity, item] : older)
        if (newer.count(identity) == 0)
            br::EmitPlist(item.get(), json);
    json.End();
    json.Key("only_newer");
    json.BeginArray();
    for (const auto &[identity, item] : newer)
        if (older.count(identity) == 0)
            br::EmitPlist(item.get(), json);
    json.End();
    json.Key("changed");
    json.BeginArray();
    std::uint64_t unchanged = 0;
    for (const auto &[identity, item] : newer) {
        const auto before = older.find(identity);
        if (before == older.end())
            continue;
        // The keys of both, in the newer item's order, then the older's own.
        std::vector<std::string> keys;
        for (plist_t side : {item.get(), before->second.get()}) {
            plist_dict_iter iterator = nullptr;
            plist_dict_new_iter(side, &iterator);
            for (char *key = nullptr;; std::free(key)) {
                plist_t value = nullptr;
                plist_dict_next_item(side, iterator, &key, &value);
                if (key == nullptr)
                    break;
                if (Compared(kind, key) && std::find(keys.begin(), keys.end(), key) == keys.end())
                    keys.push_back(key);
            }
            std::free(iterator);
        }
        std::vector<std::string> differ;
        for (const std::string &key : keys) {
            plist_t a = plist_dict_get_item(before->second.get(), key.c_str()), b = plist_dict_get_item(item.get(), key.c_str());
            if ((a == nullptr) != (b == nullptr) || (a != nullptr && ComparedValue(a) != ComparedValue(b)))
                differ.push_back(key);
        }
        if (differ.empty()) {
            ++unchanged;
            continue;
        }
        json.BeginDict();
        json.Key("item");
        br::EmitPlist(item.get(), json);
        json.Key("fields");
        json.BeginDict();
        for (const std::string &key : differ) {
            json.Key(key.c_str());
            json.BeginDict();
            for (const auto &[side, tree] : {std::pair{"older", before->second.get()}, std::pair{"newer", item.get()}}) {
                json.Key(side);
                if (plist_t value = plist_dict_get_item(tree, key.c_str()))
                    br::EmitPlist(value, json);
                else
                    json.Null();
            }
            json.End();
        }
        json.End();
        json.End();
    }
    json.End();
    json.Uint("unchanged", unchanged);
    json.End();
}

} // namespace

std::string SameDevice(const BackupEntry &older, const BackupEntry &newer, bool &bySerial)
{
    const std::string a = Fact(older, "Target Identifier"), b = Fact(newer, "Target Identifier");
    const std::string serialA = Fact(older, "Serial Number"), serialB = Fact(newer, "Serial Number");
    bySerial = false;
    if (!a.empty() && a == b)
        return std::string();
    if (!serialA.empty() && serialA == serialB) {
        bySerial = !a.empty() && !b.empty();
        return std::string();
    }
    auto name = [](const BackupEntry &entry, const std::string &udid, const std::string &serial) {
        std::string folder = entry.folderPath;
        folder.pop_back();
        return folder.substr(folder.rfind('/') + 1) + " (UDID " + (udid.empty() ? "unknown" : udid) + ", serial " +
               (serial.empty() ? "unknown" : serial) + ")";
    };
    return "backups of different devices: " + name(older, a, serialA) + " and " + name(newer, b, serialB);
}

void PrintDiff(BackupEntry &older, BackupEntry &newer, const std::vector<KindSelector> &kinds)
{
    br::JsonSink json(stdout);
    json.BeginDict();
    for (KindSelector kind : kinds) {
        json.Key(br::FindKind(kind)->name);
        PutCategory(json, kind, Items(older, kind), Items(newer, kind));
    }
    json.End();
    json.Finish();
}
