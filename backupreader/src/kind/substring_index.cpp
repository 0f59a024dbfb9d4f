/*
 * Finds which of many patterns occur in a text in one pass over its bytes, with an Aho-Corasick
 * automaton. Build lays the patterns out as a trie in flat arrays, then Link adds the fail and
 * output links, which need the finished edge ranges. Both searches walk the automaton with Step
 * and only read it. Results are positions in the pattern list given to the constructor.
 */
#include "kind/substring_index.h"

#include <algorithm>
#include <numeric>

namespace br {

SubstringIndex::SubstringIndex(const std::vector<std::string> &patterns)
{
    Build(patterns);
    Link();
}

// Inserting the patterns in sorted order makes each node's children appear
// in byte order, so a counting sort by parent gives every node a contiguous,
// sorted run of edges: compact, and cheap to search.
void SubstringIndex::Build(const std::vector<std::string> &patterns)
{
    std::vector<int> order(patterns.size());
    std::iota(order.begin(), order.end(), 0);
    // std::string compares bytes as unsigned, the same order that the binary search in Child
    // expects.
    std::sort(order.begin(), order.end(),
              [&patterns](int a, int b) { return patterns[a] < patterns[b]; });
    struct Edge {
        int parent;
        unsigned char byte;
        int child;
    };
    std::vector<Edge> edges;
    std::vector<int> path = {0}; // the nodes along the previous pattern
    const std::string *previous = nullptr;
    nodes.resize(1);
    for (int id : order) {
        const std::string &pattern = patterns[id];
        // An empty pattern gets no node and so never matches, but the ids of the others still
        // count it.
        if (pattern.empty())
            continue;
        std::size_t common = 0;
        if (previous != nullptr)
            while (common < pattern.size() && common < previous->size() &&
                   pattern[common] == (*previous)[common])
                ++common;
        // Keeps the nodes of the shared prefix: after "ab", the pattern "ac" keeps the root and
        // the node of "a" and adds one node. A repeated pattern adds none and puts its id on the
        // same node.
        path.resize(common + 1);
        for (std::size_t depth = common; depth < pattern.size(); ++depth) {
            int child = static_cast<int>(nodes.size());
            nodes.emplace_back();
            edges.push_back({path.back(), static_cast<unsigned char>(pattern[depth]), child});
            path.push_back(child);
        }
        nodes[path.back()].ends.push_back(id);
        previous = &pattern;
    }
    std::vector<int> counts(nodes.size() + 1, 0);
    for (const Edge &edge : edges)
        ++counts[edge.parent + 1];
    // Now counts[i] is the number of edges whose parent comes before i, which is where the run of
    // node i starts. "ab" and "ac" make nodes 0 to 3 and the sums 0, 1, 3, 3, 3, so the edges of
    // node 1 are slots 1 and 2.
    std::partial_sum(counts.begin(), counts.end(), counts.begin());
    nodes.emplace_back(); // closes the last range
    // Must be copied before the loop below, which advances counts as it fills the slots.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        nodes[i].firstEdge = counts[i];
    edgeBytes.resize(edges.size());
    edgeTargets.resize(edges.size());
    for (const Edge &edge : edges) {
        int slot = counts[edge.parent]++;
        edgeBytes[slot] = edge.byte;
        edgeTargets[slot] = edge.child;
    }
}

int SubstringIndex::Child(int node, unsigned char c) const
{
    const unsigned char *first = edgeBytes.data() + nodes[node].firstEdge;
    const unsigned char *last = edgeBytes.data() + nodes[node + 1].firstEdge;
    const unsigned char *found = std::lower_bound(first, last, c);
    return found != last && *found == c ? edgeTargets[found - edgeBytes.data()] : -1;
}

// Follows fail links to ever shorter suffixes until one can be extended by c. At the root a byte
// that fits nothing is dropped, so the walk always ends.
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
    // Leaves out the closing node, which is no state of the automaton.
    const int real = static_cast<int>(nodes.size()) - 1;
    for (int i = 0; i < real; ++i)
        if (!nodes[i].ends.empty())
            nodes[i].lowest = *std::min_element(nodes[i].ends.begin(), nodes[i].ends.end());
    // Breadth first, so every fail target is complete before it is used.
    std::vector<int> queue = {0};
    for (std::size_t head = 0; head < queue.size(); ++head) {
        int parent = queue[head];
        for (int e = nodes[parent].firstEdge; e < nodes[parent + 1].firstEdge; ++e) {
            Node &node = nodes[edgeTargets[e]];
            // A child of the root has to fail to the root; Step from there would find the child
            // itself and make a link that loops.
            node.fail = parent == 0 ? 0 : Step(nodes[parent].fail, edgeBytes[e]);
            const Node &fail = nodes[node.fail];
            // Links to the nearest proper suffix that ends a pattern, skipping those that end
            // none.
            node.outputLink = fail.ends.empty() ? fail.outputLink : node.fail;
            // Takes in the suffixes' ids too: with "he" as 0 and "she" as 1, the node of "she"
            // gets 0. FirstMatch then needs no walk along the output links.
            if (fail.lowest >= 0 && (node.lowest < 0 || fail.lowest < node.lowest))
                node.lowest = fail.lowest;
            queue.push_back(edgeTargets[e]);
        }
    }
}

// First means lowest in the pattern list, not earliest in the text: patterns "b", "a" on "ab" give
// 0, though "a" is met first. Gives -1 when nothing matches.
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
        // Visits each pattern that ends at this byte, from the longest to the shortest.
        for (int hit = nodes[node].ends.empty() ? nodes[node].outputLink : node; hit >= 0;
             hit = nodes[hit].outputLink)
            ids.insert(ids.end(), nodes[hit].ends.begin(), nodes[hit].ends.end());
    }
    // A pattern found several times is listed once, and ids come in ascending order.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

} // namespace br
