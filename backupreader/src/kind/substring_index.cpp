#include "kind/substring_index.h"

#include <algorithm>
#include <deque>

namespace br {
namespace {

std::uint64_t Key(int node, unsigned char c)
{
    return (static_cast<std::uint64_t>(node) << 8) | c;
}

} // namespace

SubstringIndex::SubstringIndex(const std::vector<std::string> &patterns) : nodes(1)
{
    for (std::size_t id = 0; id < patterns.size(); ++id) {
        if (patterns[id].empty())
            continue;
        int node = 0;
        for (unsigned char c : patterns[id]) {
            auto inserted = edges.emplace(Key(node, c), static_cast<int>(nodes.size()));
            if (inserted.second)
                nodes.emplace_back();
            node = inserted.first->second;
        }
        nodes[node].ends.push_back(static_cast<int>(id));
    }
    Link();
}

int SubstringIndex::Child(int node, unsigned char c) const
{
    auto edge = edges.find(Key(node, c));
    return edge == edges.end() ? -1 : edge->second;
}

int SubstringIndex::Step(int node, unsigned char c) const
{
    for (;;) {
        int child = Child(node, c);
        if (child >= 0)
            return child;
        if (node == 0)
            return 0;
        node = nodes[node].fail;
    }
}

void SubstringIndex::Link()
{
    // Children of every node, gathered once so the breadth-first walk can find them.
    std::vector<std::vector<std::pair<unsigned char, int>>> children(nodes.size());
    for (const auto &edge : edges)
        children[edge.first >> 8].emplace_back(static_cast<unsigned char>(edge.first & 0xFF),
                                               edge.second);
    std::deque<int> queue;
    for (const auto &child : children[0])
        queue.push_back(child.second);
    for (Node &node : nodes)
        if (!node.ends.empty())
            node.lowest = *std::min_element(node.ends.begin(), node.ends.end());
    while (!queue.empty()) {
        int parent = queue.front();
        queue.pop_front();
        for (const auto &child : children[parent]) {
            Node &node = nodes[child.second];
            node.fail = parent == 0 ? 0 : Step(nodes[parent].fail, child.first);
            const Node &fail = nodes[node.fail];
            node.outputLink = fail.ends.empty() ? fail.outputLink : node.fail;
            if (fail.lowest >= 0 && (node.lowest < 0 || fail.lowest < node.lowest))
                node.lowest = fail.lowest;
            queue.push_back(child.second);
        }
    }
}

int SubstringIndex::FirstMatch(const std::string &text) const
{
    int best = -1;
    int node = 0;
    for (unsigned char c : text) {
        node = Step(node, c);
        int lowest = nodes[node].lowest;
        if (lowest >= 0 && (best < 0 || lowest < best))
            best = lowest;
    }
    return best;
}

std::vector<int> SubstringIndex::AllMatches(const std::string &text) const
{
    std::vector<int> ids;
    int node = 0;
    for (unsigned char c : text) {
        node = Step(node, c);
        for (int hit = nodes[node].ends.empty() ? nodes[node].outputLink : node; hit >= 0;
             hit = nodes[hit].outputLink)
            ids.insert(ids.end(), nodes[hit].ends.begin(), nodes[hit].ends.end());
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

} // namespace br
