/*
** How far an export got: items and bytes done of their totals and the item
** being written, told to the window that started it as ExportMoved thread
** events, at most every 100 ms while a file is copied and whenever an item
** is done; and whether the user asked it to stop, which the export looks at
** between items and between the pieces of a copy.  Made by the window, filled
** and told by the export's thread.
*/
#ifndef EXPORT_PROGRESS_H
#define EXPORT_PROGRESS_H

#include <atomic>
#include <chrono>
#include <cstdint>
#include <wx/event.h>
#include <wx/string.h>

class ExportProgress {
public:
    ExportProgress(wxEvtHandler *target, const wxString &category) : target_(target), category_(category) {}

    // What the whole export holds; bytes 0 where the sizes are not known.
    void SetTotals(std::size_t items, std::uint64_t bytes);
    // item is being written now.
    void Begin(const wxString &item);
    // bytes of it were written.
    void Add(std::uint64_t bytes);
    // It is done.
    void Done();

    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }
    std::size_t ItemsDone() const { return items_done_; }

private:
    void Tell();

    wxEvtHandler *target_;
    wxString category_, item_;
    std::size_t items_ = 0, items_done_ = 0;
    std::uint64_t bytes_ = 0, bytes_done_ = 0;
    std::chrono::steady_clock::time_point told_{};
    std::atomic<bool> cancelled_{false};
};

#endif
