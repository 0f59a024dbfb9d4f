/*
** Finds which of many patterns occur inside a text, in one pass over the text
** (an Aho-Corasick automaton).  The photo and voice-memo scanners use it to
** find, for every catalogue path, the assets whose device path it contains,
** without trying every asset against every path.  Empty patterns never match.
*/
#ifndef SUBSTRING_INDEX_H
#define SUBSTRING_INDEX_H

#include <string>
#include <vector>

namespace br {

class SubstringIndex {
public:
    // Pattern i of patterns gets the id i.
    explicit SubstringIndex(const std::vector<std::string> &patterns);

    // The lowest id of a pattern that occurs in text, or -1.
    int FirstMatch(const std::string &text) const;

    // The ids of every pattern that occurs in text, each once, ascending.
    std::vector<int> AllMatches(const std::string &text) const;

private:
    struct Node {
        int firstEdge = 0;   // children are edges [firstEdge, next node's firstEdge)
        int fail = 0;
        int outputLink = -1; // nearest node down the fail chain that ends a pattern
        int lowest = -1;     // lowest id ending here or down the fail chain
        std::vector<int> ends;
    };

    void Build(const std::vector<std::string> &patterns);
    int Child(int node, unsigned char c) const;
    int Step(int node, unsigned char c) const;
    void Link();

    std::vector<Node> nodes; // one extra at the end closes the last edge range
    std::vector<unsigned char> edgeBytes;
    std::vector<int> edgeTargets;
};

} // namespace br

#endif
