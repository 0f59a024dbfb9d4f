#include "cli/plist_json.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

void AppendString(std::string &out, const char *text)
{
    out += '"';
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; ++p) {
        switch (*p) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (*p < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", *p);
                out += escape;
            } else {
                out += static_cast<char>(*p);
            }
        }
    }
    out += '"';
}

void Append(std::string &out, plist_t node);

void AppendDict(std::string &out, plist_t node)
{
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(node, &iter);
    std::unique_ptr<void, void (*)(void *)> own(iter, std::free);
    out += '{';
    for (bool first = true;; first = false) {
        char *key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, iter, &key, &value);
        std::unique_ptr<char, void (*)(void *)> ownKey(key, std::free);
        if (value == nullptr)
            break;
        if (!first)
            out += ',';
        AppendString(out, key);
        out += ':';
        Append(out, value);
    }
    out += '}';
}

void Append(std::string &out, plist_t node)
{
    switch (node != nullptr ? plist_get_node_type(node) : PLIST_NONE) {
    case PLIST_STRING: {
        char *text = nullptr;
        plist_get_string_val(node, &text);
        AppendString(out, text);
        std::free(text);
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
        char text[32];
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
            Append(out, plist_array_get_item(node, i));
        }
        out += ']';
        break;
    case PLIST_DICT:
        AppendDict(out, node);
        break;
    default:
        out += "null";
    }
}

} // namespace

std::string PlistToJson(plist_t node)
{
    std::string out;
    Append(out, node);
    return out;
}
