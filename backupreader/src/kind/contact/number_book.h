/*
** The values of an address book, for the names of the numbers that calls and
** messages show.  Reading a number with libphonenumber is what costs, so a
** number of nine digits or more, written with digits and punctuation only, is
** first looked for by its last six digits: every written form of one such
** number ends in them (country codes, trunk and carrier prefixes all come
** first).  Only the values that share them are read and compared; a number
** none shares is never read.  Other texts are read and compared with all.
*/
#ifndef NUMBER_BOOK_H
#define NUMBER_BOOK_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kind/contact/number_matcher.h"

namespace br {

class Person;

class NumberBook {
public:
    explicit NumberBook(const std::string &region) : matcher(region) {}

    // Values are added in the order their persons take precedence; the value must outlive the book.
    void Add(const std::string &value, const Person *person);

    // The person of the first value with the same number as text in the
    // backup's region, or null.
    const Person *Find(const std::string &text);

private:
    struct Entry {
        const std::string *value;
        const Person *person;
        std::optional<std::string> key;
    };
    using KeyIndex = std::unordered_map<std::string, std::size_t>; // number -> first entry

    const std::string &KeyOf(Entry &entry);
    void IndexKeys(KeyIndex &index, const std::vector<std::size_t> &which);

    NumberMatcher matcher;
    std::vector<Entry> entries;
    std::vector<std::pair<std::uint32_t, std::size_t>> byTail; // last six digits -> entry, sorted
    bool tailsSorted = true;
    std::vector<std::size_t> untailed; // entries without such digits: compared with every number
    std::optional<KeyIndex> untailedKeys;
    std::optional<KeyIndex> allKeys;
};

} // namespace br

#endif
