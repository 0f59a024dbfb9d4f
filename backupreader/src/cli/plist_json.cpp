/*
 * Walks a property-list tree recursively and appends its JSON to an Output. Append handles one
 * node and calls itself for array items; AppendDict does the same for dictionary values, and both
 * add one to the depth. With a file, Output passes text on between array items and writes the rest
 * when destroyed; without one it keeps everything until Take.
 */
#include "cli/plist_json.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "plist/plist_shape.h"
#include "util/utils.h"

namespace {

// Collects JSON text and, when it writes to a file, hands it over in chunks,
// so that a large result never stands in memory twice.
class Output {
public:
    explicit Output(FILE *file) : file(file) {}
    ~Output() { Flush(); }

    Output &operator+=(char c)
    {
        text += c;
        return *this;
    }
    Output &operator+=(const std::string &more)
    {
        text += more;
        return *this;
    }
    Output &operator+=(const char *more)
    {
        text += more;
        return *this;
    }
    void Append(const char *bytes, std::size_t length) { text.append(bytes, length); }

    // Between values: hands a full chunk to the file.
    void Step()
    {
        // Text leaves only here and in the destructor, so a value may carry the buffer past 64
        // KiB; nothing is cut off.
        if (file != nullptr && text.size() >= kChunk)
            Flush();
    }

    std::string Take() { return std::move(text); }

private:
    static constexpr std::size_t kChunk = 1 << 16;

    void Flush()
    {
        if (file != nullptr && !text.empty())
            std::fwrite(text.data(), 1, text.size(), file);
        text.clear();
    }

    FILE *file;
    std::string text;
};

bool NeedsEscape(unsigned char c)
{
    // Taken as unsigned, bytes from 0x80 up, which are parts of UTF-8 characters, are not mistaken
    // for control characters and go out as they are.
    return c < 0x20 || c == '"' || c == '\\';
}

void AppendString(Output &out, const char *text, std::size_t length)
{
    const std::string_view view(text, length);
    // JSON text must be valid UTF-8, so bad text is repaired first and starts again from the top,
    // before any quote is written.
    if (!IsValidUtf8(view)) {
        const std::string valid = ToValidUtf8(view);
        AppendString(out, valid.data(), valid.size());
        return;
    }
    out += '"';
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    const unsigned char *end = p + length;
    while (p < end) {
        const unsigned char *plain = p;
        while (p < end && !NeedsEscape(*p))
            ++p;
        out.Append(reinterpret_cast<const char *>(plain), static_cast<std::size_t>(p - plain));
        if (p == end)
            break;
        switch (*p) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", *p);
            out += escape;
        }
        }
        ++p;
    }
    out += '"';
}

void Append(Output &out, plist_t node, unsigned depth);

void AppendDict(Output &out, plist_t node, unsigned depth)
{
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(node, &iter);
    // The caller frees both the iterator and every key; value stays part of the tree.
    std::unique_ptr<void, void (*)(void *)> own(iter, std::free);
    out += '{';
    for (bool first = true;; first = false) {
        char *key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, iter, &key, &value);
        std::unique_ptr<char, void (*)(void *)> ownKey(key, std::free);
        // A null value marks the end of the dictionary.
        if (value == nullptr)
            break;
        if (!first)
            out += ',';
        AppendString(out, key, std::strlen(key));
        out += ':';
        Append(out, value, depth + 1);
    }
    out += '}';
}

// Results nest a few levels; a value deeper than any plist we parse is
// printed as null rather than recursed into.
void Append(Output &out, plist_t node, unsigned depth)
{
    const bool tooDeep = depth > br::kMostPlistDepth;
    // A null or too deep node is treated as PLIST_NONE and ends in the default case.
    switch (node != nullptr && !tooDeep ? plist_get_node_type(node) : PLIST_NONE) {
    case PLIST_STRING: {
        std::uint64_t length = 0;
        const char *text = plist_get_string_ptr(node, &length);
        AppendString(out, text != nullptr ? text : "", text != nullptr ? static_cast<std::size_t>(length) : 0);
        break;
    }
    case PLIST_UINT: {
        std::uint64_t value = 0;
        plist_get_uint_val(node, &value);
        out += std::to_string(value);
        break;
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        // JSON has no NaN or infinity.
        if (!std::isfinite(value)) {
            out += "null";
            break;
        }
        char text[32];
        // 17 significant digits bring back the same double when read: 0.1 is printed as
        // 0.10000000000000001.
        std::snprintf(text, sizeof text, "%.17g", value);
        out += text;
        break;
    }
    case PLIST_BOOLEAN: {
        std::uint8_t value = 0;
        plist_get_bool_val(node, &value);
        out += value ? "true" : "false";
        break;
    }
    case PLIST_ARRAY:
        out += '[';
        for (std::uint32_t i = 0; i < plist_array_get_size(node); ++i) {
            if (i > 0)
                out += ',';
            Append(out, plist_array_get_item(node, i), depth + 1);
            out.Step();
        }
        out += ']';
        break;
    case PLIST_DICT:
        AppendDict(out, node, depth);
        break;
    // Types without a case here, such as dates and raw data, are printed as null too.
    default:
        out += "null";
    }
}

} // namespace

std::string PlistToJson(plist_t node)
{
    Output out(nullptr);
    Append(out, node, 0);
    return out.Take();
}

void WritePlistJson(plist_t node, FILE *file)
{
    Output out(file);
    Append(out, node, 0);
    // The destructor of out writes what is left, this newline included, as the function returns.
    out += '\n';
}
