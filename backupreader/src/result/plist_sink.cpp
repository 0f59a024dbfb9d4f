/*
 * Builds a libplist tree from a stream of values and, the other way round, walks a tree and
 * replays it into a sink. Add attaches a new node at once, so a container belongs to its parent
 * before it is filled and the open stack merely borrows pointers. The walk asks Emittable about a
 * node before Emit sees it, and Emit relies on that for type and depth.
 */
#include "result/plist_sink.h"

#include <cstdlib>
#include <memory>

#include "plist/plist_shape.h"

namespace br {

PlistSink::~PlistSink()
{
    plist_free(root);
}

void PlistSink::Add(plist_t node)
{
    if (open.empty()) {
        // With no container open the value becomes the root; an earlier root is freed, so the last
        // one put wins.
        plist_free(root);
        root = node;
    } else if (plist_get_node_type(open.back()) == PLIST_DICT) {
        plist_dict_set_item(open.back(), key.c_str(), node);
    } else {
        plist_array_append_item(open.back(), node);
    }
}

void PlistSink::BeginArray()
{
    plist_t node = plist_new_array();
    Add(node);
    open.push_back(node);
}

void PlistSink::BeginDict()
{
    plist_t node = plist_new_dict();
    Add(node);
    open.push_back(node);
}

void PlistSink::End()
{
    if (!open.empty())
        open.pop_back();
}

void PlistSink::PutKey(const char *name, std::size_t)
{
    // Kept until the next Add into a dictionary, as libplist takes key and value together.
    key = name;
}

void PlistSink::Uint(std::uint64_t value)
{
    Add(plist_new_uint(value));
}

void PlistSink::PutText(std::string_view text)
{
    Add(plist_new_string(std::string(text).c_str()));
}

plist_t PlistSink::Take()
{
    // The open pointers lead into the tree being given away, and a null root keeps the destructor
    // from freeing it.
    open.clear();
    plist_t tree = root;
    root = nullptr;
    return tree;
}

namespace {

bool Emittable(plist_t node, unsigned depth)
{
    // The root has depth 0, so a node at depth 512 still passes and one at 513 does not, which
    // bounds the recursion.
    if (node == nullptr || depth > kMostPlistDepth)
        return false;
    const plist_type type = plist_get_node_type(node);
    return type == PLIST_STRING || type == PLIST_UINT || type == PLIST_ARRAY || type == PLIST_DICT;
}

void Emit(plist_t node, ResultSink &sink, unsigned depth);

void EmitDict(plist_t node, ResultSink &sink, unsigned depth)
{
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(node, &iter);
    std::unique_ptr<void, void (*)(void *)> own(iter, std::free);
    sink.BeginDict();
    for (;;) {
        char *key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, iter, &key, &value);
        std::unique_ptr<char, void (*)(void *)> ownKey(key, std::free);
        if (value == nullptr)
            break;
        // Tested before the key is sent, since a key without a value would break the sink's
        // pairing.
        if (!Emittable(value, depth + 1))
            continue;
        sink.Key(key);
        Emit(value, sink, depth + 1);
    }
    sink.End();
}

void Emit(plist_t node, ResultSink &sink, unsigned depth)
{
    switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
        std::uint64_t length = 0;
        const char *text = plist_get_string_ptr(node, &length);
        sink.Text(text != nullptr ? std::string_view(text, static_cast<std::size_t>(length)) : std::string_view());
        break;
    }
    case PLIST_UINT: {
        std::uint64_t value = 0;
        plist_get_uint_val(node, &value);
        sink.Uint(value);
        break;
    }
    case PLIST_ARRAY:
        sink.BeginArray();
        for (std::uint32_t i = 0, size = plist_array_get_size(node); i < size; ++i)
            if (plist_t item = plist_array_get_item(node, i); Emittable(item, depth + 1))
                Emit(item, sink, depth + 1);
        sink.End();
        break;
    default:
        EmitDict(node, sink, depth);
    }
}

} // namespace

void EmitPlist(plist_t tree, ResultSink &sink)
{
    if (Emittable(tree, 0))
        Emit(tree, sink, 0);
}

} // namespace br
