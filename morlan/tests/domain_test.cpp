// The binding, the task runner and the image helpers.
#include <atomic>
#include <cstring>
#include <thread>
#include <cstdlib>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/rawbmp.h>

#include "domain/kind_table.h"
#include "app/image_util.h"
#include "backupreader.h"
#include "domain/bwq_observer.h"
#include "domain/domain_ib.h"
#include "domain/export_conversation.h"
#include "domain/export_csv.h"
#include "domain/record_builder.h"
#include "domain/value_relay.h"
#include "domain/jpeg_thumbnail.h"
#include "domain/thumbnail_queue.h"
#include "gui_test.h"
#include "window/content/kind_columns.h"
#include "window/content/nv_recovery_list_window.h"
#include "support/backup_builder.h"
#include "support/media_writer.h"
#include "support/sample_backup.h"
#include "base/csv_table.h"

namespace {

// A copy of what a task event carried, kept because the event itself is gone once its handler
// returns.
struct Event {
    int id;
    wxString text;
    // A pointer sent as an integer. The collector does not free it; a test casts it back to the
    // type that the event's id implies.
    long payload;
};

// Collects the task events queued to it.
class Collector : public wxEvtHandler {
public:
    // The handler is bound without an id, so it takes thread events of whatever id. It runs when
    // the test's own thread yields, not on the task's thread, so the vector needs no lock.
    Collector()
    {
        Bind(wxEVT_THREAD, [this](wxThreadEvent &event) {
            events.push_back({event.GetId(), event.GetString(), event.GetExtraLong()});
        });
    }
    // Runs the event loop until count events arrived (or a few seconds passed).
    void WaitFor(std::size_t count)
    {
        // Gives up quietly after 1000 rounds. A caller therefore has to check what arrived, or it
        // would index into a vector shorter than it expects.
        for (int i = 0; i < 1000 && events.size() < count; ++i)
            Yield(1);
    }
    std::vector<Event> events;
};

wxColour Pixel(const wxBitmap &bitmap, int x, int y)
{
    // Converts the whole bitmap for one pixel, which is fine for the tiny bitmaps here but slow in
    // a loop over a large one.
    wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

wxBitmap Solid(int width, int height, const wxColour &colour)
{
    // The depth of 24 bits is given so that the bitmap has no alpha channel and colours compare
    // exactly.
    wxBitmap bitmap(width, height, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    return bitmap;
}

TEST(ImageUtil, TileCoversTargetFromOriginAndClipsAtEdges)
{
    wxBitmap tile = Solid(10, 10, *wxRED);
    {
        // The inner block ends the DC's life, which deselects the bitmap; it must not be used
        // elsewhere while it is still selected for drawing.
        wxMemoryDC dc(tile);
        dc.SetPen(*wxGREEN_PEN);
        dc.DrawPoint(0, 0);
    }
    // Neither side is a multiple of 10: tiles start at x 0, 10 and 20 and at y 0 and 10, and the
    // last column and row are cut to 5 pixels. The green dot at a tile's origin shows where each
    // one was placed.
    wxBitmap target = Solid(25, 15, *wxBLUE);
    EXPECT_TRUE(ImageUtil::TileBitmap(target, tile));
    for (wxPoint origin : {wxPoint(0, 0), wxPoint(10, 0), wxPoint(20, 0), wxPoint(0, 10), wxPoint(20, 10)})
        EXPECT_EQ(Pixel(target, origin.x, origin.y), *wxGREEN) << origin.x << "," << origin.y;
    EXPECT_EQ(Pixel(target, 24, 14), *wxRED);
    // The crop starts one pixel before the tile origin at (20, 10). Its (1, 1) is thus that tile's
    // green dot, and its (0, 0) is the target's (19, 9), the red last pixel of the tile before.
    wxBitmap piece = ImageUtil::CropBitmap(target, 19, 9, 3, 3);
    EXPECT_EQ(piece.GetSize(), wxSize(3, 3));
    EXPECT_EQ(Pixel(piece, 1, 1), *wxGREEN);
    EXPECT_EQ(Pixel(piece, 0, 0), *wxRED);
}

// A background grows by its middle column and row; its edges stay as drawn.
TEST(ImageUtil, StretchRepeatsTheMiddleAndKeepsTheEdges)
{
    // In a 5 x 5 piece the middle is column 2 and row 2. Red marks two opposite corners, and green
    // marks the top of the middle column, so the pixels show which source column each result
    // column came from.
    wxBitmap piece = Solid(5, 5, *wxBLUE);
    {
        wxMemoryDC dc(piece);
        dc.SetPen(*wxRED_PEN);
        dc.DrawPoint(0, 0);
        dc.DrawPoint(4, 4);
        dc.SetPen(*wxGREEN_PEN);
        dc.DrawPoint(2, 0); // the middle column
    }
    // Growing from 5 to 12 columns adds 7, so source column 2 fills columns 2 to 9, column 3 lands
    // on 10 and column 4 on 11. Likewise 9 rows put source row 4 on row 8.
    const wxBitmap wide = ImageUtil::StretchBitmap(piece, 12, 9);
    ASSERT_EQ(wide.GetSize(), wxSize(12, 9));
    EXPECT_EQ(Pixel(wide, 0, 0), *wxRED);
    EXPECT_EQ(Pixel(wide, 11, 8), *wxRED) << "the far corner moved with the edge";
    for (int x = 2; x <= 9; ++x)
        EXPECT_EQ(Pixel(wide, x, 0), *wxGREEN) << x;
    EXPECT_EQ(Pixel(wide, 10, 0), *wxBLUE);
    EXPECT_EQ(Pixel(wide, 5, 5), *wxBLUE);
    // A target smaller than the piece has no room for the edges, so the piece keeps its own 5 x 5.
    EXPECT_EQ(ImageUtil::StretchBitmap(piece, 3, 3).GetSize(), wxSize(5, 5)) << "never smaller";
}

TEST(ImageUtil, ThemeEntriesLoadAndMissingOnesAreNull)
{
    // LoadBitmap hands over a bitmap that the caller must delete, and null when the entry is
    // missing; GetBitmap returns a value instead, so there a missing entry is a bitmap that is not
    // Ok.
    std::unique_ptr<wxBitmap> lock(ImageUtil::LoadBitmap("image/base/lock.png", wxBITMAP_TYPE_PNG));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->GetSize(), wxSize(16, 16));
    EXPECT_EQ(ImageUtil::LoadBitmap("image/base/none.png", wxBITMAP_TYPE_PNG), nullptr);
    EXPECT_FALSE(ImageUtil::GetBitmap("image/base/none.png", wxBITMAP_TYPE_PNG).IsOk());
}

TEST(DomainIB, ThumbnailSizeKeepsInsideHundredSquare)
{
    // The longer side shrinks to 100 and the other follows, rounded down but at least 1: 150 x 100
    // gives 100 x 66, not 67, and 60 x 3000 gives 2 x 100. A picture already inside the square
    // keeps its size, as 50 x 40 does, and an empty one becomes 1 x 1.
    struct Case {
        int w, h, tw, th;
    } cases[] = {{400, 200, 100, 50}, {200, 400, 50, 100}, {1000, 1000, 100, 100}, {4032, 3024, 100, 75},
                 {3024, 4032, 75, 100}, {50, 40, 50, 40},   {300, 60, 100, 20},     {60, 3000, 2, 100},
                 {1, 1, 1, 1},          {0, 0, 1, 1},       {160, 160, 100, 100},   {512, 512, 100, 100},
                 {150, 100, 100, 66}};
    for (const Case &c : cases)
        EXPECT_EQ(DomainIB::ThumbnailSize(c.w, c.h), wxSize(c.tw, c.th)) << c.w << "x" << c.h;
}

// Hands a result tree to a builder as the reader hands a result over.
void Walk(plist_t node, RecordBuilder &builder)
{
    // The walk goes depth first and makes one builder call for each opening, key, value and
    // closing, so the builder sees a flat stream and has to keep track of the nesting itself.
    switch (plist_get_node_type(node)) {
    case PLIST_ARRAY:
        builder.BeginArray();
        for (std::uint32_t i = 0; i < plist_array_get_size(node); ++i)
            Walk(plist_array_get_item(node, i), builder);
        builder.End();
        break;
    case PLIST_DICT: {
        builder.BeginDict();
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        // The iterator signals its end with a null value, not with a return code.
        for (;;) {
            char *key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iter, &key, &value);
            if (value == nullptr)
                break;
            // A key comes straight before its value. Its text is freed at once, before the value
            // is walked, so the builder cannot lean on this pointer after the call.
            builder.Key(key);
            std::free(key);
            Walk(value, builder);
        }
        std::free(iter);
        builder.End();
        break;
    }
    case PLIST_UINT: {
        std::uint64_t value = 0;
        plist_get_uint_val(node, &value);
        builder.Uint(value);
        break;
    }
    default: {
        std::uint64_t length = 0;
        // The pointer leads into the node itself and is not to be freed; the length goes along
        // with it, so the builder need not look for a terminating zero.
        const char *text = plist_get_string_ptr(node, &length);
        builder.Text(text, length);
    }
    }
}

RecordList *ToRecords(int kind, plist_t result)
{
    // A null result, which stands for a category that gave nothing, skips the walk and still
    // yields an empty list, not null. The result stays the caller's to free, while the list and
    // the records in it become the caller's too.
    RecordBuilder builder(kind);
    if (result != nullptr)
        Walk(result, builder);
    return builder.Take();
}

plist_t Dict(std::initializer_list<std::pair<const char *, plist_t>> items)
{
    plist_t dict = plist_new_dict();
    // The dictionary takes over each value, so freeing the outermost node frees a whole test tree
    // and the inner nodes must not be freed apart.
    for (const auto &item : items)
        plist_dict_set_item(dict, item.first, item.second);
    return dict;
}

// What a catalogue's problem makes of a backup in the list: a backup this
// user may not read is said so, not called damaged.
TEST(DomainIB, TheListNamesWhyABackupCannotBeRead)
{
    // The words before the colon decide the note behind the name, and the details after it are not
    // shown. A missing catalogue reads as "no data", and no problem leaves the bare name.
    const struct {
        const char *problem;
        const char *shown;
    } cases[] = {{"permission denied: Manifest.db cannot be read", "Phone (permission denied)"},
                 {"damaged: Manifest.mbdb lacks its signature", "Phone (damaged)"},
                 {"no catalogue: neither Manifest.db nor Manifest.mbdb can be opened", "Phone (no data)"},
                 {nullptr, "Phone"}};
    for (const auto &c : cases) {
        BackupEntry entry{};
        // The field is a plain C string that is released with free below, hence a copy from strdup
        // and not the literal.
        entry.catalogueProblem = c.problem != nullptr ? strdup(c.problem) : nullptr;
        Device device;
        device.deviceName = "Phone";
        device.entry = &entry;
        DomainIB::ReadCatalogueState(&device);
        EXPECT_EQ(NvRecoveryListWindow::RowName(device), c.shown) << (c.problem ? c.problem : "none");
        std::free(entry.catalogueProblem);
        // The entry lives on this stack frame, so the device lets go of it before its destructor
        // runs.
        device.entry = nullptr;
    }
}

// A recovered message whose side was lost says none in the exports, and
// "Someone" wrote it; the others keep their side with their marks.
TEST(DomainIB, AMessageWithoutItsSideIsNeitherSentNorReceived)
{
    plist_t messages = plist_new_array();
    // This message has no "type" key at all, which is what makes its side unknown; a type of 0
    // would be a known side.
    plist_array_append_item(messages, Dict({{"text", plist_new_string("lost its end")}, {"date", plist_new_string("")},
                                            {"deleted", plist_new_string("recovered")},
                                            {"recovered", plist_new_string("partly")}}));
    plist_array_append_item(messages, Dict({{"text", plist_new_string("whole")}, {"type", plist_new_uint(1)},
                                            {"deleted", plist_new_string("recently")}}));
    plist_t result = plist_new_array();
    plist_array_append_item(result, Dict({{"another", plist_new_string("Anna")}, {"message", messages}}));
    std::unique_ptr<RecordList> records(ToRecords(KIND_MESSAGES, result));
    // The tree can go before the records are looked at, because they hold copies of its texts.
    plist_free(result);
    ASSERT_EQ(records->size(), 1u);
    const Sms &sms = *static_cast<const Sms *>((*records)[0]);
    ASSERT_EQ(sms.messages.size(), 2u);
    EXPECT_FALSE(sms.messages[0]->sideKnown);
    EXPECT_TRUE(sms.messages[1]->sideKnown);
    EXPECT_EQ(MessageAuthor(sms, *sms.messages[0]), "Someone");
    // The list {0} picks the one conversation by its index. The table has a heading row first, so
    // the two messages are rows 1 and 2, and column 3 joins the side with the deletion marks:
    // without a side only the bracket remains.
    const csv::Table table = CsvTable(KIND_MESSAGES, *records, {0}, DomainExport::Links());
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[1][3], "(Deleted, partly recovered)");
    EXPECT_EQ(table[2][3], "Sent (Recently Deleted)");
    // The list holds bare pointers and its own end does not delete them, so the records are
    // deleted one by one here.
    for (VelBase *record : *records)
        delete record;
}

// The calendar lists its items by start, in the order read where they
// start together, and those without a start last.
TEST(DomainIB, CalendarItemsAreInDateOrder)
{
    // The items are given out of order on purpose. "2025-11-05" without a time sorts before
    // "2025-11-05 09:00:00", Yoga stays ahead of Standup because both start at the same moment and
    // Yoga was read first, and the empty start goes last although a plain text comparison would
    // put it first.
    plist_t result = plist_new_array();
    for (const auto &[title, start] : std::initializer_list<std::pair<const char *, const char *>>{
             {"Yoga", "2025-11-06 09:00:00"}, {"Someday", ""}, {"Dentist", "2025-11-05 09:00:00"},
             {"Standup", "2025-11-06 09:00:00"}, {"Birthday", "2025-11-05"}})
        plist_array_append_item(result, Dict({{"title", plist_new_string(title)}, {"start_date", plist_new_string(start)}}));
    std::unique_ptr<RecordList> records(ToRecords(KIND_CALENDAR, result));
    plist_free(result);
    std::vector<wxString> titles;
    for (const VelBase *record : *records)
        titles.push_back(static_cast<const Calendar *>(record)->title);
    EXPECT_EQ(titles, std::vector<wxString>({"Birthday", "Dentist", "Yoga", "Standup", "Someday"}));
    for (VelBase *record : *records)
        delete record;
}

TEST(DomainIB, ConversionKeepsEveryContactPairAndEmptiesMissingKeys)
{
    // The properties come as an array of dictionaries with one pair each, since a single
    // dictionary could not hold "Mobile" twice. The result is a vector of pairs for the same
    // reason; a map would lose 5551 or 5552.
    plist_t properties = plist_new_array();
    plist_array_append_item(properties, Dict({{"Mobile", plist_new_string("5551")}}));
    plist_array_append_item(properties, Dict({{"Mobile", plist_new_string("5552")}}));
    plist_array_append_item(properties, Dict({{"", plist_new_string("no label")}}));
    // A number where a text belongs keeps its label but gives an empty value, so the pair is not
    // lost.
    plist_array_append_item(properties, Dict({{"Home", plist_new_uint(7)}}));
    plist_t result = plist_new_array();
    plist_array_append_item(result, Dict({{"name", plist_new_string("Zoë")}, {"properties", properties}}));
    std::unique_ptr<RecordList> records(ToRecords(KIND_CONTACTS, result));
    plist_free(result);
    ASSERT_EQ(records->size(), 1u);
    Contact *contact = static_cast<Contact *>((*records)[0]);
    EXPECT_EQ(contact->name, wxString::FromUTF8("Zoë"));
    // The result had no such key, and the field is then empty.
    EXPECT_EQ(contact->organization, "");
    ASSERT_EQ(contact->properties.size(), 4u);
    EXPECT_EQ(contact->properties[0], std::make_pair(wxString("Mobile"), wxString("5551")));
    EXPECT_EQ(contact->properties[1], std::make_pair(wxString("Mobile"), wxString("5552")));
    EXPECT_EQ(contact->properties[2], std::make_pair(wxString(), wxString("no label")));
    EXPECT_EQ(contact->properties[3], std::make_pair(wxString("Home"), wxString()));
    delete contact;
}

TEST(DomainIB, ConversionOfMessagesAndSizes)
{
    plist_t messages = plist_new_array();
    // The type is taken over as the number read, even one beyond the usual 0 and 1.
    plist_array_append_item(messages, Dict({{"text", plist_new_string("hi")}, {"type", plist_new_uint(5)}}));
    plist_t attachments = plist_new_array();
    plist_array_append_item(attachments, Dict({{"name", plist_new_string("IMG_1.HEIC")},
                                               {"mime", plist_new_string("image/heic")},
                                               {"path", plist_new_string("/b/ab/abcd")},
                                               {"size", plist_new_uint(7)}}));
    // The bytes EF BF BC are U+FFFC, the character that holds an attachment's place in a text.
    // Both go, and so do the spaces left at the ends, which leaves "look".
    plist_array_append_item(messages, Dict({{"text", plist_new_string("\xEF\xBF\xBC look \xEF\xBF\xBC")},
                                            {"attachments", attachments}}));
    plist_t result = plist_new_array();
    plist_array_append_item(result, Dict({{"phone", plist_new_string("555")}, {"message", messages}}));
    // A conversation without a "message" key becomes one with no messages and is not dropped, so
    // the list keeps two entries.
    plist_array_append_item(result, Dict({{"phone", plist_new_string("556")}}));
    std::unique_ptr<RecordList> chats(ToRecords(KIND_MESSAGES, result));
    ASSERT_EQ(chats->size(), 2u);
    Sms *first = static_cast<Sms *>((*chats)[0]);
    ASSERT_EQ(first->messages.size(), 2u);
    EXPECT_EQ(first->messages[0]->text, "hi");
    EXPECT_EQ(first->messages[0]->type, 5u);
    EXPECT_TRUE(first->messages[0]->attachments.empty());
    EXPECT_EQ(first->messages[1]->text, "look") << "the placeholders of attachments are no text";
    ASSERT_EQ(first->messages[1]->attachments.size(), 1u);
    const Attachment &picture = first->messages[1]->attachments[0];
    EXPECT_EQ(picture.name + "|" + picture.mime + "|" + picture.path, "IMG_1.HEIC|image/heic|/b/ab/abcd");
    EXPECT_EQ(picture.size, 7u);
    EXPECT_TRUE(picture.IsPicture());
    EXPECT_TRUE(static_cast<Sms *>((*chats)[1])->messages.empty());
    for (VelBase *record : *chats)
        delete record;
    plist_free(result);

    // Sizes turn into display text in units of 1024: 1536 / 1024 is "1.5 KB". A memo without a
    // size counts as 0 bytes.
    result = plist_new_array();
    plist_array_append_item(result, Dict({{"name", plist_new_string("m.wav")}, {"size", plist_new_uint(1536)}}));
    plist_array_append_item(result, Dict({{"name", plist_new_string("n.wav")}}));
    std::unique_ptr<RecordList> memos(ToRecords(KIND_VOICE_MEMOS, result));
    EXPECT_EQ(static_cast<VoiceMemos *>((*memos)[0])->size, "1.5 KB");
    EXPECT_EQ(static_cast<VoiceMemos *>((*memos)[1])->size, "0 B");
    for (VelBase *record : *memos)
        delete record;
    plist_free(result);
    std::unique_ptr<RecordList> none(ToRecords(KIND_NOTES, nullptr));
    EXPECT_TRUE(none->empty());
}

class SampleBackups : public testing::Test {
protected:
    void SetUp() override
    {
        // The backup folder is looked up below this variable, so it is set before the service
        // exists and before devices are listed; otherwise the tests would read the user's own
        // backups.
        setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
        test::WriteSampleBackups(home.Path() + "Apple Computer/MobileSync/Backup/");
        DomainIB::CreateService();
    }
    void TearDown() override
    {
        // The devices refer to the service's data, so they are deleted before the service is
        // freed.
        for (Device *device : devices)
            delete device;
        DomainIB::FreeService();
        unsetenv("XDG_CONFIG_HOME");
    }
    test::TempDir home;
    // Filled by a test that lists devices, and emptied by TearDown even when an assertion ended
    // that test early.
    std::vector<Device *> devices;
};

TEST_F(SampleBackups, ScanSendsEveryCategoryInOrder)
{
    devices = DomainIB::ListDevices();
    ASSERT_EQ(devices.size(), 4u);
    EXPECT_EQ(devices[0]->deviceName, wxString::FromUTF8("Erik’s iPhone 15"));
    EXPECT_EQ(devices[1]->deviceName, wxString::FromUTF8("Anna’s iPhone"));
    EXPECT_EQ(devices[2]->deviceName, "Family iPad");
    EXPECT_TRUE(devices[3]->locked);
    Device *phone = devices[1];
    Collector collector;
    // The record goes to the task with the thread and the test does not delete it. The collector
    // is on this stack, so the test must wait for the last event before it returns.
    TaskRecord *record = new TaskRecord;
    record->device = phone;
    record->target = &collector;
    StartTaskThread(new TaskThread(record, DomainIB::ScanAllKinds, nullptr, nullptr));
    collector.WaitFor(kKindCount);
    ASSERT_EQ(collector.events.size(), std::size_t(kKindCount));
    // Indexed by category number, not by the position in the scan order, which is why the loop
    // looks up kind first and then counts[kind].
    const std::size_t counts[] = {30, 20, 6, 10, 19, 10, 5, 5, 13, 6, 0, 3};
    for (int i = 0; i < kKindCount; ++i) {
        const int kind = DomainIB::kScanOrder[i];
        EXPECT_EQ(collector.events[i].id, kind);
        RecordList *records = reinterpret_cast<RecordList *>(collector.events[i].payload);
        ASSERT_NE(records, nullptr);
        EXPECT_EQ(records->size(), counts[kind]) << "category " << kind;
        // The list now hangs on the device, as it would in the program, and the test keeps no
        // ownership of its own.
        phone->results[kind] = records;
    }
    Contact *bjorn = static_cast<Contact *>((*phone->results[KIND_CONTACTS])[1]);
    EXPECT_EQ(bjorn->properties.size(), 2u);
}

// Enough calls that their values fill many batches, then a category with
// nothing: every record arrives whole, in order, under its own category.
TEST(ValueRelay, RecordsArriveWholeAcrossBatches)
{
    // Each call makes 14 visitor calls (a begin, six keys, six texts and an end), so 12000 calls
    // make 168,000, which has records straddle the border between one batch and the next.
    const int calls = 12000;
    ValueRelay relay;
    std::vector<std::pair<int, RecordList *>> built;
    // Build runs on the second thread until the relay is closed, while this thread plays the
    // scanner. The vector is written there and read here only after join, so it needs no lock.
    std::thread building([&] { relay.Build([&](int kind, RecordList *records) { built.emplace_back(kind, records); }); });
    const ScanVisitor &to = ValueRelay::kVisitor;
    relay.Begin(KIND_CALL_HISTORY);
    to.BeginArray(&relay);
    for (int i = 0; i < calls; ++i) {
        to.BeginDict(&relay);
        // The address is the one value that differs from call to call, so it shows a lost, doubled
        // or swapped record. This string dies at the end of the round, so the relay must not keep
        // a pointer to it.
        const std::string address = "+4670" + std::to_string(i);
        // These keys carry their own name as value, so a value that slipped to a neighbouring
        // field shows in the check below.
        for (const char *key : {"name", "date", "type", "duration", "service"}) {
            to.Key(&relay, key);
            to.Text(&relay, key, std::strlen(key));
        }
        to.Key(&relay, "address");
        to.Text(&relay, address.data(), address.size());
        to.End(&relay);
    }
    to.End(&relay);
    relay.Finish();
    // Begin and Finish with nothing between them must still hand over a list, an empty one, since
    // the receiver counts on one for each category.
    relay.Begin(KIND_NOTES);
    relay.Finish();
    // Close is what lets Build return, so it comes before join; the other way round, both threads
    // would wait for ever.
    relay.Close();
    building.join();
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[0].first, KIND_CALL_HISTORY);
    ASSERT_EQ(built[0].second->size(), static_cast<std::size_t>(calls));
    for (int i : {0, 1, calls / 2, calls - 1}) {
        auto *call = static_cast<CallHistory *>((*built[0].second)[i]);
        EXPECT_EQ(call->address, "+4670" + std::to_string(i));
        EXPECT_EQ(call->name + call->type + call->service, "nametypeservice");
    }
    EXPECT_EQ(built[1].first, KIND_NOTES);
    EXPECT_TRUE(built[1].second->empty());
    for (auto &[kind, records] : built) {
        for (VelBase *record : *records)
            delete record;
        delete records;
    }
}

// Thumbnail events for n photos, as "id first:last" lines.
std::vector<std::string> ThumbnailEvents(int count, const std::string &picture)
{
    // The list and its photos are on this side while the task works on them, so they must outlive
    // it; the wait for the final event sees to that.
    RecordList photos;
    for (int i = 0; i < count; ++i) {
        Photo *photo = new Photo;
        photo->path = picture;
        photos.push_back(photo);
    }
    Collector collector;
    TaskRecord *record = new TaskRecord;
    record->target = &collector;
    record->records = &photos;
    record->thumbnails = std::make_shared<ThumbnailQueue>(count);
    StartTaskThread(new TaskThread(record, DomainIB::LoadThumbnails, nullptr, nullptr));
    // One event for each run of twenty, rounded up, and one for the end: 45 photos give (45 + 19)
    // / 20 + 1 = 4, and none gives 1.
    collector.WaitFor(static_cast<std::size_t>((count + 19) / 20 + 1));
    std::vector<std::string> lines;
    for (const Event &event : collector.events) {
        lines.push_back(std::to_string(event.id) + " " + event.text.ToStdString());
        if (event.id == ThumbnailsReady) {
            // A ready event brings a record that its receiver has to delete; the closing event is
            // not treated so.
            std::unique_ptr<TaskRecord> payload(reinterpret_cast<TaskRecord *>(event.payload));
            EXPECT_EQ(payload->records, &photos);
        }
    }
    // The task does not set the photos' thumbnails itself; this step moves them over on the thread
    // that owns the photos. For no photos the range is 0 to -1 and nothing is taken.
    DomainIB::TakeThumbnails(photos, 0, count - 1);
    for (VelBase *photo : photos) {
        EXPECT_NE(static_cast<Photo *>(photo)->thumbnail, nullptr);
        delete photo;
    }
    return lines;
}

TEST(Thumbnails, EventsComeInRunsOfTwentyThenDone)
{
    test::TempDir dir;
    std::string picture = dir.Path() + "p.jpg";
    std::ofstream(picture, std::ios::binary) << test::LandscapeJpeg(400, 200, 1);
    using Lines = std::vector<std::string>;
    const std::string ready = std::to_string(ThumbnailsReady) + " ", done = std::to_string(ThumbnailsDone) + " ";
    // With no photos only the closing event comes. In the last case the file does not exist, and
    // failed decoding must not change the runs: 45 splits into 20, 20 and a short one of 5.
    EXPECT_EQ(ThumbnailEvents(0, picture), Lines({done}));
    EXPECT_EQ(ThumbnailEvents(20, picture), Lines({ready + "0:19", done}));
    EXPECT_EQ(ThumbnailEvents(45, dir.Path() + "unreadable.jpg"),
              Lines({ready + "0:19", ready + "20:39", ready + "40:44", done}));
}

TEST(Thumbnails, QueueGivesThePicturesInViewFirstAndDropsTheFarOnes)
{
    // Works on positions alone, with no picture or thread, so the order can be checked step by
    // step. Ranges include both ends.
    ThumbnailQueue queue(2000);
    int first = -1, last = -1;
    auto take = [&](int most) {
        return queue.Take(most, first, last) ? std::to_string(first) + ":" + std::to_string(last) : "none";
    };
    EXPECT_TRUE(queue.Focus(700));
    EXPECT_EQ(take(20), "700:719");
    EXPECT_TRUE(queue.Focus(710)); // scrolled a little: what is taken is not taken again
    EXPECT_EQ(take(20), "720:739");
    // The focus is at 710, and the queue looks 500 places on from there, so the last one is 710 +
    // 500 - 1 = 1209 although 1000 were asked for.
    EXPECT_EQ(take(1000), "740:1209") << "no further than kAhead past the focus";
    EXPECT_EQ(take(20), "none");
    // Focus tells whether anything near is left to take. From 700 on, the whole reach has been
    // handed out already, so there is nothing.
    EXPECT_FALSE(queue.Focus(700));
    EXPECT_EQ(queue.Delivered(700, 1209), std::vector<int>());
    EXPECT_TRUE(queue.Focus(1900)); // far down: the thumbnails far above go
    // From 1900 the reach would pass the end, so it stops at the last picture, 1999, and gives 100
    // of the 200 asked for.
    EXPECT_EQ(take(200), "1900:1999");
    // Delivered returns the positions whose thumbnails are now too far from the focus to keep: 700
    // to 1209, which is 510. The caller has to release those, and the queue counts them as not
    // taken, so they can be asked for again.
    const std::vector<int> dropped = queue.Delivered(1900, 1999);
    ASSERT_EQ(dropped.size(), 510u);
    EXPECT_EQ(dropped.front(), 700);
    EXPECT_EQ(dropped.back(), 1209);
    EXPECT_TRUE(queue.Focus(1000)); // back up: they are decoded again
    EXPECT_EQ(take(20), "1000:1019");
}

TEST(Thumbnails, UnreadablePictureGetsThePlaceholderAndAVideoItsFilm)
{
    std::vector<Photo *> photos = {new Photo, new Photo, new Photo};
    test::TempDir dir;
    photos[0]->path = dir.Path() + "p.jpg";
    std::ofstream(photos[0]->path.ToStdString(), std::ios::binary) << test::LandscapeJpeg(400, 200, 2);
    photos[1]->path = dir.Path() + "not-a-picture";
    std::ofstream(photos[1]->path.ToStdString()) << "text";
    // The same unreadable file as before; only the name ending in MOV differs, so the name is what
    // picks the film symbol over the placeholder.
    photos[2]->path = photos[1]->path;
    photos[2]->file_name = "IMG_0004.MOV";
    RecordList records(photos.begin(), photos.end());
    Collector collector;
    TaskRecord *record = new TaskRecord;
    record->target = &collector;
    record->records = &records;
    record->thumbnails = std::make_shared<ThumbnailQueue>(3);
    StartTaskThread(new TaskThread(record, DomainIB::LoadThumbnails, nullptr, nullptr));
    // Three photos fit in one run, so there is one ready event and then the closing one.
    collector.WaitFor(2);
    delete reinterpret_cast<TaskRecord *>(collector.events[0].payload);
    DomainIB::TakeThumbnails(records, 0, 2);
    EXPECT_EQ(photos[0]->thumbnail->GetSize(), wxSize(100, 50));
    EXPECT_EQ(photos[1]->thumbnail->GetSize(), wxSize(100, 100)); // the placeholder
    // The film: dark where the placeholder is light.
    EXPECT_LT(photos[2]->thumbnail->ConvertToImage().GetRed(50, 30), 100);
    EXPECT_GT(photos[1]->thumbnail->ConvertToImage().GetRed(50, 30), 200);
    for (Photo *photo : photos)
        delete photo;
}

// Mean difference per channel between two images of one size.
double MeanDifference(const wxImage &a, const wxImage &b)
{
    // The loop runs over the size of the first image, three bytes a pixel, so the second must be
    // no smaller or it would be read past its end.
    const std::size_t bytes = static_cast<std::size_t>(a.GetWidth()) * a.GetHeight() * 3;
    double total = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        total += std::abs(int(a.GetData()[i]) - int(b.GetData()[i]));
    return total / bytes;
}

// What the command line prints for arguments (standard error left out).
std::string CliOutput(const std::string &arguments)
{
    // The shell splits the arguments, so callers quote paths themselves. When popen fails the
    // pointer is null, pclose is not called, the loop does not start and the output is empty.
    std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen((BACKUPREADER_CLI " " + arguments + " 2>/dev/null").c_str(), "r"),
                                                pclose);
    std::string out;
    char buffer[4096];
    for (std::size_t got; pipe && (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        out.append(buffer, got);
    return out;
}

// scan --format csv gives, for every text category of every sample with its
// deleted rows, the very file the program's CSV export writes of all its
// items (when no attachment was copied).
TEST_F(SampleBackups, TheToolsCsvIsTheProgramsExport)
{
    // The tool runs as a child process and inherits the zone, so both sides turn times into the
    // same local time; tzset makes this process take it up as well.
    setenv("TZ", "America/New_York", 1);
    tzset();
    // The tool reads the password from the environment, while this process unlocks its own entry
    // with the same one below.
    setenv("BACKUPREADER_PASSWORD", test::kSamplePassword, 1);
    const std::string root = home.Path() + "Apple Computer/MobileSync/Backup/";
    RecoveryService *service = CreateDataRecoveryService();
    BackupEntry *list = service->ListBackupsIn(root.c_str());
    int rows = 0;
    for (BackupEntry *entry = list; entry != nullptr; entry = entry->next) {
        if (entry->isLocked != 0) {
            ASSERT_EQ(service->UnlockBackup(entry, test::kSamplePassword, nullptr, nullptr), UNLOCK_OK);
        }
        // Has to match the --deleted all given to the tool, or the two would list different rows.
        entry->deletedItems = BR_DELETED_ALL;
        std::string folder = entry->folderPath;
        folder.pop_back();
        for (int kind : {KIND_CALL_HISTORY, KIND_CONTACTS, KIND_MESSAGES, KIND_NOTES, KIND_SAFARI, KIND_CALENDAR,
                         KIND_REMINDERS, KIND_VOICEMAIL}) {
            plist_t result = service->ScanKind(entry, static_cast<KindSelector>(kind));
            std::unique_ptr<RecordList> records(ToRecords(kind, result));
            plist_free(result);
            // The export writes just the rows whose indexes it is given, so "everything" is
            // spelled out as 0 to size - 1.
            std::vector<int> all(records->size());
            for (std::size_t i = 0; i < all.size(); ++i)
                all[i] = static_cast<int>(i);
            const csv::Table table = CsvTable(kind, *records, all, DomainExport::Links());
            // The heading row is not counted.
            rows += static_cast<int>(table.size()) - 1;
            EXPECT_EQ(CliOutput("scan --deleted all --format csv '" + folder + "' " + std::to_string(kind)),
                      csv::Text(table))
                << folder << " " << kind;
            for (VelBase *record : *records)
                delete record;
        }
    }
    service->FreeBackupList(list);
    FreeiDeviceBackupService(service);
    unsetenv("BACKUPREADER_PASSWORD");
    unsetenv("TZ");
    tzset();
    // Two empty outputs would be equal too; this makes sure that the comparisons were of real
    // rows.
    EXPECT_GT(rows, 200);
}

TEST(Thumbnails, ReducedScaleDecodeLooksLikeTheFullDecode)
{
    test::TempDir dir;
    // 800 x 600 decodes at 1/8 straight to 100 x 75, with no scaling after;
    // 1000 x 700 and a portrait picture need one.
    for (wxSize size : {wxSize(800, 600), wxSize(1000, 700), wxSize(600, 800)}) {
        std::string path = dir.Path() + "p.jpg";
        std::ofstream(path, std::ios::binary) << test::LandscapeJpeg(size.x, size.y, 5);
        wxImage fast = DecodeThumbnail(path);
        wxImage full = DecodeThumbnailFully(path);
        ASSERT_TRUE(fast.IsOk());
        // The exact size is checked before the pixels are, because the comparison needs two images
        // of one size.
        EXPECT_EQ(fast.GetSize(), DomainIB::ThumbnailSize(size.x, size.y));
        EXPECT_EQ(fast.GetSize(), full.GetSize());
        EXPECT_LT(MeanDifference(fast, full), 8.0) << size.x << "x" << size.y;
    }
    // A damaged JPEG is reported by libjpeg as an error, which must not end the process.
    std::ofstream(dir.Path() + "bad.jpg", std::ios::binary) << "\xFF\xD8\xFF\xE0 not really a picture";
    EXPECT_FALSE(DecodeThumbnail(dir.Path() + "bad.jpg").IsOk());
}

// A camera's JPEG gives the thumbnail stored in its EXIF block where that is
// at least the thumbnail's size and of the picture's shape, else is decoded.
TEST(Thumbnails, ACameraJpegFromItsOwnThumbnailWhereItFits)
{
    test::TempDir dir;
    auto thumbnail = [&dir](const std::string &bytes, const char *name) {
        std::ofstream(dir.Path() + name, std::ios::binary) << bytes;
        return DecodeThumbnail(dir.Path() + name);
    };
    // All pictures here use seed 7 and so show one scene; what tells the two ways apart is only
    // the loss from scaling and compression.
    const wxImage decoded = thumbnail(test::LandscapeJpeg(1600, 1200, 7, 90), "plain.jpg");
    const wxImage stored = thumbnail(test::LandscapeJpeg(160, 120, 7, 80), "small.jpg");
    const struct {
        int width, height;
        // The picture is 4:3 and needs 100 x 75. A stored 160 x 120 is large enough and of that
        // shape; 96 x 72 has the shape but is too small; 160 x 90 is large enough but 16:9, so the
        // last two are passed over.
        const wxImage &expected;
    } cases[] = {{160, 120, stored}, {96, 72, decoded}, {160, 90, decoded}};
    for (const auto &c : cases) {
        const wxImage made = thumbnail(test::CameraJpeg(1600, 1200, 7, c.width, c.height), "camera.jpg");
        ASSERT_TRUE(made.IsOk()) << c.width << "x" << c.height;
        EXPECT_EQ(made.GetSize(), wxSize(100, 75));
        // An exact 0 is asked for, since a mere likeness would let the wrong source pass.
        EXPECT_EQ(MeanDifference(made, c.expected), 0.0) << c.width << "x" << c.height;
    }
    EXPECT_GT(MeanDifference(stored, decoded), 0.0) << "the two ways differ, so the test sees which was taken";
}

TEST(Thumbnails, HeicFromItsOwnThumbnailOrItsPicture)
{
    test::TempDir dir;
    // The first round can use the small picture inside the file, the second has to decode the main
    // one; both must come out at 100 x 75 and look alike.
    for (bool withThumbnail : {true, false}) {
        const std::string path = dir.Path() + "IMG.HEIC";
        std::ofstream(path, std::ios::binary) << test::LandscapeHeic(640, 480, 3, withThumbnail);
        wxImage fast = DecodeThumbnail(path);
        wxImage full = DecodeThumbnailFully(path);
        ASSERT_TRUE(fast.IsOk()) << withThumbnail;
        EXPECT_EQ(fast.GetSize(), DomainIB::ThumbnailSize(640, 480));
        EXPECT_EQ(full.GetSize(), fast.GetSize());
        EXPECT_LT(MeanDifference(fast, full), 8.0) << withThumbnail;
    }
    // A file that says HEIC but is not one gets the placeholder.
    std::ofstream(dir.Path() + "bad.HEIC", std::ios::binary) << std::string("\0\0\0\x18" "ftypheic", 12) << "junk";
    EXPECT_FALSE(DecodeThumbnail(dir.Path() + "bad.HEIC").IsOk());
}

// A film shows its first frame, at the pictures' thumbnail size; one that
// cannot be decoded gets the film symbol.
TEST(Thumbnails, AVideoShowsItsFirstFrame)
{
    test::TempDir dir;
    // The name has no extension, so the film must be recognised by its content.
    const std::string path = dir.Path() + "stored";
    std::ofstream(path, std::ios::binary) << test::LandscapeMov(320, 240, 12, 4);
    const wxImage frame = DecodeThumbnail(path);
    ASSERT_TRUE(frame.IsOk());
    EXPECT_EQ(frame.GetSize(), DomainIB::ThumbnailSize(320, 240));
    // Sky above, green hills below: not the film symbol's dark frame.
    EXPECT_GT(frame.GetBlue(50, 5), 150);
    EXPECT_GT(frame.GetGreen(50, frame.GetHeight() - 5), frame.GetRed(50, frame.GetHeight() - 5));
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    // The 20 bytes match the 0x14 in the header, so the file starts as a proper film and then has
    // no frame to show.
    std::ofstream(dir.Path() + "bad", std::ios::binary) << std::string("\0\0\0\x14" "ftypqt  \0\0\0\0qt  ", 20);
    EXPECT_FALSE(DecodeThumbnail(dir.Path() + "bad").IsOk());
}

// Notes each call with its sender and value, so a test can check both afterwards.
struct Recorder : BwqObserver {
    void Update(BwqSubject *subject, std::intptr_t value) override { calls.emplace_back(subject, value); }
    std::vector<std::pair<BwqSubject *, std::intptr_t>> calls;
};

TEST(Observer, NotifiesEveryAttachmentInOrder)
{
    BwqSubject subject;
    // Notifying with nobody attached must do nothing.
    subject.Notify(1);
    Recorder first, second;
    subject.Attach(&first);
    subject.Attach(&second);
    // Attaching the same observer again does not replace the first attachment, so one notice
    // reaches it twice.
    subject.Attach(&first);
    subject.Notify(7);
    EXPECT_EQ(first.calls.size(), 2u);
    EXPECT_EQ(second.calls.size(), 1u);
    EXPECT_EQ(second.calls[0], std::make_pair(&subject, std::intptr_t(7)));
}

void WaitUntilStopping(TaskRecord *record)
{
    // The task owns its record and deletes it on the way out, as nobody else holds it.
    std::unique_ptr<TaskRecord> own(record);
    while (!TaskThread::Stopping())
        wxMilliSleep(2);
}

// Set by the test and read by the task on another thread, hence atomic.
std::atomic<bool> unstuck{false};

// A task stuck in a read that ignores the stop request.
void WaitUntilUnstuck(TaskRecord *record)
{
    std::unique_ptr<TaskRecord> own(record);
    while (!unstuck)
        wxMilliSleep(2);
}

TEST(TaskThread, StopAllWaitsForRunningTasksButNotForever)
{
    // These tasks end only when they see the stop request, so a true result shows both that it
    // reached them and that StopAll waited.
    for (int i = 0; i < 3; ++i)
        StartTaskThread(new TaskThread(new TaskRecord, WaitUntilStopping, nullptr, nullptr));
    EXPECT_TRUE(TaskThread::StopAll(std::chrono::seconds(30))); // all three end at their next step
    // Comes after a successful stop and before new tasks start, so that they do not meet the old
    // request.
    TaskThread::Resume();

    StartTaskThread(new TaskThread(new TaskRecord, WaitUntilUnstuck, nullptr, nullptr));
    const auto start = std::chrono::steady_clock::now();
    // The task cannot end yet, so the wait runs out after 200 ms and says so with false.
    EXPECT_FALSE(TaskThread::StopAll(std::chrono::milliseconds(200)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "the wait is bounded";
    // The task is let go and waited for, since otherwise it would run on into the tests that
    // follow.
    unstuck = true;
    EXPECT_TRUE(TaskThread::StopAll(std::chrono::seconds(30)));
    TaskThread::Resume();
}

// A note's Contents column holds its text after the title that the text's
// first line repeats; a text that only starts with the same letters keeps them.
TEST(KindColumns, ANotesContentsIsItsTextAfterItsTitle)
{
    // The title counts as repeated only when a line break or the end of the text follows it, so
    // "Shop" leaves "Shopping list" whole. The break and empty lines after it go too, and a text
    // that is only its title leaves nothing. The mark "(Recently Deleted)" is not part of the
    // comparison, so "Old list" still matches.
    const struct {
        const char *title, *body, *shown;
    } cases[] = {{"Shopping", "Shopping\nMilk\nEggs", "Milk\nEggs"},
                 {"Shopping", "Shopping\r\n\nMilk", "Milk"},
                 {"Shop", "Shopping list", "Shopping list"},
                 {"", "No title", "No title"},
                 {"Only", "Only", ""},
                 {"Old list (Recently Deleted)", "Old list\nMilk", "Milk"},
                 {"Old listing", "Old list\nMilk", "Old list\nMilk"},
                 {"Other", "Milk", "Milk"}};
    for (const auto &c : cases) {
        Note note;
        note.title = wxString::FromUTF8(c.title);
        note.body = wxString::FromUTF8(c.body);
        // Contents is the third column, index 2.
        EXPECT_EQ(KindRowValues(KIND_NOTES, &note)[2], wxString::FromUTF8(c.shown)) << c.body;
    }
}

} // namespace
