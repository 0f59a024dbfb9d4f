/*
** The timeline's chart: a bar of events per day, month or year (whichever
** gives the span a readable number of bars), each bar stacked in the
** categories' colours, drawn with the toolkit's graphics; a click on a bar
** says which period it is.
*/
#ifndef TIMELINE_CHART_H
#define TIMELINE_CHART_H

#include <array>
#include <ctime>
#include <functional>
#include <vector>
#include <wx/window.h>

#include "domain/kind_table.h"
#include "domain/timeline.h"

class TimelineChart : public wxWindow {
public:
    struct Bar {
        std::time_t start = 0;       // the period's first second, local
        std::size_t first = 0;       // its first event, or for an empty bar the next one
        std::array<std::size_t, kKindCount> counts{}; // by category
        std::size_t Count() const;
    };

    TimelineChart(wxWindow *parent, const wxPoint &pos, const wxSize &size);

    // The events (not owned, in time order) the chart counts; null for none.
    void SetEvents(const std::vector<TimelineEvent> *events);
    // Called with the bar clicked.
    void SetJump(std::function<void(const Bar &bar)> jump) { jump_ = std::move(jump); }

    const std::vector<Bar> &Bars() const { return bars_; }
    // Where bar i is drawn.
    wxRect BarRect(std::size_t i) const;

    // The colour of a category's part of a bar.
    static wxColour KindColour(int kind);

private:
    enum class Scale { Day, Month, Year };
    std::time_t PeriodStart(std::time_t moment) const;
    std::time_t NextPeriod(std::time_t start) const;
    wxString Label(const Bar &bar) const;
    void OnPaint(wxPaintEvent &event);
    void OnLeftDown(wxMouseEvent &event);

    std::vector<Bar> bars_;
    Scale scale_ = Scale::Month;
    std::function<void(const Bar &bar)> jump_;
};

#endif
