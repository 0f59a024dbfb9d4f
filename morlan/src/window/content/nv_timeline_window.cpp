/*
 * Builds the timeline page and keeps its list and its chart in step. ShowDevice collects a
 * device's events into events_; the table holds only indices into that vector and makes each
 * cell's text on demand. Each change of category, person, day or needle goes through ApplyFilters,
 * which filters the table and then has CountShown copy the rows left into shown_. The chart and
 * the export both work from shown_, so an event's index there is also its grid row, and a clicked
 * bar can name a row directly.
 */
#include "window/content/nv_timeline_window.h"

#include <map>
#include <wx/translation.h>

#include "app/app_util.h"
#include "app/face_layout.h"
#include "base/csv_table.h"
#include "base/local_zone.h"
#include "domain/domain_export.h"
#include "domain/kind_obj.h"
#include "domain/kind_table.h"
#include "window/content/grid_setup.h"
#include "window/content/kind_columns.h"
#include "window/content/tg_grid.h"
#include "window/content/timeline_chart.h"

namespace {

// Heights in pixels. Layout stacks the box rows, the chart and the grid from these, so a change
// here moves everything below.
const int kBoxRow = 24, kChartHeight = 120;
const int kDeletedGrey = 0x99;

wxString LocalText(std::time_t moment)
{
    std::tm local{};
    localtime_r(&moment, &local);
    char text[24];
    // The text takes 19 characters and its ending null, as in "2024-03-05 14:07:09", so 24 bytes
    // hold it.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// What a search finds an event by, in lower case (UTF-8), appended to text;
// a message's conversation names are searched apart, once a conversation.
void AppendEventSearchText(const Device &device, const TimelineEvent &event, std::string &text)
{
    if (event.kind == KIND_MESSAGES || event.kind == KIND_WHATSAPP) {
        // Messages are most events: their UTF-8 is searched as it is.
        const Sms &conversation = *static_cast<const Sms *>((*device.results[event.kind])[event.record]);
        const Message &message = *conversation.messages[event.message];
        AppendSearchCase(text, message.text);
        // The line break between the parts keeps a one-line needle from matching across the end of
        // one and the start of the next.
        text += '\n';
        AppendSearchCase(text, message.sender);
        for (const Attachment &attachment : message.attachments) {
            text += '\n';
            AppendSearchCase(text, attachment.name);
        }
        return;
    }
    AppendSearchCase(text, EventPerson(device, event));
    text += '\n';
    AppendSearchCase(text, EventSummary(device, event));
}

} // namespace

// The events shown, a row each, their texts made when the grid asks.
class TimelineTable : public wxGridTableBase {
public:
    void Show(const Device *device, const std::vector<TimelineEvent> *events)
    {
        device_ = device;
        events_ = events;
        Filter([](const TimelineEvent &) { return true; }, wxString());
    }
    // Shows the events that keep takes and whose texts hold needle in any case.
    void Filter(const std::function<bool(const TimelineEvent &event)> &keep, const wxString &needle)
    {
        const int before = GetNumberRows();
        shown_.clear();
        // The needle is folded once here, and the event texts are folded the same way, so a plain
        // byte search ignores case.
        const std::string folded = SearchCase(needle);
        // A conversation's names, searched once for all its messages.
        std::map<std::pair<int, std::uint32_t>, bool> named;
        std::string text;
        for (std::size_t i = 0; events_ != nullptr && i < events_->size(); ++i) {
            const TimelineEvent &event = (*events_)[i];
            // The filter by category, person and day runs first, so that search texts are made
            // only for events that passed it.
            if (!keep(event))
                continue;
            if (!folded.empty()) {
                text.clear();
                AppendEventSearchText(*device_, event, text);
                // The event's own text is tried first; the conversation's names are looked up only
                // when that fails.
                if (text.find(folded) == std::string::npos && !ConversationNamed(event, folded, named))
                    continue;
            }
            shown_.push_back(i);
        }
        // The row count from before the change goes along, since the grid has to be told the
        // difference.
        Notify(before);
    }
    // The pointer leads into the window's events_ and holds only until that vector is replaced. A
    // row outside the list, such as the -1 of a grid without a cursor, gives null.
    const TimelineEvent *EventAt(int row) const
    {
        return row >= 0 && static_cast<std::size_t>(row) < shown_.size() ? &(*events_)[shown_[static_cast<std::size_t>(row)]]
                                                                         : nullptr;
    }

    int GetNumberRows() override { return static_cast<int>(shown_.size()); }
    int GetNumberCols() override { return 4; }
    wxString GetValue(int row, int col) override
    {
        const TimelineEvent *event = EventAt(row);
        if (event == nullptr)
            return wxString();
        switch (col) {
        case 0:
            return LocalText(event->moment);
        case 1:
            return wxGetTranslation(kKinds[event->kind].label) + ": " + EventMeaning(*device_, *event);
        case 2:
            return EventPerson(*device_, *event);
        default: {
            const wxString summary = EventSummary(*device_, *event);
            return EventDeleted(*device_, *event) ? summary + " " + _("(Deleted)") : summary;
        }
        }
    }
    void SetValue(int, int, const wxString &) override {}
    wxString GetColLabelValue(int col) override
    {
        // wxTRANSLATE only marks the texts for the catalogue; the translation itself happens in
        // the return below, in the language then in use.
        const char *labels[] = {wxTRANSLATE("Date Time"), wxTRANSLATE("Category"), wxTRANSLATE("Name"),
                                wxTRANSLATE("Summary")};
        return col >= 0 && col < 4 ? wxGetTranslation(labels[col]) : wxString();
    }
    wxGridCellAttr *GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind) override
    {
        // Deleted items grey, as in their categories.
        const TimelineEvent *event = EventAt(row);
        if (event == nullptr || !EventDeleted(*device_, *event))
            return wxGridTableBase::GetAttr(row, col, kind);
        // The grid takes over the reference to the new attribute, so it is not released here.
        wxGridCellAttr *attr = new wxGridCellAttr;
        attr->SetTextColour(wxColour(kDeletedGrey, kDeletedGrey, kDeletedGrey));
        return attr;
    }

private:
    bool ConversationNamed(const TimelineEvent &event, const std::string &folded,
                           std::map<std::pair<int, std::uint32_t>, bool> &named) const
    {
        if (event.kind != KIND_MESSAGES && event.kind != KIND_WHATSAPP)
            return false;
        // The kind is part of the key because record numbers count within one kind's results:
        // record 3 of KIND_MESSAGES and record 3 of KIND_WHATSAPP are different conversations.
        const auto key = std::make_pair(static_cast<int>(event.kind), event.record);
        auto found = named.find(key);
        if (found == named.end()) {
            const Sms &conversation = *static_cast<const Sms *>((*device_->results[event.kind])[event.record]);
            // A miss is remembered as well as a hit, so a conversation with thousands of messages
            // has its names folded and searched once per Filter call. The map belongs to that
            // call, since its answers hold for one needle only.
            found = named.emplace(key, SearchCase(conversation.another + "\n" + conversation.phone).find(folded) !=
                                           std::string::npos)
                        .first;
        }
        return found->second;
    }
    // wxGrid keeps its own row count and must hear of each change after shown_ has it. Going from
    // 500 rows to 120 reports 380 rows deleted at position 120; going back reports 380 appended.
    // With an equal count no message is sent, but the rows may be other events, hence the refresh
    // in each case.
    void Notify(int before)
    {
        // Without a grid attached there is nobody to tell.
        if (GetView() == nullptr)
            return;
        const int now = GetNumberRows();
        if (now < before) {
            wxGridTableMessage gone(this, wxGRIDTABLE_NOTIFY_ROWS_DELETED, now, before - now);
            GetView()->ProcessTableMessage(gone);
        } else if (now > before) {
            wxGridTableMessage added(this, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, now - before);
            GetView()->ProcessTableMessage(added);
        }
        GetView()->ForceRefresh();
    }

    // Neither pointer is owned; both must outlive their use here or be replaced through Show.
    const Device *device_ = nullptr;
    const std::vector<TimelineEvent> *events_ = nullptr;
    // Indices into *events_, in ascending order, so the rows keep the order of the events.
    std::vector<std::size_t> shown_;
};

NvTimelineWindow::NvTimelineWindow(wxWindow *parent, const wxPoint &pos, const wxSize &size)
    : wxPanel(parent, wxID_ANY, pos, size, wxBORDER_NONE)
{
    SetBackgroundColour(*wxWHITE);
    for (int kind = 0; kind < kKindCount; ++kind) {
        boxes_[kind] = new wxCheckBox(this, wxID_ANY, wxGetTranslation(kKinds[kind].label));
        boxes_[kind]->SetValue(true);
        // A lightness below 100 darkens the chart's colour, which keeps the tie to the bars while
        // the label stays readable on white.
        boxes_[kind]->SetForegroundColour(TimelineChart::KindColour(kind).ChangeLightness(70));
        boxes_[kind]->SetFont(GetFont().Smaller());
        // kind is captured by value, so each box keeps its own number after the loop has moved on.
        boxes_[kind]->Bind(wxEVT_CHECKBOX, [this, kind](wxCommandEvent &event) { ShowKind(kind, event.IsChecked()); });
    }
    person_label_ = new wxStaticText(this, wxID_ANY, wxString());
    person_label_->SetFont(GetFont().Bold());
    person_label_->Hide();
    everyone_ = new wxButton(this, wxID_ANY, _("Everyone"));
    everyone_->Hide();
    everyone_->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { ShowPerson(wxString(), {}); });
    on_this_day_ = new wxToggleButton(this, wxID_ANY, _("On this day"));
    on_this_day_->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent &event) { OnThisDay(event.IsChecked()); });
    chart_ = new TimelineChart(this, wxPoint(0, kBoxRow), wxSize(size.x, kChartHeight));
    grid_ = new TgGrid;
    grid_->Create(this, wxID_ANY, wxPoint(0, kBoxRow + kChartHeight), wxSize(size.x, size.y - kBoxRow - kChartHeight));
    table_ = new TimelineTable;
    SetupItemGrid(grid_, table_, FaceLayout::Get("/face/kindwindow/grid-label").height);
    grid_->EnableEditing(false);
    grid_->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    // This has to come after all the controls and the table are made, since it measures and places
    // them. The positions given above are only provisional.
    Layout(size);
    chart_->SetJump([this](const TimelineChart::Bar &bar) {
        // The chart counts the events shown: a bar's first is a row.
        const int row = static_cast<int>(bar.first);
        // A bar with no event at or after it has the event count as its first, which is no row.
        if (row >= grid_->GetNumberRows())
            return;
        // Showing a row one page further down first makes the wanted row end up at the top of the
        // view instead of at its lower edge. With 20 rows a page, a jump to row 100 first shows
        // row 120, or the last row if there are fewer.
        grid_->MakeCellVisible(std::min(grid_->GetNumberRows() - 1, row + grid_->GetScrollPageSize(wxVERTICAL)), 0);
        grid_->MakeCellVisible(row, 0);
        grid_->SetGridCursor(row, 0);
        grid_->SelectRow(row);
    });
    grid_->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent &event) {
        event.Skip();
        if (const TimelineEvent *shown = table_->EventAt(event.GetRow()); shown != nullptr && open_)
            open_(*shown);
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
        event.Skip();
        Layout(event.GetSize());
    });
}

// The boxes go first, because the height they wrap to decides where the chart and the grid begin.
void NvTimelineWindow::Layout(const wxSize &size)
{
    const int strip = PlaceBoxes(size.x);
    chart_->SetSize(0, strip, size.x, kChartHeight);
    grid_->SetSize(0, strip + kChartHeight, size.x, size.y - strip - kChartHeight);
    // Read after the grid has its new size, so that the columns fit the present width.
    const int room = grid_->GetGridWindow()->GetClientSize().x;
    // The first three columns take 520 pixels and the summary the rest, but at least 120: a room
    // of 1000 gives it 480, while a room of 600 gives it 120 and the grid scrolls sideways.
    const std::vector<int> widths = {150, 190, 180, std::max(120, room - 520)};
    wxArrayString labels;
    for (int col = 0; col < 4; ++col)
        labels.Add(table_->GetColLabelValue(col));
    grid_->SetColumns(labels, widths);
}

// The tick boxes of the categories that have events, in rows beside the
// day's button at the right; the height they take.
int NvTimelineWindow::PlaceBoxes(int width)
{
    // Taken from all the events, not the filtered ones; otherwise unticking a category would hide
    // the very box that brings it back.
    std::array<bool, kKindCount> present{};
    for (const TimelineEvent &event : events_)
        present[event.kind] = true;
    const wxSize button = on_this_day_->GetBestSize();
    on_this_day_->SetSize(width - button.x - 4, (kBoxRow - button.y) / 2, button.x, button.y);
    // Leaves 8 pixels between the boxes and the button, which itself stands 4 from the right edge.
    const int room = width - button.x - 12;
    int x = 4, y = 0;
    // A person's page says whose it is on a row of its own.
    if (!person_.empty()) {
        const wxSize label = person_label_->GetBestSize(), back = everyone_->GetBestSize();
        // A long name is cut so that the button for everyone still fits beside it.
        person_label_->SetSize(4, (kBoxRow - label.y) / 2, std::min(label.x, room - back.x - 12), label.y);
        everyone_->SetSize(std::min(label.x, room - back.x - 12) + 12, (kBoxRow - back.y) / 2, back.x, back.y);
        y += kBoxRow;
    }
    for (int kind = 0; kind < kKindCount; ++kind) {
        boxes_[kind]->Show(present[kind]);
        if (!present[kind])
            continue;
        const wxSize best = boxes_[kind]->GetBestSize();
        // The first box of a row stays there even if it is wider than the room, as a new row would
        // not help. With a room of 300 and boxes 120 wide, they start at 4 and 132; the third
        // would start at 260 and end at 380, so it opens the next row.
        if (x > 4 && x + best.x > room) {
            x = 4;
            y += kBoxRow;
        }
        boxes_[kind]->SetSize(x, y + (kBoxRow - best.y) / 2, best.x, best.y);
        x += best.x + 8;
    }
    return y + kBoxRow;
}

// Clears each filter, so a new device starts with all its events. The table points at events_ and
// still holds indices into the old contents until Show runs, so no row may be read between the
// two.
void NvTimelineWindow::ShowDevice(const Device *device)
{
    device_ = device;
    events_ = device != nullptr ? CollectTimeline(*device) : std::vector<TimelineEvent>();
    hidden_.fill(false);
    for (wxCheckBox *box : boxes_)
        box->SetValue(true);
    day_ = month_ = -1;
    on_this_day_->SetValue(false);
    needle_.clear();
    // An empty name alone switches the person filter off; the person's numbers and texts are then
    // not looked at.
    person_.clear();
    person_label_->Hide();
    everyone_->Hide();
    table_->Show(device, &events_);
    CountShown();
    Layout(GetSize());
}

void NvTimelineWindow::CountShown()
{
    shown_.clear();
    for (int row = 0; row < grid_->GetNumberRows(); ++row)
        shown_.push_back(*table_->EventAt(row));
    chart_->SetEvents(&shown_);
}

void NvTimelineWindow::ApplyFilters()
{
    table_->Filter(
        [this](const TimelineEvent &event) {
            // The cheap category test comes before WithPerson, which has to make the event's
            // person text.
            if (hidden_[event.kind] || (!person_.empty() && !WithPerson(event)))
                return false;
            if (day_ < 0)
                return true;
            std::tm local{};
            localtime_r(&event.moment, &local);
            // The year is left out, so the day matches in every year; 29 February finds events in
            // leap years only. Local time is used, so the day agrees with the date in the list.
            return local.tm_mday == day_ && local.tm_mon == month_;
        },
        needle_);
    CountShown();
}

namespace {

// The digits of a value written as a number, or "" for a value that is no number.
std::string NumberDigits(const wxString &value)
{
    std::string digits;
    for (wxUniChar c : value) {
        if (c >= '0' && c <= '9')
            digits += static_cast<char>(c.GetValue());
        else if (c != ' ' && c != '+' && c != '-' && c != '(' && c != ')' && c != '.')
            return std::string();
    }
    // Fewer than five digits are too few to tell people apart, so "1234" gives "", while "+1 (555)
    // 010-2030" gives "15550102030".
    return digits.size() >= 5 ? digits : std::string();
}

// Two numbers are one where their last eight digits (or all of the shorter) agree.
bool SameNumber(const std::string &a, const std::string &b)
{
    const std::size_t n = std::min<std::size_t>(8, std::min(a.size(), b.size()));
    // "15550102030" and "5550102030" both end in "50102030" and count as one number. The test of n
    // keeps two empty strings from agreeing.
    return n > 0 && a.compare(a.size() - n, n, b, b.size() - n, n) == 0;
}

} // namespace

// Sorts the values into numbers, compared by their digits, and other texts such as addresses,
// compared whole in folded case. The category, day and text filters stay as they are and apply as
// well.
void NvTimelineWindow::ShowPerson(const wxString &name, const std::vector<wxString> &values)
{
    person_ = name;
    person_digits_.clear();
    person_texts_.clear();
    for (const wxString &value : values) {
        const std::string digits = NumberDigits(value);
        if (!digits.empty())
            person_digits_.push_back(digits);
        else if (!value.empty())
            person_texts_.push_back(SearchCase(value));
    }
    person_label_->SetLabel(wxString::Format(_("Everything with %s"), name));
    person_label_->Show(!name.empty());
    everyone_->Show(!name.empty());
    // The person's row appears or goes, which moves the boxes, the chart and the grid.
    Layout(GetSize());
    ApplyFilters();
}

// Tries the name first, then the number, then the other texts. device_ is not null here, since
// events exist only with a device.
bool NvTimelineWindow::WithPerson(const TimelineEvent &event) const
{
    const wxString person = EventPerson(*device_, event);
    if (person.empty())
        return false;
    // The " (" after the name lets "Ann (555 0102)" match Ann but not "Anna".
    if (person == person_ || person.StartsWith(person_ + " ("))
        return true;
    // "Name (number)" or a number: the number, as the person's numbers are written otherwise.
    const wxString number = person.EndsWith(")") && person.Contains(" (") ? person.AfterLast('(').BeforeLast(')') : person;
    const std::string digits = NumberDigits(number);
    for (const std::string &own : person_digits_)
        if (!digits.empty() && SameNumber(digits, own))
            return true;
    // Reached also for values that are no number, such as a mail address; the whole text has to be
    // equal, not just a part of it.
    const std::string lower = SearchCase(number);
    for (const std::string &text : person_texts_)
        if (lower == text)
            return true;
    return false;
}

void NvTimelineWindow::Filter(const wxString &needle)
{
    needle_ = needle;
    ApplyFilters();
}

void NvTimelineWindow::ShowKind(int kind, bool shown)
{
    hidden_[kind] = !shown;
    // Needed when the call does not come from the box itself. SetValue sends no checkbox event, so
    // this does not call back into ShowKind.
    boxes_[kind]->SetValue(shown);
    ApplyFilters();
}

void NvTimelineWindow::OnThisDay(bool only)
{
    day_ = month_ = -1;
    const int row = grid_->GetGridCursorRow() >= 0 ? grid_->GetGridCursorRow() : 0;
    // Read before ApplyFilters, which changes what the rows stand for.
    const TimelineEvent *chosen = table_->EventAt(row);
    if (only && chosen != nullptr) {
        std::tm local{};
        localtime_r(&chosen->moment, &local);
        day_ = local.tm_mday;
        month_ = local.tm_mon;
    }
    // With an empty list there is no day to take, so the button springs back up and all days stay
    // shown.
    on_this_day_->SetValue(day_ >= 0);
    ApplyFilters();
}

wxString NvTimelineWindow::Export(const wxString &folder) const
{
    wxBusyCursor busy;
    DomainExport::Table table = {{"Date Time", "Category", "Meaning", "Name", "Summary", "Deleted"}};
    for (const TimelineEvent &event : shown_)
        table.push_back({DomainExport::Utf8(LocalText(event.moment)), kKinds[event.kind].label,
                         DomainExport::Utf8(EventMeaning(*device_, event)),
                         DomainExport::Utf8(EventPerson(*device_, event)),
                         DomainExport::Utf8(EventSummary(*device_, event)), EventDeleted(*device_, event) ? "Yes" : ""});
    const std::string zone = LocalZoneName();
    // Works on a copy of the headings: the HTML table keeps its plain ones and names the zone in
    // its note, and the table's own headings are marked only afterwards, for the CSV file.
    DomainExport::Row titles = table.front();
    const std::string note = csv::MarkTimeColumns(titles, zone) ? "Times are in " + zone + "." : "";
    std::vector<wxString> written, failed;
    (DomainExport::FillTemplate(AppUtil::GetResourceDir() + "/template.html", folder + "/Timeline.html",
                                DomainExport::TableToJson(table), "Timeline", note)
         ? written
         : failed)
        .push_back("Timeline.html");
    csv::MarkTimeColumns(table.front(), zone);
    (DomainExport::WriteBytes(folder + "/Timeline.csv", csv::Text(table)) ? written : failed).push_back("Timeline.csv");
    wxString summary = wxString::Format(wxPLURAL("%zu event written to %s:", "%zu events written to %s:", shown_.size()),
                                        shown_.size(), folder);
    for (const wxString &file : written)
        summary += "\n" + file;
    for (const wxString &file : failed)
        summary += "\n" + wxString::Format(_("%s could not be written to %s."), file, folder);
    return summary;
}
