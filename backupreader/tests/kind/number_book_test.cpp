/*
 * Checks that phone numbers written in different ways lead to the same person. One test fills a
 * NumberBook per region, looks up texts and compares each answer with a fixed index and with
 * ParseEveryValue, a plain search over the keys of NumberMatcher. The other test holds those keys
 * against what libphonenumber gives for the unchanged text, so the first test's yardstick is
 * itself checked.
 */
#include <gtest/gtest.h>
#include <list>
#include <phonenumbers/phonenumberutil.h>

#include "kind/contact/contact.h"
#include "kind/contact/number_book.h"

namespace {

struct BookCase {
    const char *region;
    std::vector<const char *> values; // one person each, in precedence order
    std::vector<std::pair<const char *, int>> finds; // text -> index of the value found, -1 for none
};

// The first value whose number equals the text's, parsing every value: what
// the book must answer, whichever values it skips.
int ParseEveryValue(const BookCase &test, const char *text)
{
    const br::NumberMatcher matcher(test.region);
    // An empty key means the text is no usable number, and the loop then does not run. Otherwise
    // two such texts would match each other: "911" is among the US values, yet looking it up must
    // give -1.
    const std::string key = matcher.Key(text);
    for (std::size_t i = 0; i < test.values.size() && !key.empty(); ++i)
        if (matcher.Key(test.values[i]) == key)
            return static_cast<int>(i);
    return -1;
}

// Written forms that share no last six digits with their number's other forms
// would be missed; these are the forms people and carriers write.
TEST(NumberBook, FindsTheFirstValueOfTheSameNumberInAnyForm)
{
    // US values 0 and 2 are the same number, and the first must win. In Argentina 0 2221 15
    // 12-3456 is the home form of +54 9 2221 12-3456, but +54 11 2345-6789 lacks the mobile 9 and
    // is another number. With an empty region even a number with its country code is not found.
    const std::vector<BookCase> cases = {
        {"US",
         {"+1 (555) 010-9999", "555.010.1234", "555-010-9999", "1-800-FLOWERS", "555 010 4444 x12", "555-0100",
          "12 Main Street, Springfield", "911"},
         {{"5550109999", 0},
          {"+1 555 010 9999", 0},
          {"011 1 555 010 1234", 1},
          {"+1 800 356 9377", 3},
          {"(555) 010-4444", 4},
          {"555-0100", 5},
          {"911", -1},
          {"+1 555 010 0000", -1},
          {"+46 70 123 45 67", -1}}},
        {"AR",
         {"+54 9 2221 12-3456", "+54 9 11 2345-6789"},
         {{"0 2221 15 12-3456", 0}, {"011 15 2345-6789", 1}, {"+54 11 2345-6789", -1}, {"02221 12-3457", -1}}},
        {"DE", {"+49 30 1234567", "+49 89 12345"}, {{"030 1234567", 0}, {"0049 30 1234567", 0}, {"089 12345", 1}}},
        {"GB", {"+44 (0)20 7946 0018"}, {{"020 7946 0018", 0}, {"00 44 20 7946 0018", 0}}},
        {"SE", {"070-123 45 67"}, {{"+46701234567", 0}, {"0046 70 123 45 67", 0}}},
        {"", {"+1 (555) 010-9999"}, {{"+15550109999", -1}}},
    };
    for (const BookCase &test : cases) {
        // The persons are left blank, since only their addresses tell them apart. The book hands
        // back the pointers it was given, so the list must outlive it.
        std::list<br::Person> persons(test.values.size());
        const std::vector<std::string> values(test.values.begin(), test.values.end());
        br::NumberBook book(test.region);
        auto person = persons.begin();
        // The order of the Add calls is the precedence: when two values are the same number, the
        // one added earlier is found.
        for (const std::string &value : values)
            book.Add(value, &*person++);
        for (const auto &[text, expected] : test.finds) {
            const br::Person *found = book.Find(text);
            const int index = found == nullptr ? -1
                                               : static_cast<int>(std::distance(
                                                     persons.begin(), std::find_if(persons.begin(), persons.end(),
                                                                                   [found](const br::Person &p) {
                                                                                       return &p == found;
                                                                                   })));
            EXPECT_EQ(index, expected) << test.region << " " << text;
            // Comparing with the full search as well shows that the book's shortcuts lose no
            // match, and that the index in the table is right.
            EXPECT_EQ(index, ParseEveryValue(test, text)) << test.region << " " << text;
        }
    }
}

// Numbers are handed to libphonenumber without their punctuation: the keys
// must be those of the texts as written.
TEST(NumberMatcher, KeysAreThoseOfTheTextsAsWritten)
{
    using i18n::phonenumbers::PhoneNumber;
    using i18n::phonenumbers::PhoneNumberUtil;
    const std::pair<const char *, const char *> cases[] = {
        {"US", "+1 (555) 010-9999"}, {"US", "555.010.9999"},      {"US", "1-555-010-9999"},
        {"US", "(555) 010-9999 ext. 12"}, {"US", "1-800-FLOWERS"}, {"US", "911"},
        {"US", "1-2"},               {"US", "+1"},                {"GB", "+44 (0)20 7946 0018"},
        {"GB", "020 7946 0018"},     {"AR", "0 2221 15 12-3456"}, {"DE", "0049 30 1234567"},
        {"DE", "(030) 12 34 56"},    {"SE", "070-123 45 67"},     {"SE", "  070 123 45 67  "},
    };
    const PhoneNumberUtil *util = PhoneNumberUtil::GetInstance();
    for (const auto &[region, text] : cases) {
        PhoneNumber number;
        std::string expected;
        // Texts that do not parse or have an impossible length leave expected empty, and Key must
        // then be empty too. For the others the E.164 form is the key, which drops an extension
        // such as ext. 12.
        if (util->Parse(text, region, &number) == PhoneNumberUtil::NO_PARSING_ERROR && util->IsPossibleNumber(number))
            util->Format(number, PhoneNumberUtil::E164, &expected);
        EXPECT_EQ(br::NumberMatcher(region).Key(text), expected) << region << " " << text;
    }
}

} // namespace
