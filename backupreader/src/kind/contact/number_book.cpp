/*
 * Finds the person a phone number belongs to among values added in order of precedence. Add only
 * files each value, by its last six digits or in a list of those without such a tail; parsing,
 * sorting and indexing wait until Find needs them, and the results are kept. Find compares E.164
 * keys and settles on the lowest entry index, so the earliest added value wins.
 */
#include "kind/contact/number_book.h"

#include <algorithm>
#include <numeric>

namespace br {
namespace {

const std::size_t kNone = static_cast<std::size_t>(-1);

// The last six digits of a number written with at least nine digits and
// punctuation only (NumberMatcher::Digits); none for any other text (letters
// may spell digits, "x" or ";" start an extension, and a shorter number may be
// a national one shorter than six digits).
std::optional<std::uint32_t> LongNumberTail(const std::string &text)
{
    const std::optional<std::string> digits = NumberMatcher::Digits(text);
    // A leading plus is not counted as a digit: "+15550109999" has 12 characters but 11 digits,
    // and its tail is 109999.
    if (!digits || digits->size() - (digits->rfind('+', 0) == 0) < 9)
        return std::nullopt;
    return static_cast<std::uint32_t>(std::stoul(digits->substr(digits->size() - 6)));
}

} // namespace

void NumberBook::Add(const std::string &value, const Person *person)
{
    if (!matcher.HasRegion())
        return;
    const std::size_t index = entries.size();
    entries.push_back({&value, person, std::nullopt});
    if (const std::optional<std::uint32_t> tail = LongNumberTail(value)) {
        byTail.emplace_back(*tail, index);
        tailsSorted = false;
    } else {
        untailed.push_back(index);
        // Keys built by an earlier Find lack this entry, so they are dropped and built again on
        // demand.
        untailedKeys.reset();
    }
    allKeys.reset();
}

const std::string &NumberBook::KeyOf(Entry &entry)
{
    if (!entry.key)
        entry.key = matcher.Key(*entry.value);
    return *entry.key;
}

void NumberBook::IndexKeys(KeyIndex &index, const std::vector<std::size_t> &which)
{
    // emplace leaves a key already present alone, and which ascends, so a number shared by entries
    // 2 and 5 stays with 2.
    for (const std::size_t i : which)
        if (const std::string &key = KeyOf(entries[i]); !key.empty())
            index.emplace(key, i);
}

const Person *NumberBook::Find(const std::string &text)
{
    if (!matcher.HasRegion() || entries.empty())
        return nullptr;
    const std::optional<std::uint32_t> tail = LongNumberTail(text);
    if (!tail) {
        if (!allKeys) {
            std::vector<std::size_t> every(entries.size());
            std::iota(every.begin(), every.end(), 0);
            IndexKeys(allKeys.emplace(), every);
        }
        const auto found = allKeys->find(matcher.Key(text));
        return found != allKeys->end() ? entries[found->second].person : nullptr;
    }
    if (!tailsSorted) {
        // Pairs sort by tail, then by index, so entries with one tail keep the order they were
        // added in.
        std::sort(byTail.begin(), byTail.end());
        tailsSorted = true;
    }
    if (!untailedKeys)
        IndexKeys(untailedKeys.emplace(), untailed);
    const auto near = std::equal_range(byTail.begin(), byTail.end(), std::make_pair(*tail, std::size_t{0}),
                                       [](const auto &a, const auto &b) { return a.first < b.first; });
    if (near.first == near.second && untailedKeys->empty())
        return nullptr;
    const std::string key = matcher.Key(text);
    if (key.empty())
        return nullptr;
    const auto other = untailedKeys->find(key);
    std::size_t first = other != untailedKeys->end() ? other->second : kNone;
    // first is the untailed match or kNone, which is above any index; an entry at or past it could
    // not win, so the walk ends there without parsing it.
    for (auto it = near.first; it != near.second && it->second < first; ++it)
        if (KeyOf(entries[it->second]) == key)
            first = it->second;
    return first != kNone ? entries[first].person : nullptr;
}

} // namespace br
