/*
** The category page's grids at scale (run under xvfb-run): 200,000 calls in
** the item grid and 50,000 photos in the camera roll grid.  Prints the time
** from choosing the category to the grid painted, the memory per row or
** photo beyond the records, for the photos the time until the thumbnails in
** view are there (at the top, then far down), a repaint after a scroll, and
** the time each keystroke of a search takes (the first one also gathers the
** texts searched).
*/
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <wx/app.h>

#include "app/face_layout.h"
#include "domain/kind_obj.h"
#include "bench/verdict.h"
#include "support/backup_builder.h"
#include "support/media_writer.h"
#include "window/content/nv_recovery_kind_window.h"
#include "window/content/nv_tree_ctrl.h"
#include "window/content/tg_grid.h"
#include "window/control/nv_bitmap_button.h"
#include "window/main_frame_idevice_backup.h"
#include "window_bench.h"

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock does not follow changes of the system time, so a measured span cannot jump or
// turn negative.
double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

RecordList *Calls(int count)
{
    auto *calls = new RecordList;
    for (int i = 0; i < count; ++i) {
        auto *call = new CallHistory;
        call->name = i % 3 == 0 ? wxString("Anna Lindqvist") : wxString();
        // The index fills seven digits: 123 gives "+46700000123". The row count expected from the
        // search in MeasureCalls depends on this form.
        call->address = wxString::Format("+4670%07d", i);
        call->date = "2025-11-01 00:00:00";
        call->type = "Outgoing";
        call->duration = "00:00:12";
        call->service = "Phone";
        calls->push_back(call);
    }
    return calls;
}

RecordList *Photos(int count, const std::string &picture)
{
    auto *photos = new RecordList;
    for (int i = 0; i < count; ++i) {
        auto *photo = new Photo;
        photo->file_name = wxString::Format("IMG_%05d.JPG", i);
        // All records name the same file, so a single picture on disk serves any number of photos.
        photo->path = picture;
        photo->size = "1.2 MB";
        photos->push_back(photo);
    }
    return photos;
}

bool HasThumbnail(const RecordList &photos, int index)
{
    return static_cast<const Photo *>(photos[index])->thumbnail != nullptr;
}

// Seconds until the photos from first on, a screen of them, have thumbnails.
double WaitForThumbnails(const RecordList &photos, int first, Clock::time_point since)
{
    // Only the first and the fifteenth photo are checked, the ends of three rows of five, so the
    // list must reach at least 14 past first. Settle lets the toolkit handle events between the
    // checks.
    while (!HasThumbnail(photos, first) || !HasThumbnail(photos, first + 14)) {
        Settle();
        // The limit counts from since, which may lie before this call. The -1 then fails the "> 0"
        // checks in MeasurePhotos.
        if (Since(since) > 60)
            return -1;
    }
    return Since(since);
}

bool MeasureCalls(NvRecoveryKindWindow *page, Device &device, int count)
{
    const long empty = Resident();
    device.results[KIND_CALL_HISTORY] = Calls(count);
    // Memory is read before the records exist, after they are made and after the grid is painted;
    // the two differences separate the cost of the records from that of the grid.
    const long withRecords = Resident();
    const Clock::time_point start = Clock::now();
    // The page receives the device as its address in an integer.
    page->Update(nullptr, reinterpret_cast<std::intptr_t>(&device));
    // Update paints at once instead of waiting for the event loop, so the time includes the
    // painting.
    page->ItemGrid()->Update();
    const double shown = Since(start);
    std::printf("%d calls: grid shown in %.3f s (goal <= 1 s: %s); records %.0f bytes a row, grid %.0f bytes a row\n",
                count, shown, bench::Verdict(shown <= 1), static_cast<double>(withRecords - empty) / count,
                static_cast<double>(Resident() - withRecords) / count);
    const Clock::time_point scrolled = Clock::now();
    page->ItemGrid()->MakeCellVisible(count / 2, 1);
    page->ItemGrid()->Update();
    std::printf("  scrolled to the middle and painted in %.1f ms\n", Since(scrolled) * 1000);
    // This is taken before the searches below, which reduce the number of rows.
    const bool all = page->ItemGrid()->GetNumberRows() == count;
    // Typing a number into the search box, a keystroke at a time: at once,
    // before the program was idle, and as a user would, after a look at the grid.
    bool found = true;
    for (bool looked : {false, true}) {
        // The search left by the previous round is cleared first, so both rounds start from the
        // full grid.
        page->Search()->SetValue("");
        page->Update(nullptr, reinterpret_cast<std::intptr_t>(&device));
        page->ItemGrid()->Update();
        const Clock::time_point shownAt = Clock::now();
        while (looked && Since(shownAt) < 0.3)
            Settle();
        std::printf("  search, %s, per keystroke:", looked ? "after a look (0.3 s)" : "at once");
        double first = -1;
        int lastRows = 0;
        for (const char *typed : {"4", "46", "467", "4670", "46700", "467000", "4670000"}) {
            const Clock::time_point start = Clock::now();
            page->Search()->SetValue(typed);
            page->ItemGrid()->Update();
            const double ms = Since(start) * 1000;
            // The -1 marks that no keystroke has been timed yet; later ones leave the first time
            // alone.
            first = first < 0 ? ms : first;
            lastRows = page->ItemGrid()->GetNumberRows();
            std::printf(" %.1f ms (%d rows)", ms, lastRows);
        }
        std::printf("; first (goal <= 50 ms after a look: %s)\n", looked ? bench::Verdict(first <= 50) : "-");
        // "+4670" and i in seven digits holds "4670000" when i < 10,000.
        found = found && lastRows == std::min(count, 10000);
    }
    page->Search()->SetValue("");
    return all && found;
}

bool MeasurePhotos(NvRecoveryKindWindow *page, Device &device, int count, const std::string &picture)
{
    const long empty = Resident();
    device.results[KIND_CAMERA_ROLL] = Photos(count, picture);
    const RecordList &photos = *device.results[KIND_CAMERA_ROLL];
    const long withRecords = Resident();
    Clock::time_point start = Clock::now();
    // Selecting the tree item is what shows the category, as a user's click would, so the clock
    // starts just before it.
    page->Tree()->SelectItem(page->KindItem(KIND_CAMERA_ROLL));
    TgGrid *grid = page->PhotoGrid(KIND_CAMERA_ROLL);
    grid->Update();
    const double shown = Since(start);
    const double top = WaitForThumbnails(photos, 0, start);
    std::printf("%d photos: grid shown in %.3f s (goal <= 1 s: %s), thumbnails in view after %.3f s\n", count, shown,
                bench::Verdict(shown <= 1), top);
    start = Clock::now();
    // The grid has five photos to a row: 50,000 photos make 10,000 rows, and the target is row
    // 7,500.
    grid->MakeCellVisible(count / 5 * 3 / 4, 0);
    grid->Update();
    const double repaint = Since(start);
    // MakeCellVisible may leave the target row anywhere in the view, so the grid is asked which
    // row is at the top; times five, that gives the index of its first photo.
    const int firstInView = grid->YToRow(grid->CalcUnscrolledPosition(wxPoint(0, 0)).y) * 5;
    const double deep = WaitForThumbnails(photos, firstInView, start);
    std::printf("  scrolled three quarters down: repainted in %.1f ms, thumbnails in view after %.3f s\n",
                repaint * 1000, deep);
    // Memory is read and thumbnails are counted once the Back button is enabled, or at the latest
    // 60 s after the scroll.
    while (page->BackButton() != nullptr && !page->BackButton()->IsEnabled() && Since(start) < 60)
        Settle();
    int kept = 0;
    for (int i = 0; i < count; ++i)
        kept += HasThumbnail(photos, i);
    std::printf("  records %.0f bytes a photo; grid and thumbnails %.0f bytes a photo, %d thumbnails kept\n",
                static_cast<double>(withRecords - empty) / count,
                static_cast<double>(Resident() - withRecords) / count, kept);
    // The row count is rounded up, so 7 photos need 2 rows. The first photo must also have lost
    // its thumbnail after the scroll, which shows that those far out of view are not kept; the run
    // needs enough photos for that.
    return grid->GetNumberRows() == (count + 4) / 5 && top > 0 && deep > 0 && !HasThumbnail(photos, 0);
}

} // namespace

int main(int argc, char **argv)
{
    if (!StartToolkit(argc, argv))
        return 1;
    FaceLayout::Load(MORLAN_APP_DIR "/Themes/face.xml");
    const int calls = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int photos = argc > 2 ? std::atoi(argv[2]) : 50000;
    // The folder has to last as long as thumbnails may still be read from the picture in it.
    test::TempDir folder;
    const std::string picture = folder.Path() + "IMG.JPG";
    std::ofstream(picture, std::ios::binary) << test::LandscapeJpeg(1600, 1200, 7);
    auto *frame = new MainFrameIDeviceBackup;
    frame->Init(2000);
    frame->Show();
    NvRecoveryKindWindow *page = nullptr;
    // The page is searched for by its class among the children of the frame's first child.
    for (wxWindow *child : frame->GetChildren().front()->GetChildren())
        if (auto *found = wxDynamicCast(child, NvRecoveryKindWindow))
            page = found;
    Settle();
    Device device;
    // The photos are measured only if the calls came out right. Missed time goals are merely
    // printed; the exit code depends on row counts and thumbnails.
    const bool right = MeasureCalls(page, device, calls) && MeasurePhotos(page, device, photos, picture);
    wxCommandEvent back(wxEVT_BUTTON, NvRecoveryKindWindow::ID_BACK);
    page->GetEventHandler()->ProcessEvent(back);
    // Destroy only schedules a frame for deletion. Settle lets that happen before the toolkit is
    // shut down, while the device, a local of main, still exists.
    frame->Destroy();
    Settle();
    wxEntryCleanup();
    return right ? 0 : 1;
}
