/*
** The category page showing 200,000 calls (run under xvfb-run): the time
** from choosing the category to the grid painted, and the memory per row,
** records included.
*/
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <wx/app.h>

#include "app/face_layout.h"
#include "window_bench.h"
#include "domain/kind_obj.h"
#include "window/content/nv_recovery_kind_window.h"
#include "window/content/tg_grid.h"
#include "window/main_frame_idevice_backup.h"

int main(int argc, char **argv)
{
    if (!StartToolkit(argc, argv))
        return 1;
    FaceLayout::Load(MORLAN_APP_DIR "/Themes/face.xml");
    const int count = argc > 1 ? std::atoi(argv[1]) : 200000;
    auto *frame = new MainFrameIDeviceBackup;
    frame->Init(2000);
    frame->Show();
    NvRecoveryKindWindow *page = nullptr;
    for (wxWindow *child : frame->GetChildren().front()->GetChildren())
        if (auto *found = wxDynamicCast(child, NvRecoveryKindWindow))
            page = found;
    Settle();
    Device device;
    const long empty = Resident();
    auto *calls = new RecordList;
    for (int i = 0; i < count; ++i) {
        auto *call = new CallHistory;
        call->name = i % 3 == 0 ? wxString("Anna Lindqvist") : wxString();
        call->address = wxString::Format("+4670%07d", i);
        call->date = "2025-11-01 00:00:00";
        call->type = "Outgoing";
        call->duration = "00:00:12";
        call->service = "Phone";
        calls->push_back(call);
    }
    device.results[KIND_CALL_HISTORY] = calls;
    const long withRecords = Resident();
    const auto start = std::chrono::steady_clock::now();
    page->Update(nullptr, reinterpret_cast<std::intptr_t>(&device));
    page->ItemGrid()->Update();
    const double shown = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d calls: grid shown in %.2f s (goal 1 s); records %.0f bytes a row, grid %.0f bytes a row\n",
                count, shown, static_cast<double>(withRecords - empty) / count,
                static_cast<double>(Resident() - withRecords) / count);
    const bool right = page->ItemGrid()->GetNumberRows() == count;
    device.results[KIND_CALL_HISTORY] = nullptr;
    page->Show(false);
    frame->Destroy();
    Settle();
    for (VelBase *record : *calls)
        delete record;
    delete calls;
    wxEntryCleanup();
    return right ? 0 : 1;
}
