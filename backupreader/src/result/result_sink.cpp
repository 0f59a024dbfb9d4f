#include "result/result_sink.h"

#include "util/utils.h"

namespace br {

void ResultSink::Text(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    if (IsValidUtf8(text))
        PutText(text);
    else
        PutText(ToValidUtf8(text));
}

} // namespace br
