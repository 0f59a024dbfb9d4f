#include "result/json_sink.h"

#include <algorithm>
#include <charconv>
#include <cstring>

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
    if (file != nullptr && used > 0)
        std::fwrite(buffer.get(), 1, used, file);
}

void JsonSink::Grow(std::size_t more)
{
    // Doubling keeps the copying low over many small puts. The first buffer takes at least 98304
    // bytes, a chunk and a half, so text can run past the 65536 mark before Step empties it.
    const std::size_t size = std::max(2 * capacity, std::max(used + more, kChunk + kChunk / 2));
    std::unique_ptr<char[]> larger(new char[size]);
    if (used > 0)
        std::memcpy(larger.get(), buffer.get(), used);
    buffer = std::move(larger);
    capacity = size;
}

void JsonSink::Put(const char *bytes, std::size_t count)
{
    if (capacity - used < count)
        Grow(count);
    std::memcpy(buffer.get() + used, bytes, count);
    used += count;
}

void JsonSink::Put(char c)
{
    if (capacity == used)
        Grow(1);
    buffer[used++] = c;
}

void JsonSink::Separate()
{
    any = true;
    // PutKey has already put the comma before the key, so the value's own call ends here;
    // otherwise a comma would land right after the colon.
    if (afterKey) {
        afterKey = false;
        return;
    }
    if (open.empty())
        return;
    if (!open.back().empty)
        Put(',');
    open.back().empty = false;
}

void JsonSink::Step()
{
    if (file != nullptr && used >= kChunk) {
        std::fwrite(buffer.get(), 1, used, file);
        used = 0;
    }
}

void JsonSink::Open(char bracket, bool dict)
{
    Separate();
    Put(bracket);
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
    Put(open.back().dict ? '}' : ']');
    open.pop_back();
    Step();
}

void JsonSink::PutKey(const char *key, std::size_t length)
{
    Separate();
    AppendString(std::string_view(key, length));
    Put(':');
    afterKey = true;
}

void JsonSink::Uint(std::uint64_t value)
{
    Separate();
    char digits[24];
    Put(digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits));
    Step();
}

void JsonSink::Null()
{
    Separate();
    Put("null", 4);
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
    Separate();
    // An offset, not a pointer, as Grow may move the buffer. No Step may run before the rollback,
    // or the mark would count from text already written out.
    const std::size_t mark = used;
    if (!AppendString(value)) {
        used = mark;
        AppendString(ToValidUtf8(value.substr(0, value.find('\0'))));
    }
    Step();
}

bool JsonSink::AppendString(std::string_view value)
{
    Put('"');
    const char *p = value.data(), *end = p + value.size();
    while (p < end) {
        const char *plain = p;
        while (p < end && !NeedsEscape(static_cast<unsigned char>(*p)))
            ++p;
        Put(plain, static_cast<std::size_t>(p - plain));
        if (p == end)
            break;
        if (static_cast<unsigned char>(*p) >= 0x80) {
            const std::size_t length = Utf8SequenceLength(std::string_view(p, static_cast<std::size_t>(end - p)));
            if (length == 0)
                return false;
            Put(p, length);
            p += length;
            continue;
        }
        // The text ends at its first NUL, but the closing quote below must still be put.
        if (*p == '\0')
            break;
        switch (*p) {
        case '"': Put("\\\"", 2); break;
        case '\\': Put("\\\\", 2); break;
        case '\n': Put("\\n", 2); break;
        case '\r': Put("\\r", 2); break;
        case '\t': Put("\\t", 2); break;
        default: {
            static const char kHex[] = "0123456789abcdef";
            const char escaped[] = {'\\', 'u', '0', '0', kHex[static_cast<unsigned char>(*p) >> 4], kHex[*p & 0xf]};
            Put(escaped, sizeof escaped);
        }
        }
        ++p;
    }
    Put('"');
    return true;
}

void JsonSink::EndLine()
{
    Put('\n');
    Step();
}

std::string JsonSink::Finish()
{
    if (!any)
        Put("null", 4);
    Put('\n');
    std::string rest;
    if (file == nullptr)
        rest.assign(buffer.get(), used);
    else
        std::fwrite(buffer.get(), 1, used, file);
    // The destructor also writes leftover bytes and would repeat these if used kept its value.
    used = 0;
    return rest;
}

} // namespace br
