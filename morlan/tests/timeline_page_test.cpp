// The timeline page under Xvfb on the modern sample: every dated item in
// time order under its chart, a click on a bar brings its period into view,
// the search filters the events, and a double click opens an event's item
// in its category.
#include <gtest/gtest.h>
#include <set>

#include "domain/timeline.h"
#include "pages_fixture.h"
#include "window/content/nv_kind_message_window.h"
#include "window/content/nv_timeline_window.h"
#include "window/content/timeline_chart.h"

namespace {

class TimelinePage : public PagesTest {
protected:
    void Open()
    {
        Choose(0);
        WaitForEvents(kKindCount);
        kind->Tree()->SelectItem(kind->TimelineItem());
        Yield(2);
    }
    // The first row whose summary starts with text, or -1.
    int Find(const wxString &text)
    {
        TgGrid *grid = kind->Timeline()->Grid();
        for (int row = 0; row < grid->GetNumberRows(); ++row)
            if (grid->GetCellValue(row, 3).StartsWith(text))
                return row;
        return -1;
    }
    void DoubleClick(int row)
    {
        TgGrid *grid = kind->Timeline()->Grid();
        wxGridEvent event(grid->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, grid, row, 1);
        grid->ProcessWindowEvent(event);
        Yield(2);
    }
};

TEST_F(TimelinePage, EveryDatedItemInTimeOrderUnderItsChart)
{
    Open();
    NvTimelineWindow *timeline = kind->Timeline();
    ASSERT_TRUE(timeline->IsShown());
    EXPECT_FALSE(kind->ItemGrid()->IsShown());
    const Device &device = *list->Devices()[0];
    // Counted from the records themselves: calls, every message, voicemail, memos, notes.
    std::size_t expected = device.results[KIND_CALL_HISTORY]->size() + device.results[KIND_VOICEMAIL]->size() +
                           device.results[KIND_VOICE_MEMOS]->size() + device.results[KIND_NOTES]->size() +
                           device.results[KIND_CALENDAR]->size();
    for (int code : {KIND_MESSAGES, KIND_WHATSAPP})
        for (const VelBase *conversation : *device.results[code])
            for (const Message *message : static_cast<const Sms *>(conversation)->messages)
                expected += message->date.empty() ? 0 : 1;
    for (const VelBase *item : *device.results[KIND_REMINDERS])
        expected += static_cast<const Calendar *>(item)->all_day == "YES" ? 0 : 1;
    TgGrid *grid = timeline->Grid();
    ASSERT_EQ(static_cast<std::size_t>(grid->GetNumberRows()), expected);
    EXPECT_EQ(kind->Tree()->GetItemText(kind->TimelineItem()), wxString::Format("Timeline (%zu)", expected));
    for (int row = 1; row < grid->GetNumberRows(); ++row)
        EXPECT_LE(grid->GetCellValue(row - 1, 0), grid->GetCellValue(row, 0)) << "row " << row;

    // The chart: its bars count every event; the last bar's click brings its first event into view.
    const auto &bars = timeline->Chart()->Bars();
    ASSERT_GE(bars.size(), 2u);
    std::size_t counted = 0;
    for (const TimelineChart::Bar &bar : bars)
        counted += bar.Count();
    EXPECT_EQ(counted, expected);
    const wxRect last = timeline->Chart()->BarRect(bars.size() - 1);
    SendMouse(timeline->Chart(), wxEVT_LEFT_DOWN, last.GetPosition() + wxPoint(1, last.height / 2), true);
    EXPECT_EQ(static_cast<std::size_t>(grid->GetGridCursorRow()), bars.back().first);
}

// A category's tick box takes its events out; "On this day" keeps the
// chosen event's day of the year.
TEST_F(TimelinePage, CategoriesAndTheDayFilterTheEvents)
{
    Open();
    NvTimelineWindow *timeline = kind->Timeline();
    TgGrid *grid = timeline->Grid();
    const int all = grid->GetNumberRows();
    const int calls = static_cast<int>(list->Devices()[0]->results[KIND_CALL_HISTORY]->size());
    ASSERT_TRUE(timeline->KindBox(KIND_CALL_HISTORY)->IsShown());
    EXPECT_FALSE(timeline->KindBox(KIND_CAMERA_ROLL)->IsShown()) << "pictures have no dates here";
    timeline->ShowKind(KIND_CALL_HISTORY, false);
    EXPECT_EQ(grid->GetNumberRows(), all - calls);
    for (int row = 0; row < grid->GetNumberRows(); ++row)
        EXPECT_FALSE(grid->GetCellValue(row, 1).StartsWith("Call History")) << row;
    timeline->ShowKind(KIND_CALL_HISTORY, true);
    ASSERT_EQ(grid->GetNumberRows(), all);

    const int chosen = Find("Running late, sorry");
    ASSERT_GE(chosen, 0);
    grid->SetGridCursor(chosen, 0);
    const wxString day = grid->GetCellValue(chosen, 0).Mid(4, 6); // "-MM-DD"
    timeline->OnThisDay(true);
    EXPECT_TRUE(timeline->OnThisDayButton()->GetValue());
    ASSERT_GT(grid->GetNumberRows(), 0);
    EXPECT_LT(grid->GetNumberRows(), all);
    for (int row = 0; row < grid->GetNumberRows(); ++row)
        EXPECT_EQ(grid->GetCellValue(row, 0).Mid(4, 6), day) << row;
    timeline->OnThisDay(false);
    EXPECT_EQ(grid->GetNumberRows(), all);
}

TEST_F(TimelinePage, TheSearchFiltersAndADoubleClickOpensTheItem)
{
    Open();
    kind->Search()->SetValue("lindholmen");
    Yield(2);
    TgGrid *grid = kind->Timeline()->Grid();
    ASSERT_EQ(grid->GetNumberRows(), 1);
    EXPECT_EQ(grid->GetCellValue(0, 1), "Voicemail: Voicemail left");
    DoubleClick(0);
    EXPECT_EQ(kind->Kind(), KIND_VOICEMAIL);
    EXPECT_FALSE(kind->Timeline()->IsShown());
    EXPECT_EQ(kind->ItemGrid()->GetGridCursorRow(), 2) << "the dentist's message";

    kind->Tree()->SelectItem(kind->TimelineItem());
    Yield(2);
    const int row = Find("Running late, sorry");
    ASSERT_GE(row, 0);
    EXPECT_TRUE(grid->GetCellValue(row, 1).StartsWith("WhatsApp: Message")) << grid->GetCellValue(row, 1);
    DoubleClick(row);
    EXPECT_EQ(kind->Kind(), KIND_WHATSAPP);
    EXPECT_TRUE(kind->MessageView()->IsShown());
}

} // namespace

namespace {

// Enter in the search box searches every category: each label says how many
// of its items hold the text, and each category opens filtered by it.
// The program's records keep local texts: read in the zone, each day's
// offset, on the days the clocks change too.
TEST(TimelineMoments, LocalTextsReadInTheZoneAcrossClockChanges)
{
    ZoneGuard zone("Europe/Stockholm");
    Device device;
    RecordList *calls = device.results[KIND_CALL_HISTORY] = new RecordList;
    const struct {
        const char *text;
        std::time_t utc;
    } cases[] = {
        {"2025-03-29 12:00:00", 1743246000}, // winter: +01:00
        {"2025-03-30 12:00:00", 1743328800}, // the spring day, after the change: +02:00
        {"2025-03-30 01:30:00", 1743294600}, // the spring day, before it: +01:00
        {"2025-10-26 12:00:00", 1761476400}, // the autumn day, after: +01:00
        {"2025-10-25 12:00:00", 1761386400}, // summer: +02:00
        {"not a date", 0},
    };
    for (const auto &c : cases) {
        CallHistory *call = new CallHistory;
        call->date = c.text;
        calls->push_back(call);
    }
    const std::vector<TimelineEvent> events = CollectTimeline(device);
    ASSERT_EQ(events.size(), std::size(cases) - 1) << "no event without a date";
    for (const TimelineEvent &event : events)
        EXPECT_EQ(event.moment, cases[event.record].utc) << cases[event.record].text;
}

TEST_F(TimelinePage, EnterSearchesEveryCategoryAtOnce)
{
    Choose(0);
    WaitForEvents(kKindCount);
    SelectKind(KIND_NOTES);
    kind->Search()->ChangeValue("LINDQVIST");
    wxCommandEvent enter(wxEVT_SEARCH, NvRecoveryKindWindow::ID_SEARCH);
    kind->GetEventHandler()->ProcessEvent(enter);
    const Device &device = *list->Devices()[0];
    // Counted from the records: the calls and contacts named so.
    std::size_t calls = 0, contacts = 0;
    for (const VelBase *call : *device.results[KIND_CALL_HISTORY])
        calls += static_cast<const CallHistory *>(call)->name.Lower().Contains("lindqvist") ? 1 : 0;
    for (const VelBase *contact : *device.results[KIND_CONTACTS])
        contacts += static_cast<const Contact *>(contact)->name.Lower().Contains("lindqvist") ? 1 : 0;
    ASSERT_GT(calls, 0u);
    EXPECT_EQ(Label(KIND_CALL_HISTORY), wxString::Format("Call History (%zu found)", calls));
    EXPECT_EQ(Label(KIND_CONTACTS), wxString::Format("Contacts (%zu found)", contacts));
    EXPECT_EQ(Label(KIND_SAFARI), "Safari (0 found)");

    SelectKind(KIND_CALL_HISTORY);
    EXPECT_EQ(kind->Search()->GetValue(), "LINDQVIST") << "the text stays";
    EXPECT_EQ(static_cast<std::size_t>(kind->ItemGrid()->GetNumberRows()), calls);
    kind->Search()->SetValue("");
    Yield(2);
    EXPECT_EQ(Label(KIND_CALL_HISTORY), wxString::Format("Call History (%zu)", device.results[KIND_CALL_HISTORY]->size()));
    EXPECT_EQ(static_cast<std::size_t>(kind->ItemGrid()->GetNumberRows()), device.results[KIND_CALL_HISTORY]->size());
}

} // namespace

namespace {

// A contact's double click opens their page: the timeline of what the backup
// holds with them, calls, messages and voicemail, by name or number.
TEST_F(TimelinePage, AContactsPageGathersWhatTheBackupHoldsWithThem)
{
    Choose(0);
    WaitForEvents(kKindCount);
    SelectKind(KIND_CONTACTS);
    TgGrid *contacts = kind->ItemGrid();
    int anna = 0;
    while (anna < contacts->GetNumberRows() && contacts->GetCellValue(anna, 0) != "Anna Lindqvist")
        ++anna;
    ASSERT_LT(anna, contacts->GetNumberRows());
    wxGridEvent open(contacts->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, contacts, anna, 1);
    contacts->ProcessWindowEvent(open);
    Yield(2);
    NvTimelineWindow *timeline = kind->Timeline();
    ASSERT_TRUE(timeline->IsShown());
    EXPECT_EQ(timeline->Person(), "Anna Lindqvist");
    TgGrid *grid = timeline->Grid();
    ASSERT_GT(grid->GetNumberRows(), 0);
    std::set<wxString> categories;
    for (int row = 0; row < grid->GetNumberRows(); ++row) {
        const wxString person = grid->GetCellValue(row, 2);
        EXPECT_TRUE(person.StartsWith("Anna Lindqvist") || person.Contains("+46701234567")) << person;
        categories.insert(grid->GetCellValue(row, 1).BeforeFirst(':'));
    }
    for (const char *category : {"Call History", "Messages", "WhatsApp", "Voicemail"})
        EXPECT_EQ(categories.count(category), 1u) << category;
    EXPECT_LT(static_cast<std::size_t>(grid->GetNumberRows()), timeline->Events().size());
    timeline->ShowPerson(wxString(), {});
    EXPECT_EQ(static_cast<std::size_t>(grid->GetNumberRows()), timeline->Events().size()) << "everyone again";
}

} // namespace

namespace {

// Recover on the timeline writes the events it shows, filtered as they are.
TEST_F(TimelinePage, RecoverWritesTheEventsShownAsAPageAndASpreadsheet)
{
    Open();
    kind->Search()->SetValue("lindholmen");
    Yield(2);
    test::TempDir out;
    const wxString summary = kind->Timeline()->Export(out.Path().substr(0, out.Path().size() - 1));
    EXPECT_TRUE(summary.StartsWith("1 event written to ")) << summary;
    const std::string csv = test::ReadFileBytes(out.Path() + "Timeline.csv");
    EXPECT_EQ(csv, "\xEF\xBB\xBF" "Date Time (UTC),Category,Meaning,Name,Summary,Deleted\r\n"
                   "2025-11-28 00:00:00,Voicemail,Voicemail left,\"'+46812345678\",\"Hi, this is Lindholmen Dental "
                   "confirming your appointment on Thursday at ten. Please call us back.\",\r\n");
    EXPECT_NE(test::ReadFileBytes(out.Path() + "Timeline.html").find("<title>Timeline</title>"), std::string::npos);
}

} // namespace
