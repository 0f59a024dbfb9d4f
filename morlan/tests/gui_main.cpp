// Runs the tests inside a real wx application: windows are created under the
// display (Xvfb in CI) and driven by events, with the staged application
// directory's skin and layout loaded as the program loads them.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>

#include "app/face_layout.h"
#include "gui_test.h"

namespace {

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

} // namespace

wxString TestAppDir()
{
    return MORLAN_APP_DIR;
}

void Yield(int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

// A failed toolkit assertion fails the test instead of opening a dialog that
// would wait for a click forever.
void OnAssert(const wxString &file, int line, const wxString &func, const wxString &cond, const wxString &msg)
{
    ADD_FAILURE_AT(file.c_str(), line) << "wx assertion " << cond << " in " << func << ": " << msg;
}

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    wxSetAssertHandler(OnAssert);
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fputs("cannot start the toolkit: is there a display (run under xvfb-run)?\n", stderr);
        return 1;
    }
    wxFileSystem::AddHandler(new wxArchiveFSHandler);
    wxInitAllImageHandlers();
    FaceLayout::Load(TestAppDir() + "/Themes/face.xml");
    int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
