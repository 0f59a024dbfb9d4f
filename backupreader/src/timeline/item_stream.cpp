#include "timeline/item_stream.h"

namespace br {

ItemStream::~ItemStream()
{
    if (!open.empty())
        plist_free(open.front().first);
}

void ItemStream::Open(plist_t node)
{
    if (open.empty()) {
        open.emplace_back(node, std::string());
        return;
    }
    Add(node);
    open.emplace_back(node, pending);
}

void ItemStream::Add(plist_t node)
{
    if (open.empty()) {
        plist_free(node);
        return;
    }
    plist_t parent = open.back().first;
    if (plist_get_node_type(parent) == PLIST_DICT)
        plist_dict_set_item(parent, pending.c_str(), node);
    else
        plist_array_append_item(parent, node);
}

void ItemStream::End()
{
    if (open.empty())
        return;
    plist_t node = open.back().first;
    open.pop_back();
    if (open.empty()) {
        plist_free(node);
        return;
    }
    plist_t parent = open.back().first;
    const bool isDict = plist_get_node_type(node) == PLIST_DICT;
    if (open.size() == 1 && isDict) {
        // An item of the result: handed over, then let go of.
        onItem(node, place++);
        plist_array_remove_item(parent, plist_array_get_size(parent) - 1);
    } else if (open.size() == 3 && isDict && open[2].second == "message") {
        onMessage(open[1].first, place, node);
        plist_array_remove_item(parent, plist_array_get_size(parent) - 1);
    }
}

} // namespace br
