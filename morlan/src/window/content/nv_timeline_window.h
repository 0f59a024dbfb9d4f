/*
** The timeline page: the chart of the backup's events above the list of
** them (date, category, person, summary; deleted items marked), filtered by
** a text, by category (a tick box each) and to "On this day" (the chosen
** event's day in every year); a click on a bar brings its period into view,
** a double click on an event asks for its item in its category.
*/
#ifndef NV_TIMELINE_WINDOW_H
#define NV_TIMELINE_WINDOW_H

#include <array>
#include <functional>
#include <vector>
#include <wx/checkbox.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include "domain/kind_table.h"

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
    // Shows a category's events or not.
    void ShowKind(int kind, bool shown);
    // Shows only the events of the chosen event's day of the year (the first
    // shown when none is chosen), in every year; or all days again.
    void OnThisDay(bool only);
    // A person's page: only the events with the person of name whose numbers
    // and addresses are values (a number matches another written otherwise:
    // its last eight digits), said above the chart; an empty name shows
    // everyone again.
    void ShowPerson(const wxString &name, const std::vector<wxString> &values);
    const wxString &Person() const { return person_; }
    // How the item of a double-clicked event is opened.
    void SetOpener(std::function<void(const TimelineEvent &event)> open) { open_ = std::move(open); }

    // Writes the events shown as Timeline.html and Timeline.csv into folder;
    // what was written, for the user.
    wxString Export(const wxString &folder) const;

    const std::vector<TimelineEvent> &Events() const { return events_; }
    TgGrid *Grid() const { return grid_; }
    TimelineChart *Chart() const { return chart_; }
    wxCheckBox *KindBox(int kind) const { return boxes_[kind]; }
    wxToggleButton *OnThisDayButton() const { return on_this_day_; }

private:
    void Layout(const wxSize &size);
    void ApplyFilters();
    bool WithPerson(const TimelineEvent &event) const;
    // The chart counts the events the list shows.
    void CountShown();
    int PlaceBoxes(int width);

    const Device *device_ = nullptr;
    std::vector<TimelineEvent> events_;
    std::vector<TimelineEvent> shown_; // the events the filters leave, which the chart counts
    TimelineChart *chart_;
    TgGrid *grid_;
    TimelineTable *table_;
    std::array<wxCheckBox *, kKindCount> boxes_{};
    wxToggleButton *on_this_day_;
    wxStaticText *person_label_;
    wxButton *everyone_;
    wxString person_;
    std::vector<std::string> person_digits_, person_texts_; // of the person's numbers, of their other values
    wxString needle_;
    std::array<bool, kKindCount> hidden_{};
    int day_ = -1, month_ = -1; // of "On this day", -1 for every day
    std::function<void(const TimelineEvent &event)> open_;
};

#endif
