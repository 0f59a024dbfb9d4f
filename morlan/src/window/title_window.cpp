/*
 * Runs the strip that stands in for a native caption: it paints a tiled background, holds the
 * window buttons and passes what the user does on to the application's top window. Button and menu
 * commands arrive through the event table; closing and the deleted items setting are queued as
 * events to the top window, while minimizing and maximizing call it directly. Mouse events on the
 * bare strip go to NvWindowMove, with dragOffset carrying the drag's state from the press to the
 * moves.
 */
#include "window/title_window.h"

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/utils.h>

#include "app/domain_option.h"
#include "app/image_util.h"
#include "app/user_settings.h"
#include "window/about_dialog.h"
#include "window/control/nv_bitmap_button.h"
#include "window/control/nv_window_move.h"
#include "window/update_check.h"

wxDEFINE_EVENT(ShowDeletedChanged, wxCommandEvent);

// The menu commands are handled here too, because OnSetting pops the menu up on this control.
wxBEGIN_EVENT_TABLE(TitleWindow, wxControl)
    EVT_PAINT(TitleWindow::OnPaint)
    EVT_BUTTON(TitleWindow::ID_CLOSE, TitleWindow::OnClose)
    EVT_BUTTON(TitleWindow::ID_MINIMIZE, TitleWindow::OnMinimize)
    EVT_BUTTON(TitleWindow::ID_MAXIMIZE, TitleWindow::OnMaximize)
    EVT_BUTTON(TitleWindow::ID_SETTING, TitleWindow::OnSetting)
    EVT_MENU(TitleWindow::ID_HELP, TitleWindow::OnMenu)
    EVT_MENU(TitleWindow::ID_SUPPORT, TitleWindow::OnMenu)
    EVT_MENU(TitleWindow::ID_UPDATE, TitleWindow::OnMenu)
    EVT_MENU(wxID_ABOUT, TitleWindow::OnMenu)
    EVT_MENU(TitleWindow::ID_SHOW_DELETED, TitleWindow::OnMenu)
    EVT_LEFT_DOWN(TitleWindow::OnLeftDown)
    EVT_LEFT_UP(TitleWindow::OnLeftUp)
    EVT_MOTION(TitleWindow::OnMotion)
    EVT_LEFT_DCLICK(TitleWindow::OnLeftDoubleClick)
    EVT_SIZE(TitleWindow::OnSize)
wxEND_EVENT_TABLE()

TitleWindow::~TitleWindow()
{
    delete background;
    delete piece_;
}

bool TitleWindow::Create(wxBitmap *piece, wxWindow *parent, wxWindowID id, const wxPoint &pos)
{
    // Created without a size, as the height comes from the piece and the width from the parent
    // further down.
    if (!wxControl::Create(parent, id, pos, wxDefaultSize, wxBORDER_NONE))
        return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    piece_ = piece;
    const int height = piece != nullptr && piece->IsOk() ? piece->GetHeight() : 0;
    // Tiled as wide as the display at once, so that most widening of the frame needs no new
    // bitmap. It comes before the buttons, since AddButton hands the background to each of them.
    TileBackground(wxDisplay(parent).GetGeometry().width, height);
    const int width = parent->GetClientSize().x;
    SetSize(width, height);
    // The buttons are made from right to left, each from the left edge of the one before, so their
    // order here is their order on the strip.
    closeButton = AddButton(ID_CLOSE, width, "close_normal", "close_hover", "close_pressed");
    maximizeButton = AddButton(ID_MAXIMIZE, closeButton->GetPosition().x - 1, "maximize_normal", "maximize_hover",
                               "maximize_pressed");
    minimizeButton = AddButton(ID_MINIMIZE, maximizeButton->GetPosition().x - 1, "minimize_normal",
                               "minimize_hover", "minimize_pressed");
    settingButton = AddButton(ID_SETTING, minimizeButton->GetPosition().x - 1, "setting-normal",
                              "setting-current", "setting-pressed");
    return true;
}

void TitleWindow::TileBackground(int width, int height)
{
    // Replaces the bitmap on each call; on the first one background is null and the delete does
    // nothing. piece_ is kept for the control's whole life so that tiling can be repeated.
    delete background;
    // A bitmap needs at least one pixel each way, and Create passes height 0 when there is no
    // valid piece.
    background = new wxBitmap(std::max(width, 1), std::max(height, 1));
    if (piece_ != nullptr)
        ImageUtil::TileBitmap(*background, *piece_);
}

void TitleWindow::OnSize(wxSizeEvent &event)
{
    // The buttons keep to the right edge; the background, made as wide as
    // the display, is made again for a wider frame (a larger display).
    event.Skip();
    const wxSize size = event.GetSize();
    // A narrower strip keeps the wide bitmap, whose surplus is cut off in painting.
    if (background != nullptr && size.x > background->GetWidth())
        TileBackground(size.x, background->GetHeight());
    int right = size.x;
    // Listed from right to left, as in Create. At width 800 with buttons 30 wide, close goes to x
    // 770 and maximize, ending at 769, to x 739.
    for (NvBitmapButton *button : {closeButton, maximizeButton, minimizeButton, settingButton}) {
        // A size event can come while Create is still making the buttons.
        if (button == nullptr)
            continue;
        button->Move(right - button->GetSize().x, 0);
        right = button->GetPosition().x - 1;
    }
    Refresh();
}

void TitleWindow::ShowMaximized(bool maximized)
{
    // Both image sets differ only in this first word, so one name picks all three states:
    // maximized, the normal image is restore_normal.png. Needs the maximize button, so Create must
    // have run.
    const wxString name = wxString("image/titlebar/") + (maximized ? "restore" : "maximize");
    maximizeButton->SetNormalBitmap(ImageUtil::LoadBitmap(name + "_normal.png", wxBITMAP_TYPE_PNG))
        ->SetCurrentBitmap(ImageUtil::LoadBitmap(name + "_hover.png", wxBITMAP_TYPE_PNG))
        ->SetPressedBitmap(ImageUtil::LoadBitmap(name + "_pressed.png", wxBITMAP_TYPE_PNG));
    maximizeButton->SetToolTip(maximized ? _("Restore") : _("Maximize"));
    maximizeButton->Refresh();
}

NvBitmapButton *TitleWindow::AddButton(wxWindowID id, int right, const char *name, const char *hover,
                                       const char *pressed)
{
    const wxString folder = "image/titlebar/";
    return NewThemeButton(this, id, right, 0, ButtonAnchor::Right, folder + name + ".png",
                          folder + pressed + ".png", folder + hover + ".png", *background);
}

wxMenu *TitleWindow::NewSettingsMenu()
{
    // Built anew for each popup, which is how the check mark comes to show the setting as it is
    // stored now.
    wxMenu *menu = new wxMenu;
    menu->Append(ID_HELP, _("Help"));
    menu->AppendSeparator();
    menu->Append(ID_SUPPORT, _("Support"));
    menu->AppendSeparator();
    menu->Append(ID_UPDATE, _("Check for Update"));
    menu->AppendSeparator();
    menu->AppendCheckItem(ID_SHOW_DELETED, _("Show deleted items"))->Check(UserSettings::ShowDeletedItems());
    menu->AppendSeparator();
    menu->Append(wxID_ABOUT, _("About"));
    return menu;
}

void TitleWindow::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    if (background != nullptr && background->IsOk())
        dc.DrawBitmap(*background, 0, 0);
}

void TitleWindow::OnClose(wxCommandEvent &)
{
    // Queued, not handled on the spot: the button's own event is finished before the frame's close
    // handler stores the place and destroys the window.
    if (wxWindow *top = wxTheApp->GetTopWindow())
        wxQueueEvent(top, new wxCloseEvent(wxEVT_CLOSE_WINDOW, 0));
}

void TitleWindow::OnMinimize(wxCommandEvent &)
{
    // wxDynamicCast gives null for no window or one of another kind, and then nothing happens.
    if (wxTopLevelWindow *top = wxDynamicCast(wxTheApp->GetTopWindow(), wxTopLevelWindow))
        top->Iconize();
}

void TitleWindow::OnMaximize(wxCommandEvent &)
{
    // One button both maximizes and restores. Its images are not changed here but by
    // ShowMaximized, which the frame calls when its state changes.
    if (wxTopLevelWindow *top = wxDynamicCast(wxTheApp->GetTopWindow(), wxTopLevelWindow))
        top->Maximize(!top->IsMaximized());
}

void TitleWindow::OnSetting(wxCommandEvent &)
{
    wxMenu *menu = NewSettingsMenu();
    // PopupMenu returns only when the menu is closed, so the menu can be deleted right after it.
    // The mouse position is on the screen and has to be made relative to this control.
    PopupMenu(menu, ScreenToClient(wxGetMousePosition()));
    delete menu;
}

void TitleWindow::OnMenu(wxCommandEvent &event)
{
    switch (event.GetId()) {
    case ID_HELP:
        OpenPage(&DomainOption::GetHelpUrl);
        break;
    case ID_SUPPORT:
        OpenPage(&DomainOption::GetSupportUrl);
        break;
    case ID_SHOW_DELETED: {
        // Said to the frame, which has the categories read again.
        UserSettings::SetShowDeletedItems(!UserSettings::ShowDeletedItems());
        if (wxWindow *top = wxTheApp->GetTopWindow())
            wxQueueEvent(top, new wxCommandEvent(ShowDeletedChanged));
        break;
    }
    case ID_UPDATE:
        CheckForUpdate();
        break;
    // Among the menu ids in the event table only wxID_ABOUT is left to arrive here.
    default:
        AboutDialog::ShowModalOver(wxTheApp->GetTopWindow());
    }
}

void TitleWindow::OnLeftDown(wxMouseEvent &event)
{
    // The target is the top window but the source is this control, which takes the capture: the
    // drag goes on when the pointer leaves the strip.
    NvWindowMove::OnDragStart(wxTheApp->GetTopWindow(), this, event, dragOffset);
}

void TitleWindow::OnLeftUp(wxMouseEvent &)
{
    NvWindowMove::OnDragEnd(wxTheApp->GetTopWindow(), this);
}

void TitleWindow::OnMotion(wxMouseEvent &event)
{
    // Called for every motion over the strip; OnDrag itself ignores those without a held left
    // button and capture.
    NvWindowMove::OnDrag(wxTheApp->GetTopWindow(), this, event, dragOffset);
}

void TitleWindow::OnLeftDoubleClick(wxMouseEvent &)
{
    // The event only fills the handler's parameter, which OnMaximize does not read; a double click
    // thus does the same as the button.
    wxCommandEvent maximize(wxEVT_BUTTON, ID_MAXIMIZE);
    OnMaximize(maximize);
}
