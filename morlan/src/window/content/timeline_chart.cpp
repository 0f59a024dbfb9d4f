/*
 * Counts events into bars of a day, a month or a year and paints each bar as a stack of category
 * colours. SetEvents needs its events in time order; it picks the scale, builds the bars and keeps
 * no pointer to the events. Painting and clicking both take their geometry from BarRect, so a
 * click finds the bar that was drawn there and passes it to jump_.
 */
#include "window/content/timeline_chart.h"

#include <algorithm>
#include <wx/dcbuffer.h>

namespace {

// Room below the bars for their labels, and around them.
const int kLabelRoom = 18, kMargin = 6;
const std::time_t kDay = 86400; // seconds

} // namespace

std::size_t TimelineChart::Bar::Count() const
{
    std::size_t total = 0;
    for (std::size_t count : counts)
        total += count;
    return total;
}

TimelineChart::TimelineChart(wxWindow *parent, const wxPoint &pos, const wxSize &size)
    : wxWindow(parent, wxID_ANY, pos, size, wxBORDER_NONE)
{
    // wxAutoBufferedPaintDC requires this style; OnPaint then clears the background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &TimelineChart::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &TimelineChart::OnLeftDown, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
        event.Skip();
        Refresh();
    });
}

wxColour TimelineChart::KindColour(int kind)
{
    // Indexed by kind, so the order has to follow the kind numbers.
    static const wxColour colours[kKindCount] = {
        {52, 199, 89},  {142, 142, 147}, {48, 176, 80},  {255, 204, 0},  {10, 132, 255}, {255, 59, 48},
        {255, 149, 0},  {255, 69, 58},   {99, 99, 102},  {175, 82, 222}, {37, 211, 102}, {0, 122, 255},
    };
    return kind >= 0 && kind < kKindCount ? colours[kind] : *wxLIGHT_GREY;
}

// Cuts a moment down to the local start of its period: on the month scale, 17 March 15:20 becomes
// 1 March 00:00.
std::time_t TimelineChart::PeriodStart(std::time_t moment) const
{
    std::tm local{};
    localtime_r(&moment, &local);
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    if (scale_ != Scale::Day)
        local.tm_mday = 1;
    if (scale_ == Scale::Year)
        local.tm_mon = 0;
    // Lets mktime work out whether summer time holds at the new moment, which may differ from the
    // one given.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// Steps by calendar fields, not by seconds, since days of 23 or 25 hours and months differ in
// length. mktime carries overflow on, so 32 January becomes 1 February.
std::time_t TimelineChart::NextPeriod(std::time_t start) const
{
    std::tm local{};
    localtime_r(&start, &local);
    local.tm_mday += scale_ == Scale::Day ? 1 : 0;
    local.tm_mon += scale_ == Scale::Month ? 1 : 0;
    local.tm_year += scale_ == Scale::Year ? 1 : 0;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

void TimelineChart::SetEvents(const std::vector<TimelineEvent> *events)
{
    bars_.clear();
    if (events != nullptr && !events->empty()) {
        // Days for a span of up to three months, months up to ten years, else years;
        // a period without events has its empty bar, so that time runs evenly along the chart.
        const std::time_t span = events->back().moment - events->front().moment;
        // Set before the first PeriodStart, which depends on it.
        scale_ = span <= 92 * kDay ? Scale::Day : span <= 3653 * kDay ? Scale::Month : Scale::Year;
        const std::time_t end = PeriodStart(events->back().moment);
        for (std::time_t start = PeriodStart(events->front().moment); start <= end; start = NextPeriod(start)) {
            bars_.emplace_back();
            bars_.back().start = start;
        }
        // The events in time order, each in the last bar that starts at or before it; a
        // bar's first is the first event at or after its start.
        std::size_t bar = 0;
        for (std::size_t i = 0; i < events->size(); ++i) {
            const std::time_t moment = (*events)[i].moment;
            // Bars passed over take this event as their first too. Events on days 1, 1 and 4 give
            // four bars with the firsts 0, 2, 2 and 2, so a click on an empty day leads to the
            // next event.
            while (bar + 1 < bars_.size() && bars_[bar + 1].start <= moment)
                bars_[++bar].first = i;
            if (bars_[bar].Count() == 0)
                bars_[bar].first = i;
            bars_[bar].counts[(*events)[i].kind] += 1;
        }
        for (std::size_t rest = bar + 1; rest < bars_.size(); ++rest)
            bars_[rest].first = events->size();
    }
    Refresh();
}

wxRect TimelineChart::BarRect(std::size_t i) const
{
    const wxSize size = GetClientSize();
    const int room = std::max(1, size.x - 2 * kMargin);
    const int width = std::max(1, room / std::max<int>(1, static_cast<int>(bars_.size())));
    // Starts at 1 so that the division below is sound when all bars are empty.
    std::size_t most = 1;
    for (const Bar &bar : bars_)
        most = std::max(most, bar.Count());
    const int height = std::max(1, size.y - kLabelRoom - kMargin);
    // In a chart 120 high, 96 pixels are left for the bars; a bar of 25 events beside a highest
    // one of 100 is 24 tall.
    const int tall = static_cast<int>(static_cast<double>(bars_[i].Count()) / static_cast<double>(most) * height);
    return wxRect(kMargin + static_cast<int>(i) * width, kMargin + height - tall, std::max(1, width - 2), tall);
}

wxString TimelineChart::Label(const Bar &bar) const
{
    std::tm local{};
    localtime_r(&bar.start, &local);
    char text[16];
    std::strftime(text, sizeof text, scale_ == Scale::Year ? "%Y" : scale_ == Scale::Month ? "%Y-%m" : "%m-%d",
                  &local);
    return text;
}

void TimelineChart::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetFont(GetFont().Smaller());
    dc.SetTextForeground(wxColour(90, 90, 90));
    // Leaves about 70 pixels for each label: 92 bars in a width of 800 give 8, so every eighth bar
    // has one.
    const int labelEvery = std::max(1, static_cast<int>(bars_.size()) * 70 / std::max(1, GetClientSize().x));
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        const wxRect whole = BarRect(i);
        // The categories stacked from the bottom, each its share of the bar.
        int bottom = whole.GetBottom() + 1;
        const std::size_t total = std::max<std::size_t>(1, bars_[i].Count());
        for (int kind = 0; kind < kKindCount; ++kind) {
            // Rounded to the nearest pixel, so a very small share may get none and is left out.
            const int part = static_cast<int>(static_cast<double>(bars_[i].counts[kind]) / total * whole.height + 0.5);
            if (part <= 0)
                continue;
            dc.SetBrush(wxBrush(KindColour(kind)));
            dc.DrawRectangle(whole.x, bottom - part, whole.width, part);
            bottom -= part;
        }
        if (static_cast<int>(i) % labelEvery == 0)
            dc.DrawText(Label(bars_[i]), whole.x, GetClientSize().y - kLabelRoom + 2);
    }
}

void TimelineChart::OnLeftDown(wxMouseEvent &event)
{
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        const wxRect rect = BarRect(i);
        // Only the column counts, so a click above a low or empty bar works too. The 2 added is
        // the gap BarRect leaves between bars.
        if (event.GetX() >= rect.x && event.GetX() < rect.x + rect.width + 2 && jump_) {
            jump_(bars_[i]);
            return;
        }
    }
}
