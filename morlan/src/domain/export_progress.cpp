/*
 * Turns the export's counts into a percentage and a caption and sends them to the window as
 * events. SetTotals belongs before the first item; an item then runs Begin, Add for its pieces and
 * Done. Begin and Done tell at once, while Add holds back between tellings.
 */
#include "domain/export_progress.h"

#include <wx/translation.h>

#include "app/file_util.h"
#include "domain/task_thread.h"

namespace {

const auto kTellEvery = std::chrono::milliseconds(100);

} // namespace

void ExportProgress::SetTotals(std::size_t items, std::uint64_t bytes)
{
    items_ = items;
    bytes_ = bytes;
}

void ExportProgress::Begin(const wxString &item)
{
    item_ = item;
    Tell();
}

void ExportProgress::Add(std::uint64_t bytes)
{
    bytes_done_ += bytes;
    if (std::chrono::steady_clock::now() - told_ >= kTellEvery)
        Tell();
}

void ExportProgress::Done()
{
    ++items_done_;
    Tell();
}

void ExportProgress::Tell()
{
    told_ = std::chrono::steady_clock::now();
    // Bytes decide the share when their total is known, items otherwise: 300 of 1200 bytes is 25.
    const std::uint64_t share =
        bytes_ > 0 ? bytes_done_ * 100 / bytes_ : items_ > 0 ? std::uint64_t(items_done_) * 100 / items_ : 0;
    wxString caption = wxString::Format(_(L"Recovering %s\u2026 %zu of %zu"), category_, items_done_, items_);
    if (bytes_ > 0)
        caption += ", " + FileUtil::FormatSize(bytes_done_) + " " + _("of") + " " + FileUtil::FormatSize(bytes_);
    if (!item_.empty())
        caption += ": " + item_;
    auto *moved = new wxThreadEvent(wxEVT_THREAD, ExportMoved);
    moved->SetInt(static_cast<int>(std::min<std::uint64_t>(share, 100)));
    moved->SetString(caption);
    // wxQueueEvent takes ownership of the event, so it must not be deleted here.
    wxQueueEvent(target_, moved);
}
