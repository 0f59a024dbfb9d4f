/*
** Hands a result to a caller's ScanVisitor.
*/
#ifndef VISITOR_SINK_H
#define VISITOR_SINK_H

#include "backupreader.h"
#include "result/result_sink.h"

namespace br {

// Passes each result call straight to the visitor's matching callback, along with the caller's
// context. The base class cleans keys and texts first; texts go with a length, keys as
// NUL-terminated strings. Visitor and context are borrowed, so both must outlive the sink.
class VisitorSink : public ResultSink {
public:
    VisitorSink(const ScanVisitor &visitor, void *context) : visitor(visitor), context(context) {}

    void BeginArray() override { visitor.BeginArray(context); }
    void BeginDict() override { visitor.BeginDict(context); }
    void End() override { visitor.End(context); }
    void Uint(std::uint64_t value) override { visitor.Uint(context, value); }

private:
    void PutKey(const char *key, std::size_t) override { visitor.Key(context, key); }
    void PutText(std::string_view text) override { visitor.Text(context, text.data(), text.size()); }

    const ScanVisitor &visitor;
    void *context;
};

} // namespace br

#endif
