#include <cstdlib>
#include <ctime>
#include <limits>
#include <gtest/gtest.h>

#include "support/backup_builder.h"
#include "plist/plist_file.h"
#include "util/big_endian_bit_converter.h"
#include "util/local_clock.h"
#include "util/utils.h"

namespace {

// Dates are local time: every test here pins the zone it reads them in.
class ZoneGuard {
public:
    explicit ZoneGuard(const char *zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }
    // Goes back to UTC, not to the zone that was set before, so guards cannot be nested.
    ~ZoneGuard()
    {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

// A stored date is a moment: it reads as that zone's wall clock at that
// moment, summer time included; a floating time or a date reads alike in
// every zone.
TEST(Dates, MacTimesAreMomentsReadInTheZone)
{
    // Seconds count from 2001-01-01 00:00 UTC, which is 978307200 in Unix time. Thus 412345678
    // becomes 1390652878, or 12:27:58 UTC on 2014-01-25, and Berlin's winter hour makes it
    // 13:27:58.
    struct Case {
        const char *zone;
        std::int64_t seconds;
        const char *local;
    } cases[] = {
        {"UTC", 0, "2001-01-01 00:00:00"},
        {"Europe/Berlin", 0, "2001-01-01 01:00:00"},
        {"Europe/Berlin", 412345678, "2014-01-25 13:27:58"},
        {"Europe/Berlin", 15552000, "2001-06-30 02:00:00"}, // summer: +2
        {"America/New_York", 716483160, "2023-09-15 11:06:00"}, // 15:06 UTC, a September morning
        {"Australia/Lord_Howe", 716483160, "2023-09-16 01:36:00"}, // +10:30 in their winter
        {"Australia/Lord_Howe", 731178360, "2024-03-04 04:06:00"}, // +11 in their summer
        {"Pacific/Kiritimati", -978307200, "1969-12-31 13:20:00"}, // -10:40 then
    };
    for (const Case &c : cases) {
        ZoneGuard zone(c.zone);
        EXPECT_EQ(FormatMacTime(c.seconds), c.local) << c.zone << " " << c.seconds;
        // Made anew for each case and after the guard, so no offset worked out for one zone can
        // serve the next.
        br::LocalClock clock;
        EXPECT_EQ(clock.MacTime(c.seconds), c.local) << c.zone << " " << c.seconds;
        // 731116800 is exactly 8462 days after the epoch, hence midnight; -273844800 is 3169.5
        // days before it, noon on 28 April 1992.
        EXPECT_EQ(FormatFloatingMacTime(731116800), "2024-03-03 00:00:00") << c.zone;
        EXPECT_EQ(FormatMacDate(-273844800), "1992-04-28") << c.zone;
    }
    // Adding the 978307200 seconds between the epochs to this value would overflow, so the result
    // has to be empty text.
    EXPECT_EQ(FormatMacTime(std::numeric_limits<std::int64_t>::max()), "");
    EXPECT_EQ(FormatFloatingMacTime(std::numeric_limits<std::int64_t>::max()), "");
}

// A scan's clock works dates out from each day's offset: they must be what
// the C library says at every minute around changes of summer time, in zones
// that change by half an hour or keep leap seconds, long before and after 1970.
TEST(Dates, AScansClockReadsEveryTimeAsTheCLibraryReadsIt)
{
    const std::int64_t starts[] = {
        1711846800 - 2 * 86400, // 2024-03-31: Europe and Lord Howe (+10:30/+11) change within days
        1699149600 - 2 * 86400, // 2023-11-05: North America, St. John's at -3:30
        -1700000000,            // 1916, the first summer times
        4102444800,             // 2100
        -86400 * 2,             // around 1970 from before it
    };
    for (const char *zone : {"Europe/Stockholm", "America/St_Johns", "Australia/Lord_Howe", "Asia/Kathmandu",
                             "America/Sao_Paulo", "right/Europe/Berlin", "UTC"}) {
        ZoneGuard guard(zone);
        br::LocalClock clock;
        int wrong = 0;
        // Each start is followed for five days in steps of 433 seconds, 998 readings that drift
        // through the minutes and seconds. The count of mismatches spans all starts of a zone, so
        // a broken zone stops after three reports instead of thousands.
        for (std::int64_t start : starts)
            for (std::int64_t t = start; t < start + 5 * 86400 && wrong < 3; t += 7 * 60 + 13) {
                const std::time_t when = static_cast<std::time_t>(t);
                std::tm local;
                ASSERT_NE(localtime_r(&when, &local), nullptr);
                // Six ints at their widest, 11 characters each, with five separators and the
                // terminator take 72 bytes.
                char expected[80];
                std::snprintf(expected, sizeof expected, "%.4d-%.2d-%.2d %.2d:%.2d:%.2d", local.tm_year + 1900,
                              local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
                const std::string got = clock.UnixTime(t);
                if (got != expected)
                    ++wrong;
                EXPECT_EQ(got, expected) << zone << " at " << t;
            }
        // These are counted from 2001, unlike the Unix times above. The two extremes check that
        // the clock treats a date out of range just as the plain function does.
        for (std::int64_t mac : {std::int64_t{0}, std::int64_t{15552000}, std::int64_t{-978307200},
                                 std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()})
            EXPECT_EQ(clock.MacTime(mac), FormatMacTime(mac)) << zone << " " << mac;
    }
}

TEST(Durations, Table)
{
    // 3725 is one hour, two minutes and five seconds. 360000 is 100 hours: the hours grow past two
    // digits and never turn into days.
    struct Case {
        unsigned seconds;
        const char *text;
    } cases[] = {{0, "00:00:00"}, {3725, "01:02:05"}, {360000, "100:00:00"}, {59, "00:00:59"}};
    for (const Case &c : cases)
        EXPECT_EQ(FormatDuration(c.seconds), c.text) << c.seconds;
}

TEST(Strings, JoinTokens)
{
    // Runs of delimiters count as one, and those at either end leave nothing behind. The separator
    // goes only between tokens, and a null one joins them directly.
    struct Case {
        const char *text, *delimiters, *separator, *joined;
    } cases[] = {
        {"555-123-4567", "-", nullptr, "5551234567"},
        {"  John   Ronald  Tolkien ", " ", " ", "John Ronald Tolkien"},
        {"---", "-", nullptr, ""},
        {"  ", " ", " ", ""},
        {"", " ", " ", ""},
        {nullptr, " ", " ", ""},
        {"single", " ", " ", "single"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(JoinTokens(c.text, c.delimiters, c.separator), c.joined)
            << (c.text ? c.text : "(null)");
}

TEST(Strings, IsDigitsOrAndMakeString)
{
    EXPECT_TRUE(IsDigitsOr("555-123-4567", '-'));
    // Empty text passes because it holds no character to object to, so a caller that needs a digit
    // has to check for that itself.
    EXPECT_TRUE(IsDigitsOr("", '-'));
    EXPECT_FALSE(IsDigitsOr("+1 555-123", '-'));
    EXPECT_FALSE(IsDigitsOr("555 123", '-'));
    EXPECT_EQ(MakeString(nullptr), "");
    EXPECT_EQ(MakeString("x"), "x");
}

TEST(Strings, ReadIntegerHasAtoiSemanticsWithoutOverflow)
{
    // Reading skips leading blanks and stops at the first character that does not fit, so "3725.9"
    // gives 3725 and text without a number gives 0. A number too large stays at INT64_MAX instead
    // of wrapping.
    struct Case {
        const char *text;
        long long value;
    } cases[] = {{"42", 42},         {"-17", -17},         {"412345678.9", 412345678},
                 {"abc", 0},         {"", 0},              {nullptr, 0},
                 {" 12x", 12},       {"3725.9", 3725},     {"700000000000000000", 700000000000000000},
                 {"99999999999999999999999", INT64_MAX}};
    for (const Case &c : cases)
        EXPECT_EQ(ReadInteger(c.text), c.value) << (c.text ? c.text : "(null)");
}

TEST(BigEndian, Readers)
{
    // The second argument of a reader is a byte offset. The same four bytes at 2 are read signed
    // and unsigned, and the eight from 6 hold 2 to the power 32 and end exactly with the array.
    const unsigned char bytes[] = {0x81, 0xA4, 0xFF, 0xFF, 0xFF, 0xFE, 0x00, 0x00,
                                   0x00, 0x01, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(ReadBigEndianUInt16(bytes, 0), 0x81A4);
    EXPECT_EQ(ReadBigEndianInt32(bytes, 2), -2);
    EXPECT_EQ(ReadBigEndianUInt32(bytes, 2), 0xFFFFFFFEu);
    EXPECT_EQ(ReadBigEndianInt64(bytes, 6), 0x0000000100000000LL);
}

TEST(Plists, SniffAndReadFiles)
{
    test::TempDir dir;
    test::DeviceFacts facts{std::string("Phone"), std::nullopt, std::nullopt};
    // The cut file keeps the binary header but loses the trailer at its end, so it looks like a
    // binary list and still must not parse.
    struct Case {
        const char *name;
        std::string bytes;
        bool parses;
    } cases[] = {
        {"xml", test::InfoPlistBytes(facts, test::PlistFormat::Xml), true},
        {"bin", test::InfoPlistBytes(facts, test::PlistFormat::Binary), true},
        {"empty", "", false},
        {"short", "bplist0", false},
        {"garbage", "\x01\x02not a plist at all", false},
        {"cut binary", test::InfoPlistBytes(facts, test::PlistFormat::Binary).substr(0, 30), false},
    };
    for (const Case &c : cases) {
        std::string path = dir.Path() + c.name;
        std::FILE *out = std::fopen(path.c_str(), "wb");
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), out);
        std::fclose(out);
        plist_t root = br::ReadPlistFile(path, br::kMostFactsPlistBytes);
        EXPECT_EQ(root != nullptr, c.parses) << c.name;
        plist_free(root);
    }
    EXPECT_EQ(br::ReadPlistFile(dir.Path() + "missing", br::kMostFactsPlistBytes), nullptr);
    // The header is eight bytes, the magic and a two-digit version; one byte less is not enough.
    EXPECT_FALSE(br::IsBinaryPlist("bplist0", 7));
    EXPECT_TRUE(br::IsBinaryPlist("bplist00", 8));
}

TEST(Plists, DictSetStringStoresNullAsEmpty)
{
    plist_t dict = plist_new_dict();
    // The cast selects the C string form, as a std::string cannot be made from null.
    DictSetString(dict, "a", static_cast<const char *>(nullptr));
    DictSetString(dict, "b", std::string("text"));
    char *a = nullptr, *b = nullptr;
    plist_get_string_val(plist_dict_get_item(dict, "a"), &a);
    plist_get_string_val(plist_dict_get_item(dict, "b"), &b);
    EXPECT_STREQ(a, "");
    EXPECT_STREQ(b, "text");
    // plist_get_string_val hands out copies that the caller frees, while the items themselves
    // belong to the dictionary and go with it.
    std::free(a);
    std::free(b);
    plist_free(dict);
}

} // namespace
