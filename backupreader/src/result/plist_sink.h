/*
** The property-list side of results: PlistSink builds the tree a sink is
** handed, and EmitPlist hands a tree to a sink.
*/
#ifndef PLIST_SINK_H
#define PLIST_SINK_H

#include <vector>
#include <plist/plist.h>

#include "result/result_sink.h"

namespace br {

class PlistSink : public ResultSink {
public:
    PlistSink() = default;
    ~PlistSink() override;
    PlistSink(const PlistSink &) = delete;
    PlistSink &operator=(const PlistSink &) = delete;

    void BeginArray() override;
    void BeginDict() override;
    void End() override;
    void Uint(std::uint64_t value) override;
    using ResultSink::Key;
    using ResultSink::Text;
    using ResultSink::Uint;

    // The tree, which the caller then owns; null when nothing was put.
    plist_t Take();

private:
    void PutKey(const char *key, std::size_t length) override;
    void PutText(std::string_view text) override;
    void Add(plist_t node);

    plist_t root = nullptr;
    std::vector<plist_t> open; // the arrays and dictionaries not yet ended
    std::string key;
};

// Hands tree to sink: strings, unsigned integers, arrays and dictionaries
// (what scanners make); values of other types, and values nested deeper than
// any plist is read, are left out.
void EmitPlist(plist_t tree, ResultSink &sink);

} // namespace br

#endif
