#include "result/json_sink.h"

#include <charconv>

#include "util/utils.h"

namespace br {
namespace {

constexpr std::size_t kChunk = 1 << 16;

// The bytes JSON escapes (control characters, quote and backslash) and
// those that begin a sequence to check (past ASCII).
struct EscapeTable {
    bool needs[256] = {};
    constexpr EscapeTable()
    {
        for (int c = 0; c < 0x20; ++c)
            needs[c] = true;
        for (int c = 0x80; c < 0x100; ++c)
            needs[c] = true;
        needs[static_cast<unsigned char>('"')] = true;
        needs[static_cast<unsigned char>('\\')] = true;
    }
};
constexpr EscapeTable kEscape;

bool NeedsEscape(unsigned char c)
{
    return kEscape.needs[c];
}

} // namespace

JsonSink::~JsonSink()
{
    if (file != nullptr && !text.empty())
        std::fwrite(text.data(), 1, text.size(), file);
}

void JsonSink::Separate()
{
    any = true;
    if (afterKey) {
        afterKey = false;
        return;
    }
    if (open.empty())
        return;
    if (!open.back().empty)
        text += ',';
    open.back().empty = false;
}

void JsonSink::Step()
{
    if (file != nullptr && text.size() >= kChunk) {
        std::fwrite(text.data(), 1, text.size(), file);
        text.clear();
    }
}

void JsonSink::Open(char bracket, bool dict)
{
    Separate();
    text += bracket;
    open.push_back({dict, true});
}

void JsonSink::BeginArray()
{
    Open('[', false);
}

void JsonSink::BeginDict()
{
    Open('{', true);
}

void JsonSink::End()
{
    if (open.empty())
        return;
    text += open.back().dict ? '}' : ']';
    open.pop_back();
    Step();
}

void JsonSink::PutKey(const char *key)
{
    Separate();
    AppendString(key);
    text += ':';
    afterKey = true;
}

void JsonSink::Uint(std::uint64_t value)
{
    Separate();
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    Step();
}

void JsonSink::PutText(std::string_view value)
{
    Separate();
    AppendString(value);
    Step();
}

void JsonSink::Text(std::string_view value)
{
    value = value.substr(0, value.find('\0'));
    Separate();
    const std::size_t mark = text.size();
    if (!AppendString(value)) {
        text.resize(mark);
        AppendString(ToValidUtf8(value));
    }
    Step();
}

bool JsonSink::AppendString(std::string_view value)
{
    text += '"';
    const char *p = value.data(), *end = p + value.size();
    while (p < end) {
        const char *plain = p;
        while (p < end && !NeedsEscape(static_cast<unsigned char>(*p)))
            ++p;
        text.append(plain, static_cast<std::size_t>(p - plain));
        if (p == end)
            break;
        if (static_cast<unsigned char>(*p) >= 0x80) {
            const std::size_t length = Utf8SequenceLength(std::string_view(p, static_cast<std::size_t>(end - p)));
            if (length == 0)
                return false;
            text.append(p, length);
            p += length;
            continue;
        }
        switch (*p) {
        case '"': text += "\\\""; break;
        case '\\': text += "\\\\"; break;
        case '\n': text += "\\n"; break;
        case '\r': text += "\\r"; break;
        case '\t': text += "\\t"; break;
        default: {
            static const char kHex[] = "0123456789abcdef";
            text += "\\u00";
            text += kHex[static_cast<unsigned char>(*p) >> 4];
            text += kHex[*p & 0xf];
        }
        }
        ++p;
    }
    text += '"';
    return true;
}

std::string JsonSink::Finish()
{
    if (!any)
        text += "null";
    text += '\n';
    if (file == nullptr)
        return std::move(text);
    std::fwrite(text.data(), 1, text.size(), file);
    text.clear();
    return std::string();
}

} // namespace br
