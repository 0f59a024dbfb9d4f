/*
** The main window over the sample backups, for the tests that drive its
** pages by events.
*/
#ifndef PAGES_FIXTURE_H
#define PAGES_FIXTURE_H

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <vector>
#include <wx/app.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "domain/kind_table.h"
#include "domain/task_thread.h"
#include "gui_test.h"
#include "support/backup_builder.h"
#include "support/sample_backup.h"
#include "window/content/nv_check_table.h"
#include "window/content/nv_recovery_kind_window.h"
#include "window/content/nv_recovery_list_window.h"
#include "window/content/nv_tree_ctrl.h"
#include "window/content/tg_grid.h"
#include "window/control/nv_bitmap_button.h"
#include "window/control/nv_progress_bar.h"
#include "window/main_frame_idevice_backup.h"

namespace {

// The sample backups list the modern phone first, then the classic phone, the
// pad and the encrypted phone.
const int kPhoneRow = 1;

// Watches the category page's thread events: forwards each to the page,
// then notes what the page shows.
class Watcher : public wxEvtHandler {
public:
    explicit Watcher(NvRecoveryKindWindow *page) : page(page)
    {
        Bind(wxEVT_THREAD, [this](wxThreadEvent &event) {
            GetNextHandler()->ProcessEvent(event);
            ids.push_back(event.GetId());
            gauge.push_back(this->page->Gauge()->GetValue());
            captions.push_back(this->page->Gauge()->GetCaption());
            backEnabled.push_back(this->page->BackButton()->IsEnabled());
        });
    }
    NvRecoveryKindWindow *page;
    std::vector<int> ids, gauge;
    std::vector<wxString> captions;
    std::vector<bool> backEnabled;
};

class PagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
        setenv("TZ", "UTC", 1);
        tzset();
        WriteBackups(home.Path() + "Apple Computer/MobileSync/Backup/");
        frame = new MainFrameIDeviceBackup;
        ASSERT_TRUE(frame->Init(2000));
        wxTheApp->SetTopWindow(frame);
        frame->Show();
        wxWindow *root = frame->GetChildren().front();
        for (wxWindow *child : root->GetChildren()) {
            if (auto *page = wxDynamicCast(child, NvRecoveryListWindow))
                list = page;
            if (auto *page = wxDynamicCast(child, NvRecoveryKindWindow))
                kind = page;
        }
        watcher = new Watcher(kind);
        kind->PushEventHandler(watcher);
        Yield();
    }
    void TearDown() override
    {
        if (frame != nullptr)
            CloseFrame();
        Yield();
        TaskThread::Resume();
        unsetenv("XDG_CONFIG_HOME");
    }
    void CloseFrame()
    {
        kind->PopEventHandler(true);
        frame->Close(true);
        frame = nullptr;
    }
    virtual void WriteBackups(const std::string &root) { test::WriteSampleBackups(root); }

    void Click(wxWindowID id, wxWindow *page)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(page);
        page->GetEventHandler()->ProcessEvent(click);
    }
    void Choose(int row)
    {
        list->Grid()->SelectRow(row);
        Click(NvRecoveryListWindow::ID_SCAN, list);
    }
    void WaitForEvents(std::size_t count)
    {
        for (int i = 0; i < 2000 && watcher->ids.size() < count; ++i)
            Yield(1);
    }
    void SelectKind(int code)
    {
        kind->Tree()->SelectItem(kind->KindItem(code));
        Yield(2);
    }
    // A click on a cell's tick box, or with onBox unset on the middle of its text.
    void ClickCell(TgGrid *grid, int row, int col, bool onBox = true)
    {
        const wxRect cell = grid->CellToRect(row, col);
        const wxRect box = static_cast<NvCheckTable *>(grid->GetTable())->TickBoxOf(*grid, row, col);
        // As wxGrid places a click: in its own window, labels included.
        const wxPoint at = grid->CalcScrolledPosition(onBox ? box.GetPosition() + box.GetSize() / 2
                                                            : wxPoint(cell.x + cell.width / 2, box.y + 2)) +
                           wxPoint(grid->GetRowLabelSize(), grid->GetColLabelSize());
        wxGridEvent event(grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, grid, row, col, at.x, at.y);
        grid->ProcessWindowEvent(event);
    }
    // Whether the item in a cell is ticked; false where there is none.
    bool Ticked(TgGrid *grid, int row, int col)
    {
        auto *table = static_cast<NvCheckTable *>(grid->GetTable());
        return table->IsTicked(table->ItemAt(row, col));
    }
    // Opens the modern sample's conversation of name in the messages (or in code's conversations).
    void ShowConversation(const wxString &name, int code = KIND_MESSAGES)
    {
        Choose(0);
        WaitForEvents(kKindCount);
        SelectKind(code);
        int row = 0;
        while (row < kind->ItemGrid()->GetNumberRows() && kind->ItemGrid()->GetCellValue(row, 0) != name)
            ++row;
        ASSERT_LT(row, kind->ItemGrid()->GetNumberRows());
        kind->ItemGrid()->SetGridCursor(row, 1);
    }
    wxString Label(int code) { return kind->Tree()->GetItemText(kind->KindItem(code)); }
    Device *frameDevice() { return list->Devices()[kPhoneRow]; }

    test::TempDir home;
    MainFrameIDeviceBackup *frame = nullptr;
    NvRecoveryListWindow *list = nullptr;
    NvRecoveryKindWindow *kind = nullptr;
    Watcher *watcher = nullptr;
};

// Answers every modal dialog instead of the user, remembering what was asked.
class DialogAnswers : public wxModalDialogHook {
public:
    explicit DialogAnswers(int answer) : answer(answer) { Register(); }
    int Enter(wxDialog *dialog) override
    {
        if (auto *message = dynamic_cast<wxMessageDialog *>(dialog)) {
            asked.push_back(message->GetMessage() + "|" + message->GetTitle());
            yesLabels.push_back(message->GetMessageDialogStyle() & wxYES_NO ? message->GetYesLabel() : "");
        } else {
            asked.push_back(dialog->GetClassInfo()->GetClassName());
        }
        return answer;
    }
    void Exit(wxDialog *) override {}
    int answer;
    std::vector<wxString> asked;
    std::vector<wxString> yesLabels; // of the message dialogs: "" without a Yes button
};

} // namespace

#endif
