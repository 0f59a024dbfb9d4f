#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <algorithm>
#include <memory>

#include "base/kind.h"
#include "base/note_text.h"
#include "base/vel_base.h"
#include "base/veltool.h"
#include "support/backup_builder.h"

namespace {

struct Item : VelBase {
    int value = 7;
};

std::string CapturedReport()
{
    testing::internal::CaptureStdout();
    VelReportLeaks();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

long LiveCount()
{
    // Releasing an address that was never registered reports 0 and changes
    // nothing, so register a probe to read the count.
    Item probe;
    long count = VelTrack("probe", 1, "velNEW", 1, &probe) - 1;
    VelTrack("probe", 1, "velDELETE", 0, &probe);
    return count;
}

TEST(Tracker, NewThenDeleteLeavesCountAndReportClean)
{
    long before = LiveCount();
    Item *item = VEL_NEW(new Item);
    EXPECT_EQ(LiveCount(), before + 1);
    std::string report = CapturedReport();
    EXPECT_NE(report.find("base_test.cpp"), std::string::npos);
    EXPECT_NE(report.find(":velNEW:1:"), std::string::npos);
    VEL_DELETE(item);
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(LiveCount(), before);
    EXPECT_EQ(CapturedReport(), "leak obj num " + std::to_string(before) + "\n");
}

TEST(Tracker, SecondReleaseOfSameAddressChangesNothing)
{
    Item item;
    long before = LiveCount();
    VelTrack(__FILE__, __LINE__, "velNEW", 1, &item);
    EXPECT_EQ(VelTrack(__FILE__, __LINE__, "velDELETE", 0, &item), before);
    EXPECT_EQ(VelTrack(__FILE__, __LINE__, "velDELETE", 0, &item), 0);
    EXPECT_EQ(LiveCount(), before);
}

// Addresses that all fall on one run of the tracker's table (multiples of
// 2^24 share their low bits) and many ordinary objects besides, released in an
// order unlike their addresses: every release finds its object, and the report
// lists exactly the survivors, in ascending address order.
TEST(Tracker, ObjectsReleasedInAnyOrderLeaveExactlyTheSurvivors)
{
    const long before = LiveCount();
    std::vector<std::uintptr_t> addresses;
    for (std::uintptr_t k = 1; k <= 300; ++k)
        addresses.push_back(k << 24);
    std::vector<std::unique_ptr<Item>> items(3000);
    for (auto &item : items) {
        item = std::make_unique<Item>();
        addresses.push_back(reinterpret_cast<std::uintptr_t>(item.get()));
    }
    for (std::uintptr_t address : addresses)
        VelTrack("base_test", 1, "velNEW", 1, reinterpret_cast<const void *>(address));
    std::vector<std::uintptr_t> survivors;
    // i times a number prime to the count runs through every index once, scrambled.
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        const std::uintptr_t address = addresses[i * 2654435761u % addresses.size()];
        if (address % 7 == 3 || (address >> 24) % 5 == 2)
            survivors.push_back(address);
        else
            EXPECT_NE(VelTrack("base_test", 2, "velDELETE", 0, reinterpret_cast<const void *>(address)), 0);
    }
    EXPECT_EQ(LiveCount(), before + static_cast<long>(survivors.size()));
    std::sort(survivors.begin(), survivors.end());
    const std::string report = CapturedReport();
    std::size_t at = 0;
    for (std::uintptr_t address : survivors) {
        at = report.find(":velNEW:1:" + std::to_string(static_cast<std::intptr_t>(address)) + "\n", at);
        ASSERT_NE(at, std::string::npos) << "survivors are reported once each, in address order";
    }
    for (std::uintptr_t address : survivors)
        VelTrack("base_test", 3, "velDELETE", 0, reinterpret_cast<const void *>(address));
    EXPECT_EQ(LiveCount(), before);
}

TEST(Tracker, DeleteOfNullDoesNotTouchTracker)
{
    long before = LiveCount();
    Item *item = nullptr;
    VEL_DELETE(item);
    EXPECT_EQ(LiveCount(), before);
}

TEST(VelCheck, IntactObjectPassesNullAndDestroyedStop)
{
    Item item;
    EXPECT_EQ(VelCheck(&item), &item);
    Item copy = item; // a copy carries its own mark
    EXPECT_EQ(VelCheck(&copy)->value, 7);
    Item *none = nullptr;
    EXPECT_DEATH(VelCheck(none), "");
    alignas(Item) unsigned char storage[sizeof(Item)];
    Item *gone = new (storage) Item;
    gone->~Item();
    EXPECT_DEATH(VelCheck(gone), "");
}

TEST(Veltool, FileSizeAndOpenOnNonAsciiPath)
{
    test::TempDir dir;
    std::string path = dir.Path() + "Zoë Ångström 文件.bin";
    std::FILE *out = VELfopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("12345", out);
    std::fclose(out);
    EXPECT_EQ(VELGetFileSize(path.c_str()), 5u);
    EXPECT_EQ(VELGetFileSize((dir.Path() + "missing").c_str()), 0u);
    EXPECT_EQ(VELGetFileSize(dir.Path().c_str()), 0u); // a folder has nothing to read
    EXPECT_EQ(VELfopen((dir.Path() + "missing").c_str(), "rb"), nullptr);
}

TEST(Veltool, OneUnitToUtf8)
{
    struct Case {
        char16_t unit;
        const char *utf8;
    } cases[] = {{u'A', "A"}, {u'\u00e9', "\xc3\xa9"}, {u'\u6587', "\xe6\x96\x87"},
                 {0xD83D, "\xef\xbf\xbd"}};
    for (const Case &c : cases) {
        char out[4] = {0};
        VELOneUnicode2UTF8(&c.unit, 2, out);
        EXPECT_STREQ(out, c.utf8);
    }
    EXPECT_NE(VELIsLittleEndian(), 0); // every host we build for
}

TEST(NoteText, HtmlBodiesBecomeTextAndPlainOnesStay)
{
    const struct {
        const char *body;
        const char *text;
    } cases[] = {
        {"Title<div>Body with &amp; and &lt;b&gt;</div><div><br></div><div>After a blank line</div>",
         "Title\nBody with & and <b>\n\nAfter a blank line"},
        {"<div>caf&#233; &#x1F600;<br/>two</div><div><br></div>", "caf\u00e9 \U0001F600\ntwo"},
        {"<DIV>Upper</DIV><p>para</p>&unknown; &", "Upper\npara\n&unknown; &"},
        {"a < b and c > d &amp; e", "a < b and c > d &amp; e"}, // plain text of a newer note
        {"x <bdiv> <divx> </brx> y", "x <bdiv> <divx> </brx> y"}, // no tag it knows
        {"<p>&#xD800; &#0; &#;</p>", "&#xD800; &#0; &#;"},           // no such characters
    };
    for (const auto &c : cases)
        EXPECT_EQ(NoteText(c.body), c.text) << c.body;
}

} // namespace
