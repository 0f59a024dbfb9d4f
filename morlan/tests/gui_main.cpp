// Runs the tests inside a real wx application: windows are created under the
// display (Xvfb in CI) and driven by events, with the staged application
// directory's skin and layout loaded as the program loads them.
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>
#include <wx/app.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>

#include "app/face_layout.h"
#include "gui_test.h"
#include "support/backup_builder.h"

namespace {

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// The toolkit's complaints (GTK and GLib criticals and warnings, pixman's
// "*** BUG ***") go to stderr, not through wx: stderr goes to a file, each
// test's share is passed on to the real stderr, and a complaint fails the run
// with the test's name.
class StderrWatch : public testing::EmptyTestEventListener {
public:
    bool Start()
    {
        file_ = std::tmpfile();
        real_ = dup(STDERR_FILENO);
        return file_ != nullptr && real_ >= 0 && dup2(fileno(file_), STDERR_FILENO) >= 0;
    }
    void OnTestEnd(const testing::TestInfo &test) override
    {
        std::fflush(stderr);
        std::string text;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = pread(fileno(file_), buffer, sizeof buffer, read_)) > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
            read_ += got;
        }
        if (write(real_, text.data(), text.size()) < 0)
            return;
        for (const char *mark : {"-CRITICAL **", "-WARNING **", "pixman"})
            if (text.find(mark) != std::string::npos)
                complaints_.push_back(std::string(test.test_suite_name()) + "." + test.name() + ": " + mark);
    }
    // Says which tests made the toolkit complain; true when none did.
    bool Report() const
    {
        for (const std::string &complaint : complaints_)
            dprintf(real_, "toolkit complained on stderr during %s\n", complaint.c_str());
        return complaints_.empty();
    }

private:
    std::FILE *file_ = nullptr;
    int real_ = -1;
    off_t read_ = 0;
    std::vector<std::string> complaints_;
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
    // GLib takes the settings folder once, at start-up, while tests point the
    // program at folders of their own: GTK's files go to one removed at exit.
    test::TempDir toolkitSettings;
    setenv("XDG_CONFIG_HOME", toolkitSettings.Path().c_str(), 1);
    wxSetAssertHandler(OnAssert);
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fputs("cannot start the toolkit: is there a display (run under xvfb-run)?\n", stderr);
        return 1;
    }
    wxFileSystem::AddHandler(new wxArchiveFSHandler);
    wxInitAllImageHandlers();
    FaceLayout::Load(TestAppDir() + "/Themes/face.xml");
    auto *watch = new StderrWatch; // owned by gtest's listener list
    if (!watch->Start()) {
        std::fputs("cannot watch stderr\n", stderr);
        return 1;
    }
    testing::UnitTest::GetInstance()->listeners().Append(watch);
    int result = RUN_ALL_TESTS();
    if (!watch->Report())
        result = 1;
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
