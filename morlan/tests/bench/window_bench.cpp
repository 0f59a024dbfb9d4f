/*
 * Starts wxWidgets without entering its main loop, so a benchmark drives the windows itself and
 * calls Settle to let events run.
 */
#include "window_bench.h"

#include <cstdio>
#include <fstream>
#include <wx/app.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>

namespace {

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

} // namespace

bool StartToolkit(int argc, char **argv)
{
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fputs("cannot start the toolkit: run under xvfb-run\n", stderr);
        return false;
    }
    wxFileSystem::AddHandler(new wxArchiveFSHandler);
    wxInitAllImageHandlers();
    return true;
}

long Resident()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    // statm counts pages, taken as 4096 bytes: 250 pages give 1024000.
    return resident * 4096;
}

void Settle()
{
    // Handling one event may queue another, hence several rounds.
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
    }
}
