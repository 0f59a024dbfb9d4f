/*
 * Builds the main window from pieces of one background image and keeps its parts, outline and
 * remembered place in step with its size. Init creates the children, then binds the frame's
 * events, and last restores the stored place. From then on OnSize lays out the children, and
 * ShowState sets what depends on being maximized. normalRect follows the window only while it is
 * neither maximized nor iconized, and OnClose stores it for the next run.
 */
#include "window/main_frame_idevice_backup.h"

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/region.h>

#include "app/face_layout.h"
#include "app/image_util.h"
#include "app/product.h"
#include "app/user_settings.h"
#include "domain/domain_ib.h"
#include "window/content/nv_recovery_kind_window.h"
#include "window/content/nv_recovery_list_window.h"
#include "window/control/nv_size_grip.h"
#include "window/control/window_functions.h"
#include "window/nv_toolbar.h"
#include "window/title_window.h"

namespace {

// Cuts a part's share out of the background as a new bitmap. The title bar and the toolbar keep
// theirs and delete it in their destructors.
wxBitmap *Piece(const wxBitmap &background, const FaceRect &rect)
{
    return ImageUtil::NewCroppedBitmap(background, rect.x, rect.y, rect.width, rect.height);
}

// The colour at the background's lower right corner, under the grip.
wxColour CornerColour(const wxBitmap &background)
{
    // Without a skin image there is no pixel to read.
    if (!background.IsOk())
        return *wxWHITE;
    const wxImage image = background.ConvertToImage();
    const int x = image.GetWidth() - 1, y = image.GetHeight() - 1;
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

} // namespace

MainFrameIDeviceBackup::MainFrameIDeviceBackup()
{
    DomainIB::CreateService();
}

MainFrameIDeviceBackup::~MainFrameIDeviceBackup()
{
    DomainIB::FreeService();
}

bool MainFrameIDeviceBackup::Init(wxWindowID id, const wxString &)
{
    const wxBitmap background = ImageUtil::GetBitmap("image/base/bg.png", wxBITMAP_TYPE_PNG);
    // The background sets the window's size; 800 x 600 stands in when it can't be loaded.
    const wxSize size = background.IsOk() ? background.GetSize() : wxSize(800, 600);
    if (!Create(id, GetProductName(), size))
        return false;
    root = new wxPanel(this, wxID_ANY, wxPoint(0, 0), size, wxBORDER_NONE);
    root->SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The lambda holds its own copy of the bitmap object, as the local one is gone once Init
    // returns.
    root->Bind(wxEVT_PAINT, [this, background](wxPaintEvent &) {
        wxPaintDC dc(root);
        if (background.IsOk())
            dc.DrawBitmap(background, 0, 0);
    });
    const FaceRect &title = FaceLayout::Get("/face/titlewindow");
    titleWindow = new TitleWindow;
    titleWindow->Create(Piece(background, title), root, ID_TITLE, wxPoint(title.x, title.y));
    const FaceRect &tool = FaceLayout::Get("/face/toolwindow");
    toolbar = new NvToolbar;
    toolbar->Create(Piece(background, tool), root, ID_TOOLBAR, wxPoint(tool.x, tool.y));
    const FaceRect &list = FaceLayout::Get("/face/listwindow");
    listPage = new NvRecoveryListWindow;
    listPage->Create(Piece(background, list), root, ID_LIST_PAGE, wxPoint(list.x, list.y),
                     wxSize(list.width, list.height), wxBORDER_SUNKEN);
    const FaceRect &kind = FaceLayout::Get("/face/kindwindow");
    const wxBitmap background2 = ImageUtil::GetBitmap("image/base/bg2.png", wxBITMAP_TYPE_PNG);
    kindPage = new NvRecoveryKindWindow;
    kindPage->Create(Piece(background2, kind), root, ID_KIND_PAGE, wxPoint(kind.x, kind.y),
                     wxSize(kind.width, kind.height), wxBORDER_SUNKEN);
    kindPage->Hide();
    // The pages are introduced to each other only when both exist.
    listPage->Attach(kindPage);
    kindPage->Attach(listPage);
    grip = new NvSizeGrip(root, CornerColour(background));
    grip->Move(size.x - NvSizeGrip::kSize, size.y - NvSizeGrip::kSize);
    Centre(wxBOTH);
    SetRoundShape(size.x, size.y);
    // Borderless, the frame already is its client area; asking wxGTK to set
    // the client size of a frame not shown yet would shrink it to 1 x 1.
    if (GetClientSize() != size)
        SetClientSize(size);
    // The skin's size is also the smallest one. The grip reads it as its limit, and
    // PlaceAsLastTime as the least size to restore, so it is set before either needs it.
    SetMinSize(size);
    normalRect = GetRect();
    // Bound only now because OnSize and ShowState use the root, the bars, the pages and the grip
    // without testing for null; a size event handled earlier would meet parts not yet made.
    Bind(wxEVT_SIZE, &MainFrameIDeviceBackup::OnSize, this);
    Bind(wxEVT_MOVE, &MainFrameIDeviceBackup::OnMove, this);
    Bind(wxEVT_MAXIMIZE, &MainFrameIDeviceBackup::OnMaximize, this);
    Bind(wxEVT_SHOW, &MainFrameIDeviceBackup::OnShow, this);
    // The title bar queues this event after it has stored the new setting.
    Bind(ShowDeletedChanged, [this](wxCommandEvent &) { kindPage->ReadAgainIfShown(); });
    // After the binding, so that a restored size reaches the children through OnSize.
    PlaceAsLastTime();
    return true;
}

void MainFrameIDeviceBackup::PlaceAsLastTime()
{
    wxRect rect;
    bool maximized = false;
    if (!UserSettings::WindowPlace(rect, maximized))
        return;
    // Only onto a display that is still there, with its title bar in reach.
    const wxRect least(rect.GetPosition(), GetMinSize());
    // The point tested lies 10 pixels below the top edge, at half the least width: for a place at
    // (100, 50) and a least width of 800 it is (500, 60). Both rectangles share their top left
    // corner, so the union is the stored size raised to the least one. With no display at that
    // point, the frame stays centred.
    if (wxDisplay::GetFromPoint(rect.GetTopLeft() + wxPoint(least.width / 2, 10)) != wxNOT_FOUND)
        SetSize(rect.Union(least));
    maximizeAtShow = maximized;
}

void MainFrameIDeviceBackup::OnShow(wxShowEvent &event)
{
    // Once mapped (GTK rewrites the window's hints as it maps it), and
    // maximized only when the window manager knows that it may be.
    event.Skip();
    if (!event.IsShown())
        return;
    AllowResizing(this);
    if (maximizeAtShow)
        Maximize();
    // Cleared so that a later hide and show leaves the window as the user has it.
    maximizeAtShow = false;
}

void MainFrameIDeviceBackup::OnSize(wxSizeEvent &event)
{
    const wxSize size = GetClientSize();
    root->SetSize(size);
    titleWindow->SetSize(size.x, titleWindow->GetSize().y);
    toolbar->SetSize(size.x, toolbar->GetSize().y);
    // Each page reaches from its own top to the bottom of the frame. The hidden one is sized too,
    // and so fits when it is shown.
    for (wxWindow *page : {static_cast<wxWindow *>(listPage), static_cast<wxWindow *>(kindPage)})
        page->SetSize(size.x, size.y - page->GetPosition().y);
    // The pages now cover the corner, and the grip is their sibling: it has to be on top to be
    // seen and to get the mouse.
    grip->Raise();
    grip->Move(size.x - NvSizeGrip::kSize, size.y - NvSizeGrip::kSize);
    ShowState();
    event.Skip();
}

void MainFrameIDeviceBackup::OnMove(wxMoveEvent &event)
{
    // The place of a maximized or iconized window is not one to return to, so the last normal one
    // is kept.
    if (!IsMaximized() && !IsIconized())
        normalRect = GetRect();
    event.Skip();
}

void MainFrameIDeviceBackup::OnMaximize(wxMaximizeEvent &event)
{
    ShowState();
    event.Skip();
}

void MainFrameIDeviceBackup::ShowState()
{
    // Maximized, the window meets the screen's edges: square corners, no grip.
    const bool maximized = IsMaximized();
    // Sizes are recorded here and plain moves in OnMove, since a resize need not move the window.
    if (!maximized && !IsIconized())
        normalRect = GetRect();
    grip->Show(!maximized);
    titleWindow->ShowMaximized(maximized);
    const wxSize size = GetClientSize();
    // A shape stays until it is replaced, so the rounded one has to give way to a full rectangle
    // and be made again for each new size.
    if (maximized)
        SetShape(wxRegion(0, 0, size.x, size.y));
    else
        SetRoundShape(size.x, size.y);
}

void MainFrameIDeviceBackup::OnClose(wxCloseEvent &event)
{
    // Stored first, because the base handler may end the process at once. normalRect is saved even
    // when maximized, so that restoring the window in the next run has a size to go back to.
    UserSettings::SetWindowPlace(normalRect, IsMaximized());
    MainFrame::OnClose(event);
}

bool MainFrameIDeviceBackup::SetRoundShape(int width, int height)
{
    return SetShape(ImageUtil::RoundedRegion(width, height, static_cast<double>(5.4f)));
}
