/*
 * Decides whether a property list nests shallowly enough, and for a binary one also expands little
 * enough, to be given to a parser. The binary check walks the object graph with its own stack, so
 * deep input can't exhaust the call stack; the XML check only scans tags and counts open
 * containers.
 */
#include "plist/plist_shape.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "plist/binary_plist.h"

namespace br {
namespace {

// Open means the object is on the stack, so meeting it again is a cycle. Done means its depth and
// nodes entries are final.
enum class Visit : std::uint8_t { New, Open, Done };

struct Frame {
    std::uint64_t object;
    std::uint64_t next;
    std::uint64_t count;
};

// Depth and tree size of a finished object, from its finished children.
void Finish(const BinaryPlist &plist, const Frame &frame, std::vector<std::uint16_t> &depth,
            std::vector<std::uint64_t> &nodes)
{
    std::uint16_t deepest = 0;
    std::uint64_t total = 1;
    for (std::uint64_t i = 0; i < frame.count; ++i) {
        const std::uint64_t child = plist.Reference(frame.object, i);
        deepest = std::max(deepest, depth[child]);
        // Both operands are at most UINT64_MAX / 2, so the sum can't wrap before it is capped.
        total = std::min<std::uint64_t>(total + nodes[child], UINT64_MAX / 2);
    }
    depth[frame.object] = static_cast<std::uint16_t>(deepest + 1);
    nodes[frame.object] = total;
}

} // namespace

bool BinaryPlistFits(const char *data, std::size_t size, unsigned maxDepth)
{
    BinaryPlist plist;
    if (!plist.Open(data, size))
        return false;
    // Each object is walked once: what it adds is kept, not walked again.
    const std::uint64_t count = plist.ObjectCount();
    std::vector<Visit> state(count, Visit::New);
    std::vector<std::uint16_t> depth(count, 0);
    std::vector<std::uint64_t> nodes(count, 0);
    std::vector<Frame> stack{{plist.Top(), 0, plist.ReferenceCount(plist.Top())}};
    state[plist.Top()] = Visit::Open;
    while (!stack.empty()) {
        // This reference is invalid once push_back below reallocates the stack, so it must not be
        // used after that.
        Frame &frame = stack.back();
        if (frame.next == frame.count) {
            Finish(plist, frame, depth, nodes);
            state[frame.object] = Visit::Done;
            stack.pop_back();
            continue;
        }
        const std::uint64_t child = plist.Reference(frame.object, frame.next++);
        // The range test has to precede the indexing of state.
        if (child >= count || state[child] == Visit::Open)
            return false;
        // A finished object may be reached again at a deeper level: with 3 frames open and a child
        // of depth 2, the nesting is 5.
        if (state[child] == Visit::Done && stack.size() + depth[child] > maxDepth)
            return false;
        if (state[child] == Visit::New) {
            if (stack.size() >= maxDepth)
                return false;
            state[child] = Visit::Open;
            stack.push_back({child, 0, plist.ReferenceCount(child)});
        }
    }
    // Shared objects count once per reference, as in an expanded tree. Thirty arrays, each but the
    // last holding the next twice, make 2^30 - 1 nodes, far more than their bytes, and are
    // refused.
    return nodes[plist.Top()] <= size;
}

bool XmlPlistFits(const char *data, std::size_t size, unsigned maxDepth)
{
    const std::string_view text(data, size);
    unsigned depth = 0;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at)) {
        const std::string_view rest = text.substr(at);
        std::string_view end = ">";
        // Comments and CDATA may contain < and >, so they run to their own terminators and a
        // <dict> inside them is not counted.
        if (rest.substr(0, 4) == "<!--")
            end = "-->";
        else if (rest.substr(0, 9) == "<![CDATA[")
            end = "]]>";
        const std::size_t close = text.find(end, at + 1);
        if (close == std::string_view::npos)
            break;
        const std::string_view tag = text.substr(at + 1, close - at - 1);
        at = close + end.size();
        const bool closing = !tag.empty() && tag[0] == '/';
        // The search starts at 1 to pass over the slash of a closing tag; both "/dict" and "dict/"
        // yield "dict".
        const std::string_view name = tag.substr(closing ? 1 : 0, tag.find_first_of(" \t\r\n/", 1) - (closing ? 1 : 0));
        if (name != "dict" && name != "array")
            continue;
        // A stray closing tag leaves depth at 0 instead of wrapping it, and a self-closed <dict/>
        // adds no level.
        if (closing)
            depth -= depth > 0 ? 1 : 0;
        else if (tag.back() != '/' && ++depth > maxDepth)
            return false;
    }
    return true;
}

} // namespace br
