// A long recover under Xvfb: its bar moves as the files are copied and says
// which one; Cancel stops it, and the folder then holds only whole copies.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

#include "pages_fixture.h"

namespace {

// Exports a ticked list of voice memos from the category page and checks the progress shown, the
// summary dialog and the files left behind. The fixture writes the memo files to one folder, gives
// the page a device that points at them and ticks them all; each test then starts the export into
// a second folder and waits for the summary. The answers to dialogs are set up before the export
// starts, and the fixture's device must outlive the export, whose record points to it.
const int kMemos = 200;

class RecoverProgress : public PagesTest {
protected:
    // A voice memo list of kMemos distinct files, all ticked.
    void SetUp() override
    {
        PagesTest::SetUp();
        device.results[KIND_CALL_HISTORY] = new RecordList;
        RecordList *memos = device.results[KIND_VOICE_MEMOS] = new RecordList;
        for (int i = 0; i < kMemos; ++i) {
            VoiceMemos *memo = new VoiceMemos;
            memo->file_name = wxString::Format("memo %03d.m4a", i);
            memo->path = source.Path() + memo->file_name.ToStdString();
            // Each memo is 256 KiB of its own byte value, 0 to 199, so a copy mixed up with
            // another memo's fails the comparison; beyond 256 memos the values would repeat.
            std::ofstream(memo->path.ToStdString(), std::ios::binary) << std::string(256 * 1024, static_cast<char>(i));
            memos->push_back(memo);
        }
        kind->Update(nullptr, reinterpret_cast<std::intptr_t>(&device));
        SelectKind(KIND_VOICE_MEMOS);
        wxCommandEvent all(wxEVT_CHECKBOX, NvRecoveryKindWindow::ID_CHECK_ALL);
        all.SetInt(1);
        kind->GetEventHandler()->ProcessEvent(all);
    }
    void Recover()
    {
        TaskRecord *record = new TaskRecord;
        record->target = kind->GetEventHandler();
        record->device = &device;
        record->kind = KIND_VOICE_MEMOS;
        record->records = device.results[KIND_VOICE_MEMOS];
        kind->CollectTicked(*record);
        record->folder = out.Path();
        kind->StartExport(record);
    }
    // Returns without a failure after 2000 rounds, so callers assert that one summary came before
    // they read it.
    void WaitForSummary(DialogAnswers &summaries)
    {
        for (int i = 0; i < 2000 && summaries.asked.empty(); ++i)
            Yield(1);
    }
    // The copies in the folder, each compared whole with its memo's file.
    std::size_t WholeCopies()
    {
        std::size_t whole = 0;
        for (const auto &file : std::filesystem::directory_iterator(out.Path())) {
            const std::string copy = test::ReadFileBytes(file.path());
            // A copy is matched to its memo by file name, so the export must keep the names and
            // put the copies straight into the folder.
            EXPECT_EQ(copy, test::ReadFileBytes(source.Path() + file.path().filename().string()))
                << file.path() << " is no whole copy";
            whole += 1;
        }
        return whole;
    }
    test::TempDir source, out;
    Device device;
};

TEST_F(RecoverProgress, TheBarMovesWithTheFilesAndSaysWhichOne)
{
    ASSERT_EQ(kind->ItemGrid()->GetNumberRows(), kMemos);
    DialogAnswers summaries(wxID_NO);
    Recover();
    EXPECT_TRUE(kind->CancelButton()->IsShown());
    // Only moves recorded from here on count; ids, gauge and captions share one index.
    const std::size_t before = watcher->ids.size();
    WaitForSummary(summaries);
    ASSERT_EQ(summaries.asked.size(), 1u);
    std::set<int> positions;
    std::vector<wxString> captions;
    for (std::size_t at = before; at < watcher->ids.size(); ++at)
        if (watcher->ids[at] == ExportMoved) {
            positions.insert(watcher->gauge[at]);
            captions.push_back(watcher->captions[at]);
        }
    EXPECT_GE(positions.size(), 10u) << "the bar moves as the files are copied";
    // 200 files of 256 KiB are 52,428,800 bytes, which is 50.0 MB at 1,048,576 bytes each. One
    // caption of this form is enough.
    EXPECT_TRUE(std::any_of(captions.begin(), captions.end(), [](const wxString &caption) {
        return caption.Matches(wxString::FromUTF8("Recovering Voice Memos… * of 200, * of 50.0 MB: memo *.m4a"));
    })) << captions[captions.size() / 2];
    EXPECT_TRUE(summaries.asked[0].StartsWith("200 files copied")) << summaries.asked[0];
    EXPECT_EQ(WholeCopies(), std::size_t(kMemos));
    EXPECT_FALSE(kind->CancelButton()->IsShown());
}

TEST_F(RecoverProgress, CancelStopsItLeavingOnlyWholeFiles)
{
    DialogAnswers summaries(wxID_NO);
    Recover();
    // Sent straight after the start, with no yield between, so that files are still left to copy.
    wxCommandEvent cancel(wxEVT_BUTTON, NvRecoveryKindWindow::ID_CANCEL);
    kind->GetEventHandler()->ProcessEvent(cancel);
    WaitForSummary(summaries);
    ASSERT_EQ(summaries.asked.size(), 1u);
    EXPECT_TRUE(summaries.asked[0].StartsWith("Cancelled after ")) << summaries.asked[0];
    EXPECT_LT(WholeCopies(), std::size_t(kMemos)) << "stopped before the end";
    EXPECT_FALSE(kind->CancelButton()->IsShown());
}

} // namespace
