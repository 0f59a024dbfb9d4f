// The main window under a real display, driven by events.
#include <gtest/gtest.h>
#include <cstdlib>
#include <wx/dcclient.h>
#include <wx/timer.h>
#include <wx/app.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include "app/face_layout.h"
#include "app/image_util.h"
#include "domain/task_thread.h"
#include "gui_test.h"
#include "app/product.h"
#include "window/about_dialog.h"
#include "window/control/kr_hyperlink_ctrl.h"
#include "window/control/nv_bitmap_button.h"
#include "window/main_frame_idevice_backup.h"
#include "window/nv_toolbar.h"
#include "window/title_window.h"

namespace {

// Tests the main window, its title bar and toolbar, a themed button and the About dialog on a live
// display. Expected positions are worked out from the sizes of the skin's images and from the
// layout file, so they follow the skin. The fixtures build a real window, show it and call Yield,
// so that queued layout and events are done before a test looks. SendMouse runs the handlers at
// once; what they queue needs another Yield. Tasks share one static stop state, which a closing
// frame turns on, so the frame fixture ends with TaskThread::Resume.
wxSize ImageSize(const char *entry)
{
    return ImageUtil::GetBitmap(entry, wxBITMAP_TYPE_PNG).GetSize();
}

class FrameTest : public testing::Test {
protected:
    // A failed ASSERT leaves SetUp at once; gtest then skips the test body but still runs
    // TearDown, which destroys the frame made so far.
    void SetUp() override
    {
        frame = new MainFrameIDeviceBackup;
        ASSERT_TRUE(frame->Init(2000));
        wxTheApp->SetTopWindow(frame);
        frame->Show();
        Yield();
    }
    void TearDown() override
    {
        // Null means that the test closed the frame itself; a second Destroy would reach a deleted
        // window.
        if (frame != nullptr)
            frame->Destroy();
        // Destroy on a top-level window only queues its deletion, which happens when pending
        // events are next processed.
        Yield();
        TaskThread::Resume();
    }
    // A direct child of the root panel: ids repeat deeper down (the close button is 1).
    wxWindow *Child(wxWindowID id) const
    {
        // FindWindow would search the whole tree and could stop at a deeper window with the same
        // id, so this compares one level only. The result is null when no child has the id.
        for (wxWindow *child : frame->GetChildren().front()->GetChildren())
            if (child->GetId() == id)
                return child;
        return nullptr;
    }

    MainFrameIDeviceBackup *frame = nullptr;
};

TEST_F(FrameTest, IsTheBackgroundsSizeWithRoundedShape)
{
    const wxSize size = ImageSize("image/base/bg.png");
    // Client and outer size agree only if the frame has no native border or title bar around its
    // picture.
    EXPECT_EQ(frame->GetClientSize(), size);
    EXPECT_EQ(frame->GetSize(), size);
    EXPECT_TRUE(frame->SetRoundShape(size.x, size.y));
    EXPECT_EQ(frame->GetTitle(), "Corvane Morlan");
    EXPECT_TRUE(Child(MainFrameIDeviceBackup::ID_LIST_PAGE)->IsShown());
    EXPECT_FALSE(Child(MainFrameIDeviceBackup::ID_KIND_PAGE)->IsShown());
}

// The buttons are a chain from the right: close touches the edge, and each next one stands its own
// width and one pixel further left. With a width of 900 and images 30 wide, close is at 870 and
// maximize at 870 - 30 - 1 = 839.
TEST_F(FrameTest, TitleBarButtonsStandFromTheRightEdge)
{
    wxWindow *title = Child(MainFrameIDeviceBackup::ID_TITLE);
    ASSERT_NE(title, nullptr);
    const int width = frame->GetClientSize().x;
    wxWindow *close = title->FindWindow(TitleWindow::ID_CLOSE);
    wxWindow *maximize = title->FindWindow(TitleWindow::ID_MAXIMIZE);
    wxWindow *minimize = title->FindWindow(TitleWindow::ID_MINIMIZE);
    wxWindow *setting = title->FindWindow(TitleWindow::ID_SETTING);
    ASSERT_TRUE(close && maximize && minimize && setting);
    EXPECT_EQ(close->GetPosition(), wxPoint(width - ImageSize("image/titlebar/close_normal.png").x, 0));
    EXPECT_EQ(maximize->GetPosition().x,
              close->GetPosition().x - ImageSize("image/titlebar/maximize_normal.png").x - 1);
    EXPECT_EQ(minimize->GetPosition().x,
              maximize->GetPosition().x - ImageSize("image/titlebar/minimize_normal.png").x - 1);
    EXPECT_EQ(setting->GetPosition().x,
              minimize->GetPosition().x - ImageSize("image/titlebar/setting-normal.png").x - 1);
    EXPECT_EQ(close->GetSize(), ImageSize("image/titlebar/close_normal.png"));
    EXPECT_EQ(title->GetSize().x, width);
}

// Help ends 4 pixels from the right edge, home touches it on the left, and both end 2 pixels above
// the bottom. For a 200 by 60 bar and 40 by 40 images, help is at (156, 18) and home at (116, 18).
TEST_F(FrameTest, ToolbarButtonsSitBottomRight)
{
    wxWindow *toolbar = Child(MainFrameIDeviceBackup::ID_TOOLBAR);
    const FaceRect &rect = FaceLayout::Get("/face/toolwindow");
    EXPECT_EQ(toolbar->GetSize(), wxSize(rect.width, rect.height));
    const wxSize help = ImageSize("image/toolbar/help-normal.png");
    const wxSize home = ImageSize("image/toolbar/home-normal.png");
    const int top = rect.height - help.y - 2;
    EXPECT_EQ(toolbar->FindWindow(NvToolbar::ID_HELP)->GetPosition(), wxPoint(rect.width - 4 - help.x, top));
    EXPECT_EQ(toolbar->FindWindow(NvToolbar::ID_HOME)->GetPosition(),
              wxPoint(rect.width - 4 - help.x - home.x, top));
    EXPECT_EQ(NvToolbar::ProductText(), "Morlan");
}

TEST_F(FrameTest, DraggingTheTitleBarMovesTheFrame)
{
    wxWindow *title = Child(MainFrameIDeviceBackup::ID_TITLE);
    const wxPoint start = frame->GetPosition();
    SendMouse(title, wxEVT_LEFT_DOWN, wxPoint(100, 10), true);
    // With the capture, the title bar still gets the motion when a quick drag leaves it.
    EXPECT_TRUE(title->HasCapture());
    SendMouse(title, wxEVT_MOTION, wxPoint(130, 30), true);
    Yield();
    // The frame moves by the distance from the press: (130, 30) - (100, 10) = (30, 20).
    EXPECT_EQ(frame->GetPosition(), start + wxPoint(30, 20));
    SendMouse(title, wxEVT_MOTION, wxPoint(200, 60), false); // no button down: no move
    SendMouse(title, wxEVT_RIGHT_DOWN, wxPoint(10, 10));
    EXPECT_EQ(frame->GetPosition(), start + wxPoint(30, 20));
    SendMouse(title, wxEVT_LEFT_UP, wxPoint(500, 500));
    // The release comes far from the press and must still give the capture back; wx asserts when a
    // window is destroyed while holding it.
    EXPECT_FALSE(title->HasCapture());
}

TEST(SettingsMenu, HoldsFiveCommandsBetweenSeparators)
{
    // A menu that belongs to no window or menu bar is deleted by its holder.
    std::unique_ptr<wxMenu> menu(TitleWindow::NewSettingsMenu());
    // Five commands and four separators. The ASSERT also keeps i inside the two arrays below,
    // which have nine entries each.
    ASSERT_EQ(menu->GetMenuItemCount(), 9u);
    const wxMenuItemList &items = menu->GetMenuItems();
    const int ids[] = {6, wxID_SEPARATOR, 9, wxID_SEPARATOR, 10, wxID_SEPARATOR, 11, wxID_SEPARATOR, wxID_ABOUT};
    const char *labels[] = {"Help", "", "Support", "", "Check for Update", "", "Show deleted items", "", "About"};
    int i = 0;
    for (wxMenuItem *item : items) {
        EXPECT_EQ(item->GetId(), ids[i]);
        EXPECT_EQ(item->GetItemLabelText(), labels[i]);
        EXPECT_TRUE(item->IsEnabled());
        ++i;
    }
}

TEST_F(FrameTest, ClosingWaitsForRunningTasksToStop)
{
    // Atomic because the task's thread writes it while the test reads it; static so that the
    // lambda can use it without a capture.
    static std::atomic<int> ended{0};
    ended = 0;
    wxWindow *page = Child(MainFrameIDeviceBackup::ID_KIND_PAGE);
    TaskRecord *record = new TaskRecord;
    // The task queues events to this page until it is told to stop, so the page has to outlive the
    // task.
    record->target = page->GetEventHandler();
    StartTaskThread(new TaskThread(record, [](TaskRecord *task) {
        std::unique_ptr<TaskRecord> own(task);
        while (!TaskThread::Stopping()) {
            wxQueueEvent(task->target, new wxThreadEvent(wxEVT_THREAD, 99)); // an id pages ignore
            wxMilliSleep(1);
        }
        ++ended;
    }, nullptr, nullptr));
    Yield(5);
    wxWindow *close = Child(MainFrameIDeviceBackup::ID_TITLE)->FindWindow(TitleWindow::ID_CLOSE);
    SendMouse(close, wxEVT_LEFT_DOWN, wxPoint(5, 5), true);
    SendMouse(close, wxEVT_LEFT_UP, wxPoint(5, 5));
    Yield();
    // The count goes up after the task's loop, so 1 proves that the task saw the stop and ran to
    // its end.
    EXPECT_EQ(ended, 1);
    // An empty list of top-level windows shows that the frame was deleted and not just hidden.
    EXPECT_TRUE(wxTopLevelWindows.empty());
    frame = nullptr; // destroyed by its own close
}

class ButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        window = new wxFrame(nullptr, wxID_ANY, "buttons");
        wxPanel *panel = new wxPanel(window);
        button = NewThemeButton(panel, 42, 10, 10, ButtonAnchor::Left, "image/base/ok-normal.png",
                                "image/base/ok-pressed.png", "image/base/ok-current.png", wxNullBitmap);
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent &event) { clicks.push_back(event.GetId()); });
        window->Show();
        Yield();
    }
    void TearDown() override
    {
        window->Destroy();
        Yield();
    }
    wxFrame *window = nullptr;
    NvBitmapButton *button = nullptr;
    std::vector<int> clicks;
};

TEST_F(ButtonTest, LeavingBetweenPressAndReleaseCancelsTheClick)
{
    EXPECT_EQ(button->GetSize(), ImageSize("image/base/ok-normal.png"));
    SendMouse(button, wxEVT_ENTER_WINDOW, wxPoint(5, 5));
    EXPECT_EQ(button->GetState(), NvBitmapButton::Hover);
    SendMouse(button, wxEVT_LEFT_DOWN, wxPoint(5, 5), true);
    // The pointer leaves with the button still down, so the release that follows must not count as
    // a click.
    SendMouse(button, wxEVT_LEAVE_WINDOW, wxPoint(-5, 5), true);
    SendMouse(button, wxEVT_LEFT_UP, wxPoint(-5, 5));
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(button->GetState(), NvBitmapButton::Left);
    SendMouse(button, wxEVT_LEFT_DOWN, wxPoint(5, 5), true);
    SendMouse(button, wxEVT_LEFT_UP, wxPoint(5, 5));
    // Exactly one entry: the cancelled press is not delivered late together with this one.
    EXPECT_EQ(clicks, std::vector<int>({42}));
    EXPECT_EQ(button->GetState(), NvBitmapButton::Released);
}

TEST_F(ButtonTest, DisabledButtonShowsDisabledStateUntilEnabled)
{
    button->Disable();
    EXPECT_EQ(button->GetState(), NvBitmapButton::Disabled);
    button->Enable();
    EXPECT_EQ(button->GetState(), NvBitmapButton::Normal);
}

} // namespace

namespace {

TEST(AboutDialog, LayoutAndCopyrightOfTheBuildYear)
{
    AboutDialog *dialog = new AboutDialog;
    ASSERT_TRUE(dialog->Create(ImageUtil::LoadBitmap("image/dialog/dialog_bg.png", wxBITMAP_TYPE_PNG), nullptr,
                               wxID_ANY, wxString()));
    const wxSize size = ImageSize("image/dialog/dialog_bg.png");
    const wxSize ok = ImageSize("image/base/ok-normal.png");
    EXPECT_EQ(dialog->GetClientSize(), size);
    EXPECT_EQ(dialog->FindWindow(wxID_OK)->GetPosition(), wxPoint((size.x - ok.x) / 2, size.y - ok.y - 30));
    // The link is centred as its text is drawn: at its left edge, in its own font.
    KrHyperlinkCtrl *link = nullptr;
    for (wxWindow *child : dialog->GetChildren())
        link = link != nullptr ? link : dynamic_cast<KrHyperlinkCtrl *>(child);
    ASSERT_NE(link, nullptr);
    wxClientDC dc(link);
    dc.SetFont(link->GetFont());
    const wxRect at = link->GetRect();
    EXPECT_EQ(at.width, dc.GetTextExtent(_("Click here for the product page")).x);
    EXPECT_LE(std::abs(2 * at.x + at.width - size.x), 1) << at.x << " " << at.width;
    EXPECT_EQ(dialog->FindWindow(AboutDialog::ID_CLOSE)->GetPosition(),
              wxPoint(size.x - ImageSize("image/titlebar/close_normal.png").x, 2));
    EXPECT_TRUE(AboutDialog::CopyrightText().Contains(GetBuildYear()));
    EXPECT_TRUE(dialog->SetRoundShape(size.x, size.y));
    EXPECT_EQ(dialog->GetTitle(), "About " + GetProductName());
    EXPECT_EQ(dialog->GetIcons().GetIconCount(), 1u);
    dialog->Destroy();
    Yield(2);
}

// Escape closes About (Enter too); a dialog that stayed open would be ended
// by the timer with -1.
TEST(AboutDialog, EscapeAndEnterCloseIt)
{
    for (int key : {WXK_ESCAPE, WXK_RETURN}) {
        AboutDialog *dialog = new AboutDialog;
        ASSERT_TRUE(dialog->Create(ImageUtil::LoadBitmap("image/dialog/dialog_bg.png", wxBITMAP_TYPE_PNG), nullptr,
                                   wxID_ANY, wxString()));
        // ShowModal blocks, so the key press is queued beforehand and delivered by the dialog's
        // own event loop.
        dialog->CallAfter([dialog, key] {
            wxKeyEvent press(wxEVT_CHAR_HOOK);
            press.m_keyCode = key;
            dialog->ProcessWindowEvent(press);
        });
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [dialog](wxTimerEvent &) { dialog->EndModal(-1); });
        guard.StartOnce(3000);
        EXPECT_EQ(dialog->ShowModal(), 0) << key;
        dialog->Destroy();
        Yield(2);
    }
}

} // namespace
