/*
 * Checks an index over many patterns against a plain search that tries them one by one. Both must
 * agree on the lowest matching pattern number and on the full list of matches, first for chosen
 * overlaps, then for random paths. Empty patterns never match, and -1 stands for no match.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

#include "kind/substring_index.h"

namespace {

// The plain nested search the index replaces: the reference answer.
int NaiveFirst(const std::vector<std::string> &patterns, const std::string &text)
{
    for (std::size_t i = 0; i < patterns.size(); ++i)
        if (!patterns[i].empty() && text.find(patterns[i]) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}

TEST(SubstringIndex, AgreesWithNestedSearch)
{
    // "IMG_0001.JPG" appears as 0 and 7 and inside 1, so the first text must give all three. In
    // "ushers" the patterns 2, 3 and 4 overlap.
    std::vector<std::string> patterns = {"IMG_0001.JPG", "DCIM/100APPLE/IMG_0001.JPG", "she", "he",
                                         "hers", "", "his", "IMG_0001.JPG", "a/b", "b/c"};
    br::SubstringIndex index(patterns);
    const char *texts[] = {"Media/DCIM/100APPLE/IMG_0001.JPG", "ushers", "this", "a/b/c", "",
                           "nothing here", "IMG_0001.JP", "hehe"};
    for (const char *text : texts) {
        EXPECT_EQ(index.FirstMatch(text), NaiveFirst(patterns, text)) << text;
        std::vector<int> all;
        for (std::size_t i = 0; i < patterns.size(); ++i)
            if (!patterns[i].empty() && std::string(text).find(patterns[i]) != std::string::npos)
                all.push_back(static_cast<int>(i));
        // Vector equality also demands ascending order and no repeats: "hehe" contains "he" twice
        // but lists 3 once.
        EXPECT_EQ(index.AllMatches(text), all) << text;
    }
}

TEST(SubstringIndex, AgreesWithNestedSearchOnRandomPaths)
{
    // The fixed seed repeats the same words on every run.
    std::mt19937 random(7);
    auto word = [&random](int longest) {
        std::string text;
        for (int n = 1 + static_cast<int>(random() % longest); n > 0; --n)
            text += "ab/c"[random() % 4];
        return text;
    };
    std::vector<std::string> patterns;
    for (int i = 0; i < 300; ++i)
        patterns.push_back(word(6));
    br::SubstringIndex index(patterns);
    for (int i = 0; i < 2000; ++i) {
        std::string text = word(30);
        ASSERT_EQ(index.FirstMatch(text), NaiveFirst(patterns, text)) << text;
        std::vector<int> all = index.AllMatches(text);
        // No empty check is needed, as word gives at least one character. The binary search relies
        // on AllMatches being sorted.
        for (std::size_t id = 0; id < patterns.size(); ++id)
            ASSERT_EQ(std::binary_search(all.begin(), all.end(), static_cast<int>(id)),
                      text.find(patterns[id]) != std::string::npos)
                << text << " " << patterns[id];
    }
}

TEST(SubstringIndex, NoPatternsMatchNothing)
{
    br::SubstringIndex index({});
    EXPECT_EQ(index.FirstMatch("anything"), -1);
    EXPECT_TRUE(index.AllMatches("anything").empty());
}

} // namespace
