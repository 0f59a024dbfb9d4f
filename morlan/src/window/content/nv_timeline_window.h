/*
** The timeline page: the chart of the backup's events above the list of
** them (date, category, person, summary; deleted items marked), filtered by
** a text; a click on a bar brings its period into view, a double click on
** an event asks for its item in its category.
*/
#ifndef NV_TIMELINE_WINDOW_H
#define NV_TIMELINE_WINDOW_H

#include <functional>
#include <vector>
#include <wx/panel.h>

#include "domain/timeline.h"

class Device;
class TgGrid;
class TimelineChart;
class TimelineTable;

class NvTimelineWindow : public wxPanel {
public:
    NvTimelineWindow(wxWindow *parent, const wxPoint &pos, const wxSize &size);

    // Shows the events of device's results (not owned; null shows none).
    void ShowDevice(const Device *device);
    // Shows only the events whose meaning, person or summary holds needle in any case; all for "".
    void Filter(const wxString &needle);
    // How the item of a double-clicked event is opened.
    void SetOpener(std::function<void(const TimelineEvent &event)> open) { open_ = std::move(open); }

    const std::vector<TimelineEvent> &Events() const { return events_; }
    TgGrid *Grid() const { return grid_; }
    TimelineChart *Chart() const { return chart_; }

private:
    void Layout(const wxSize &size);

    const Device *device_ = nullptr;
    std::vector<TimelineEvent> events_;
    TimelineChart *chart_;
    TgGrid *grid_;
    TimelineTable *table_;
    std::function<void(const TimelineEvent &event)> open_;
};

#endif
