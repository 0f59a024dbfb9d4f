/*
** Next on a large backup (run under xvfb-run): 500,000 messages in 5,000
** conversations, 200,000 calls and 5,000 persons (a divisor as the first
** argument scales them down).  Prints the library's ten scans in this process
** as the reference, asking for deleted rows as the program does by default
** (three times on a fresh list each, the middle one counts: this machine's
** speed varies by a third from one run to the next), then, from the click on
** Next, when the first category's
** count shows, when all ten do, and the longest time the GUI thread went
** without an idle event (the longest it was blocked).  Then the timeline:
** its first screen after the counts, a frame of its chart and of its list
** scrolled half way, and a change of its filter; checked independently: one
** event per message and call the backup was given.
*/
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <wx/app.h>
#include <wx/utils.h>

#include "app/face_layout.h"
#include "backupreader.h"
#include "bench/large_backup.h"
#include "bench/process_run.h"
#include "bench/verdict.h"
#include "domain/domain_ib.h"
#include "support/backup_builder.h"
#include "support/device_schemas.h"
#include "window/content/nv_recovery_kind_window.h"
#include "window/content/nv_recovery_list_window.h"
#include "window/content/nv_timeline_window.h"
#include "window/content/nv_tree_ctrl.h"
#include "window/content/timeline_chart.h"
#include "window/content/tg_grid.h"
#include "window/main_frame_idevice_backup.h"
#include "window_bench.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void WriteBackup(const std::string &root, int divisor)
{
    using bench::Generation;
    test::BackupBuilder backup(root, "large", test::Layout::ManifestDb);
    backup.AddFile("HomeDomain", "Library/SMS/sms.db",
                   test::DatabaseBytes(bench::MessagesSql(Generation::Modern, 500000 / divisor, 5000 / divisor)));
    backup.AddFile("HomeDomain", "Library/AddressBook/AddressBook.sqlitedb",
                   test::DatabaseBytes(bench::AddressBookSql(5000 / divisor, false)));
    backup.AddFile("HomeDomain", "Library/CallHistoryDB/CallHistory.storedata",
                   test::DatabaseBytes(bench::CallsSql(Generation::Modern, 200000 / divisor, 10000 / divisor)));
    backup.WriteCatalogue();
}

// The library alone: the ten scans of a fresh list, each result handed to a
// visitor that only counts.
double LibraryScans(const std::string &folder)
{
    ScanVisitor counting = {[](void *) {}, [](void *) {}, [](void *) {}, [](void *, const char *) {},
                            [](void *count, const char *, size_t) { ++*static_cast<long *>(count); },
                            [](void *count, uint64_t) { ++*static_cast<long *>(count); }};
    RecoveryService *service = CreateDataRecoveryService();
    BackupEntry *list = service->ListBackupsIn(folder.c_str());
    list->deletedItems = BR_DELETED_ALL; // as the program asks by default
    long values = 0;
    const Clock::time_point start = Clock::now();
    for (int kind : DomainIB::kScanOrder)
        service->ScanKindTo(list, kind, &counting, &values);
    const double seconds = Since(start);
    service->FreeBackupList(list);
    FreeiDeviceBackupService(service);
    return seconds;
}

struct Watch {
    Clock::time_point clicked, lastIdle;
    double longestGap = 0, first = -1, all = -1;
};

} // namespace

int main(int argc, char **argv)
{
    if (!StartToolkit(argc, argv))
        return 1;
    const int divisor = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    FaceLayout::Load(MORLAN_APP_DIR "/Themes/face.xml");
    test::TempDir home;
    setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
    const std::string root = home.Path() + "Apple Computer/MobileSync/Backup/";
    WriteBackup(root, divisor);
    // What was just written reaches the disk before anything is measured.
    sync();
    double runs[3];
    for (double &run : runs)
        run = LibraryScans(root + "large");
    std::sort(runs, runs + 3);
    const double library = runs[1];

    auto *frame = new MainFrameIDeviceBackup;
    frame->Init(2000);
    frame->Show();
    NvRecoveryListWindow *list = nullptr;
    for (wxWindow *child : frame->GetChildren().front()->GetChildren())
        if (auto *found = wxDynamicCast(child, NvRecoveryListWindow))
            list = found;
    Settle();
    if (list == nullptr || list->Devices().empty()) {
        std::fputs("the backup is not listed\n", stderr);
        return 1;
    }
    Device *device = list->Devices().front();
    Watch watch;
    list->Grid()->SelectRow(0);
    watch.clicked = watch.lastIdle = Clock::now();
    wxCommandEvent next(wxEVT_BUTTON, NvRecoveryListWindow::ID_SCAN);
    next.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(next);
    // The GUI thread's round as the main loop makes it: what is queued, then
    // the idle event; between two idle events it was busy.
    while (!std::all_of(device->results, device->results + kKindCount, [](RecordList *r) { return r != nullptr; })) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        const Clock::time_point now = Clock::now();
        watch.longestGap = std::max(watch.longestGap, std::chrono::duration<double>(now - watch.lastIdle).count());
        watch.lastIdle = now;
        if (watch.first < 0 && device->results[DomainIB::kScanOrder[0]] != nullptr)
            watch.first = Since(watch.clicked);
        wxMilliSleep(1);
    }
    watch.all = Since(watch.clicked);

    std::printf("Next on %d messages in %d conversations, %d calls, %d persons\n", 500000 / divisor,
                5000 / divisor, 200000 / divisor, 5000 / divisor);
    std::printf("  the library's ten scans in this process   %.3f s  (of %.3f, %.3f, %.3f s)\n", library, runs[0],
                runs[1], runs[2]);
    const double ratio = watch.all / library;
    std::printf("  first category's count shown             %.3f s  (goal <= 0.5: %s)\n", watch.first,
                bench::Verdict(watch.first <= 0.5));
    std::printf("  all ten counts shown                     %.3f s  (%.2f x the library, goal <= 1.2: %s)\n", watch.all,
                ratio, bench::Verdict(ratio <= 1.2));
    std::printf("  longest time without an idle event       %.0f ms  (goal <= 100: %s)\n", watch.longestGap * 1000,
                bench::Verdict(watch.longestGap <= 0.1));

    NvRecoveryKindWindow *page = nullptr;
    for (wxWindow *child : frame->GetChildren().front()->GetChildren())
        if (auto *found = wxDynamicCast(child, NvRecoveryKindWindow))
            page = found;
    Clock::time_point start = Clock::now();
    page->Tree()->SelectItem(page->TimelineItem());
    page->Timeline()->Update();
    const double shown = Since(start);
    start = Clock::now();
    page->Timeline()->Chart()->Refresh();
    page->Timeline()->Chart()->Update();
    const double chart = Since(start);
    TgGrid *events = page->Timeline()->Grid();
    start = Clock::now();
    events->MakeCellVisible(events->GetNumberRows() / 2, 0);
    events->Update();
    const double scrolled = Since(start);
    start = Clock::now();
    page->Search()->SetValue("lemonade");
    const double filtered = Since(start);
    const long given = 500000L / divisor + 200000L / divisor;
    const long listed = static_cast<long>(page->Timeline()->Events().size());
    std::printf("  the timeline's first screen              %.3f s after the counts (goal <= 1.0: %s)\n", shown,
                bench::Verdict(shown <= 1.0));
    std::printf("  a frame of its chart, of its list        %.0f ms, %.0f ms (goal <= 50: %s)\n", chart * 1000,
                scrolled * 1000, bench::Verdict(chart <= 0.05 && scrolled <= 0.05));
    std::printf("  a change of its filter                   %.0f ms (goal <= 200: %s)\n", filtered * 1000,
                bench::Verdict(filtered <= 0.2));
    std::printf("  events: %ld of %ld messages and calls (goal all: %s)\n", listed, given,
                bench::Verdict(listed == given));
    frame->Destroy();
    Settle();
    wxEntryCleanup();
    return 0;
}
