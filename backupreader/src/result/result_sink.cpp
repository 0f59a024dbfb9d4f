#include "result/result_sink.h"

#include "util/utils.h"

namespace br {

void ResultSink::Key(const char *key)
{
    // Keys are mostly the scanners' own ASCII names: measured and checked in one pass.
    std::size_t length = 0;
    while (key[length] != '\0' && static_cast<unsigned char>(key[length]) < 0x80)
        ++length;
    if (key[length] == '\0') {
        PutKey(key, length);
    } else if (const std::string_view whole(key); IsValidUtf8(whole)) {
        PutKey(key, whole.size());
    } else {
        const std::string valid = ToValidUtf8(key);
        PutKey(valid.c_str(), valid.size());
    }
}

void ResultSink::Text(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    if (IsValidUtf8(text))
        PutText(text);
    else
        PutText(ToValidUtf8(text));
}

} // namespace br
