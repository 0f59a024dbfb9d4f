// The main window as a desktop's window manager treats it: run on a display
// of its own with openbox (tests/with_window_manager.sh), which maximizes
// windows and holds them to their size hints; without one, every resize
// request would simply succeed.
#include <cstdlib>
#include <functional>
#include <wx/display.h>
#include <wx/uiaction.h>

#include "domain/kind_table.h"
#include "app/face_layout.h"
#include "app/user_settings.h"
#include "desktop_request.h"
#include "pages_fixture.h"
#include "window/content/nv_photo_grid_table.h"
#include "window/content/nv_kind_message_window.h"
#include "window/control/nv_size_grip.h"
#include "window/title_window.h"

namespace {

bool WaitUntil(const std::function<bool()> &done)
{
    for (int i = 0; i < 1500 && !done(); ++i)
        Yield(1);
    return done();
}

template <class Window> Window *ChildOf(wxWindow *frame)
{
    for (wxWindow *child : frame->GetChildren().front()->GetChildren())
        if (auto *found = dynamic_cast<Window *>(child))
            return found;
    return nullptr;
}

// A drag of the corner grip by the given distance, as the mouse does it.
void DragGrip(wxWindow *frame, wxPoint by)
{
    wxWindow *grip = ChildOf<NvSizeGrip>(frame);
    ASSERT_NE(grip, nullptr);
    const wxPoint from(8, 8);
    SendMouse(grip, wxEVT_LEFT_DOWN, from, true);
    SendMouse(grip, wxEVT_MOTION, from + by, true);
    SendMouse(grip, wxEVT_LEFT_UP, from + by);
}

void ClickMaximize(wxWindow *frame)
{
    wxWindow *button = ChildOf<TitleWindow>(frame)->FindWindow(TitleWindow::ID_MAXIMIZE);
    SendMouse(button, wxEVT_LEFT_DOWN, wxPoint(5, 5), true);
    SendMouse(button, wxEVT_LEFT_UP, wxPoint(5, 5));
}

using WindowManager = PagesTest;

// Real keys, as the user types them: Tab and Shift+Tab go round the list,
// Open folder… and Next, and Space presses the focused button.
TEST_F(WindowManager, TabGoesRoundTheListAndItsButtonsAndSpacePressesOne)
{
    ASSERT_TRUE(WaitUntil([this] { return frame->IsShownOnScreen(); }));
    wxUIActionSimulator user;
    wxWindow *rows = list->Grid()->GetGridWindow();
    const wxRect cell = list->Grid()->CellToRect(kPhoneRow, 0);
    user.MouseMove(rows->ClientToScreen(wxPoint(cell.x + 20, cell.y + cell.height / 2)));
    user.MouseClick();
    ASSERT_TRUE(WaitUntil([this] { return list->NextButton()->IsEnabled(); }));
    auto focusAfter = [&user](int key, int modifiers, wxWindow *expected) {
        user.Char(key, modifiers);
        return WaitUntil([expected] {
            wxWindow *focus = wxWindow::FindFocus();
            return focus == expected || (focus != nullptr && expected->IsDescendant(focus));
        });
    };
    EXPECT_TRUE(focusAfter(WXK_TAB, wxMOD_NONE, list->OpenButton()));
    EXPECT_TRUE(focusAfter(WXK_TAB, wxMOD_NONE, list->NextButton()));
    EXPECT_TRUE(focusAfter(WXK_TAB, wxMOD_NONE, list->Grid())) << "round to the list";
    EXPECT_TRUE(focusAfter(WXK_TAB, wxMOD_SHIFT, list->NextButton())) << "and back";
    EXPECT_TRUE(list->IsShown());
    user.Char(' ');
    EXPECT_TRUE(WaitUntil([this] { return kind->IsShown(); })) << "Space pressed Next";
    WaitForEvents(kKindCount);
}

// A real click on the partly shown last column of a list leaves the names
// and tick boxes in view, there and after a round of categories.
TEST_F(WindowManager, AClickNeverScrollsAListSideways)
{
    ASSERT_TRUE(WaitUntil([this] { return frame->IsShownOnScreen(); }));
    Choose(kPhoneRow);
    WaitForEvents(kKindCount);
    SelectKind(KIND_CONTACTS); // more columns than the skin's size holds
    TgGrid *grid = kind->ItemGrid();
    Yield(5);
    int last = grid->GetNumberCols() - 1;
    while (last > 0 && grid->GetColSize(last) == 0)
        --last;
    const int visible = grid->GetGridWindow()->GetClientSize().x;
    while (last > 0 && grid->CellToRect(1, last).x >= visible)
        --last;
    const wxRect cell = grid->CellToRect(1, last);
    ASSERT_LT(cell.x, visible);
    ASSERT_GT(cell.GetRight(), visible) << "the last column is partly shown";
    wxUIActionSimulator user;
    user.MouseMove(grid->GetGridWindow()->ClientToScreen(wxPoint((cell.x + visible) / 2, cell.y + cell.height / 2)));
    user.MouseClick();
    Yield(20);
    EXPECT_EQ(grid->GetViewStart().x, 0);
    SelectKind(KIND_NOTES);
    SelectKind(KIND_CONTACTS);
    Yield(5);
    EXPECT_EQ(grid->GetViewStart().x, 0);
}

// The pixels of a grid's header as the display shows them, read by
// ImageMagick's import from the X server (the toolkit's own screen reading
// can give what was shown before).
wxImage HeaderPixels(TgGrid *grid)
{
    wxWindow *header = grid->GetGridColLabelWindow();
    header->Refresh();
    header->Update();
    Yield(50);
    const wxRect at = header->GetScreenRect();
    const test::TempDir folder;
    const std::string file = folder.Path() + "header.png";
    const std::string command = wxString::Format("import -window root -crop %dx%d+%d+%d +repage '%s'", at.width,
                                                 at.height, at.x, at.y, file)
                                    .ToStdString();
    if (std::system(command.c_str()) != 0)
        return wxImage();
    return wxImage(file, wxBITMAP_TYPE_PNG);
}

// Where the header shows its first column's end: the first line of pixels
// from top to bottom that is not the header's background.
int FirstSeparator(const wxImage &header)
{
    const int w = header.GetWidth(), h = header.GetHeight();
    for (int x = 4; x < w; ++x) {
        int marked = 0;
        for (int y = h / 8; y < h * 7 / 8; ++y)
            marked += header.GetRed(x, y) != header.GetRed(2, y) || header.GetGreen(x, y) != header.GetGreen(2, y);
        if (marked >= h * 3 / 4 - 1)
            return x;
    }
    return -1;
}

// A list scrolled sideways by its scroll bar, then left for another category
// and come back to, shows its header over its columns.
TEST_F(WindowManager, TheHeaderStaysOverItsColumns)
{
    ASSERT_TRUE(WaitUntil([this] { return frame->IsShownOnScreen(); }));
    Choose(kPhoneRow);
    WaitForEvents(kKindCount);
    TgGrid *grid = kind->ItemGrid();
    SelectKind(KIND_CONTACTS);
    grid->wxGrid::Scroll(40, 0);
    HeaderPixels(grid); // shown scrolled
    ASSERT_GT(grid->GetViewStart().x, 0);
    SelectKind(KIND_NOTES);
    SelectKind(KIND_CALENDAR);
    const wxImage header = HeaderPixels(grid);
    ASSERT_TRUE(header.IsOk());
    EXPECT_NEAR(FirstSeparator(header), grid->GetColSize(0), 3);
}

// Every column of a list is in view without a scroll bar: Notes at the
// skin's size, every list grown by the grip to 1180 px; the conversation list
// takes its share and the bubbles the room beside it.
TEST_F(WindowManager, ListsFitTheirColumnsAndConversationsUseTheRoom)
{
    ASSERT_TRUE(WaitUntil([this] { return frame->IsShownOnScreen(); }));
    const wxSize skin = frame->GetSize();
    Choose(kPhoneRow);
    WaitForEvents(kKindCount);
    TgGrid *grid = kind->ItemGrid();
    auto columnsFit = [grid](int code) {
        int columns = 0;
        for (int col = 0; col < grid->GetNumberCols(); ++col)
            columns += grid->GetColSize(col);
        EXPECT_EQ(columns, grid->GetGridWindow()->GetClientSize().x) << code << ": every column in view, no more";
    };
    SelectKind(KIND_NOTES);
    Yield(5);
    columnsFit(KIND_NOTES);
    SelectKind(KIND_MESSAGES);
    const int listAtSkin = grid->GetSize().x;
    grid->SetGridCursor(0, 0);
    Yield(5);
    ASSERT_FALSE(kind->MessageView()->Bubbles().empty());
    const int bubbleAtSkin = kind->MessageView()->Bubbles().front()->middlePiece->GetWidth();
    DragGrip(frame, wxPoint(1180 - skin.x, 0));
    ASSERT_TRUE(WaitUntil([&] { return frame->GetSize().x == 1180; })) << frame->GetSize().x;
    Yield(10);
    EXPECT_GT(grid->GetSize().x, listAtSkin) << "the conversation list grows";
    ASSERT_FALSE(kind->MessageView()->Bubbles().empty());
    EXPECT_GT(kind->MessageView()->Bubbles().front()->middlePiece->GetWidth(), bubbleAtSkin) << "and the bubbles";
    for (int code : {KIND_CONTACTS, KIND_NOTES, KIND_CALENDAR, KIND_CALL_HISTORY}) {
        SelectKind(code);
        Yield(5);
        columnsFit(code);
    }
}

TEST_F(WindowManager, TheGripGrowsTheWindowItsPagesFollowAndItNeverShrinksBelowTheSkin)
{
    ASSERT_TRUE(WaitUntil([this] { return frame->IsShownOnScreen(); }));
    const wxSize skin = frame->GetSize();
    const wxPoint next = list->NextButton()->GetPosition();
    const int listWidth = list->Grid()->GetSize().x;
    DragGrip(frame, wxPoint(230, 100));
    ASSERT_TRUE(WaitUntil([&] { return frame->GetSize() == skin + wxSize(230, 100); })) << frame->GetSize().x;
    EXPECT_EQ(list->Grid()->GetSize().x, listWidth + 230);
    EXPECT_EQ(list->NextButton()->GetPosition(), next + wxPoint(230, 100));
    wxWindow *close = ChildOf<TitleWindow>(frame)->FindWindow(TitleWindow::ID_CLOSE);
    EXPECT_EQ(close->GetPosition().x + close->GetSize().x, skin.x + 230);

    // The category page, hidden while the window grew, has grown too.
    Choose(kPhoneRow);
    WaitForEvents(kKindCount);
    TgGrid *grid = kind->ItemGrid();
    EXPECT_EQ(grid->GetSize().x, FaceLayout::Get("/face/kindwindow/grid").width + 230);
    int columns = 0;
    for (int col = 0; col < grid->GetNumberCols(); ++col)
        columns += grid->GetColSize(col);
    EXPECT_GE(columns, grid->GetGridWindow()->GetClientSize().x) << "the last column takes the rest";
    EXPECT_EQ(kind->GetSize().y - kind->BackButton()->GetPosition().y,
              FaceLayout::Get("/face/kindwindow").height - FaceLayout::Get("/face/kindwindow/back-button").y)
        << "the buttons keep to the bottom";
    SelectKind(KIND_PHOTOS);
    EXPECT_EQ(kind->PhotoGrid(KIND_PHOTOS)->GetNumberCols(), NvPhotoGridTable::kPerRow + 2);
    EXPECT_EQ(kind->PhotoGrid(KIND_PHOTOS)->GetNumberRows(), 1) << "six pictures fit one row";

    // Neither the grip nor a request from outside (as a desktop's own
    // resizing sends) makes the window smaller than its skin.
    DragGrip(frame, wxPoint(-600, -400));
    ASSERT_TRUE(WaitUntil([&] { return frame->GetSize() == skin; })) << frame->GetSize().x;
    ASSERT_TRUE(RequestSizeFromOutside(500, 300)) << "no window manager";
    Yield(40);
    EXPECT_EQ(frame->GetSize(), skin);
}

TEST_F(WindowManager, MaximizeFillsTheScreenAndRestoreGoesBack)
{
    ASSERT_TRUE(WaitUntil([this] { return frame->IsShownOnScreen(); }));
    const wxRect before = frame->GetRect();
    ClickMaximize(frame);
    ASSERT_TRUE(WaitUntil([this] { return frame->IsMaximized(); }));
    const wxRect screen = wxDisplay(0u).GetClientArea();
    ASSERT_TRUE(WaitUntil([&] { return frame->GetSize() == screen.GetSize(); })) << frame->GetSize().x;
    EXPECT_FALSE(ChildOf<NvSizeGrip>(frame)->IsShown());
    EXPECT_EQ(list->Grid()->GetSize().y, FaceLayout::Get("/face/listwindow/grid").height +
                                             screen.height - before.height);
    // A double click on the title bar restores it, as on any desktop.
    SendMouse(ChildOf<TitleWindow>(frame), wxEVT_LEFT_DCLICK, wxPoint(100, 10));
    // Where it goes back to is the window manager's to say; its size is ours.
    ASSERT_TRUE(WaitUntil([&] { return !frame->IsMaximized() && frame->GetSize() == before.GetSize(); }))
        << frame->GetSize().x;
    EXPECT_TRUE(ChildOf<NvSizeGrip>(frame)->IsShown());
}

// A window opens where, as large as, and maximized as it was closed.
TEST_F(WindowManager, PlaceSizeAndMaximizedAreRememberedAtClose)
{
    ASSERT_TRUE(WaitUntil([this] { return frame->IsShownOnScreen(); }));
    const wxRect place(40, 30, 1100, 720);
    frame->SetSize(place);
    ASSERT_TRUE(WaitUntil([&] { return frame->GetRect() == place; })) << frame->GetPosition().x;
    ClickMaximize(frame);
    ASSERT_TRUE(WaitUntil([this] { return frame->IsMaximized(); }));
    CloseFrame();
    Yield();
    wxRect stored;
    bool maximized = false;
    ASSERT_TRUE(UserSettings::WindowPlace(stored, maximized));
    EXPECT_EQ(stored, place);
    EXPECT_TRUE(maximized);

    MainFrameIDeviceBackup *again = new MainFrameIDeviceBackup;
    ASSERT_TRUE(again->Init(2000));
    wxTheApp->SetTopWindow(again);
    again->Show();
    EXPECT_TRUE(WaitUntil([again] { return again->IsMaximized(); }));
    ClickMaximize(again);
    EXPECT_TRUE(WaitUntil([&] { return !again->IsMaximized() && again->GetRect() == place; }))
        << again->GetPosition().x << "," << again->GetPosition().y << " " << again->GetSize().x;
    again->Close(true);
}

} // namespace
