#include "result/result_sink.h"

#include "util/utils.h"

namespace br {

void ResultSink::Key(const char *key)
{
    if (IsValidUtf8(key))
        PutKey(key);
    else
        PutKey(ToValidUtf8(key).c_str());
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
