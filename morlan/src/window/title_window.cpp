#include "window/title_window.h"

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/utils.h>

#include "app/domain_option.h"
#include "app/image_util.h"
#include "window/about_dialog.h"
#include "window/control/nv_bitmap_button.h"
#include "window/control/nv_window_move.h"
#include "window/update_check.h"

wxBEGIN_EVENT_TABLE(TitleWindow, wxControl)
    EVT_PAINT(TitleWindow::OnPaint)
    EVT_BUTTON(TitleWindow::ID_CLOSE, TitleWindow::OnClose)
    EVT_BUTTON(TitleWindow::ID_MINIMIZE, TitleWindow::OnMinimize)
    EVT_BUTTON(TitleWindow::ID_SETTING, TitleWindow::OnSetting)
    EVT_MENU(TitleWindow::ID_HELP, TitleWindow::OnMenu)
    EVT_MENU(TitleWindow::ID_SUPPORT, TitleWindow::OnMenu)
    EVT_MENU(TitleWindow::ID_UPDATE, TitleWindow::OnMenu)
    EVT_MENU(wxID_ABOUT, TitleWindow::OnMenu)
    EVT_LEFT_DOWN(TitleWindow::OnLeftDown)
    EVT_LEFT_UP(TitleWindow::OnLeftUp)
    EVT_MOTION(TitleWindow::OnMotion)
    EVT_LEFT_DCLICK(TitleWindow::OnLeftDoubleClick)
wxEND_EVENT_TABLE()

TitleWindow::~TitleWindow()
{
    delete background;
}

bool TitleWindow::Create(wxBitmap *piece, wxWindow *parent, wxWindowID id, const wxPoint &pos)
{
    if (!wxControl::Create(parent, id, pos, wxDefaultSize, wxBORDER_NONE))
        return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const int height = piece != nullptr && piece->IsOk() ? piece->GetHeight() : 0;
    const int width = wxDisplay(parent).GetGeometry().width;
    SetSize(width, height);
    background = new wxBitmap(std::max(width, 1), std::max(height, 1));
    if (piece != nullptr)
        ImageUtil::TileBitmap(*background, *piece);
    delete piece;
    closeButton = AddButton(ID_CLOSE, parent->GetClientSize().x, "close_normal", "close_hover", "close_pressed");
    minimizeButton = AddButton(ID_MINIMIZE, closeButton->GetPosition().x - 1, "minimize_normal",
                               "minimize_hover", "minimize_pressed");
    settingButton = AddButton(ID_SETTING, minimizeButton->GetPosition().x - 1, "setting-normal",
                              "setting-current", "setting-pressed");
    return true;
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
    wxMenu *menu = new wxMenu;
    menu->Append(ID_HELP, "Help");
    menu->AppendSeparator();
    menu->Append(ID_SUPPORT, "Support");
    menu->AppendSeparator();
    menu->Append(ID_UPDATE, "Check for Update");
    menu->AppendSeparator();
    menu->Append(wxID_ABOUT, "About");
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
    if (wxWindow *top = wxTheApp->GetTopWindow())
        wxQueueEvent(top, new wxCloseEvent(wxEVT_CLOSE_WINDOW, 0));
}

void TitleWindow::OnMinimize(wxCommandEvent &)
{
    if (wxTopLevelWindow *top = wxDynamicCast(wxTheApp->GetTopWindow(), wxTopLevelWindow))
        top->Iconize();
}

void TitleWindow::OnSetting(wxCommandEvent &)
{
    wxMenu *menu = NewSettingsMenu();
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
    case ID_UPDATE:
        CheckForUpdate();
        break;
    default:
        AboutDialog::ShowModalOver(wxTheApp->GetTopWindow());
    }
}

void TitleWindow::OnLeftDown(wxMouseEvent &event)
{
    NvWindowMove::OnDragStart(wxTheApp->GetTopWindow(), this, event, dragOffset);
}

void TitleWindow::OnLeftUp(wxMouseEvent &)
{
    NvWindowMove::OnDragEnd(wxTheApp->GetTopWindow(), this);
}

void TitleWindow::OnMotion(wxMouseEvent &event)
{
    NvWindowMove::OnDrag(wxTheApp->GetTopWindow(), this, event, dragOffset);
}

void TitleWindow::OnLeftDoubleClick(wxMouseEvent &)
{
    // The frame has one size: a double click neither maximizes nor restores it.
}
