#include "window/about_dialog.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/region.h>

#include "app/face_layout.h"
#include "app/domain_option.h"
#include "app/image_util.h"
#include "app/product.h"
#include "window/content/grid_setup.h"
#include "window/control/kr_hyperlink_ctrl.h"
#include "window/control/my_static_text.h"
#include "window/control/nv_bitmap_button.h"

wxBEGIN_EVENT_TABLE(AboutDialog, wxDialog)
    EVT_PAINT(AboutDialog::OnPaint)
    EVT_BUTTON(AboutDialog::ID_CLOSE, AboutDialog::OnClose)
    EVT_BUTTON(wxID_OK, AboutDialog::OnClose)
    EVT_BUTTON(AboutDialog::ID_MINIMIZE, AboutDialog::OnMinimize)
wxEND_EVENT_TABLE()

AboutDialog::~AboutDialog()
{
    // Deleting null does nothing, so a dialog without a background needs no test here.
    delete background;
    for (wxBitmap *piece : pieces)
        delete piece;
}

wxString AboutDialog::CopyrightText()
{
    // The year fills the first %s and the maker the second, in translations too.
    return wxString::Format(_(L"Copyright \u00A9 %s %s. All rights reserved."), GetBuildYear(), GetMakerName());
}

bool AboutDialog::Create(wxBitmap *image, wxWindow *parent, wxWindowID id, const wxString &title, const wxPoint &pos)
{
    background = image;
    if (!wxDialog::Create(parent, id, title, pos, wxDefaultSize, wxBORDER_NONE | wxFRAME_SHAPED))
        return false;
    const wxSize size = background != nullptr && background->IsOk() ? background->GetSize() : wxSize(400, 300);
    SetSize(size);
    // The skin draws the caption; the window list and the task bar show these.
    SetTitle(title.empty() ? wxString::Format(_("About %s"), GetProductName()) : title);
    SetIcon(ImageUtil::AppIcon());
    Bind(wxEVT_CHAR_HOOK, &AboutDialog::OnKey, this);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    CreateTitleBar();
    AddLine(GetProductName() + " " + GetProductVersion(), 120, true);
    AddLine(CopyrightText(), 145, false);
    KrHyperlinkCtrl *link = new KrHyperlinkCtrl;
    link->Create(this, wxID_ANY, _("Click here for the product page"),
                 OptionUrl(&DomainOption::GetProductUrl));
    wxFont font = SkinFont(9);
    font.SetUnderlined(true);
    link->SetFont(font); // which fits the link to its text: centred once measured
    const wxRect rect((size.x - link->GetSize().x) / 2, 180, link->GetSize().x, link->GetSize().y);
    link->SetSize(rect);
    link->SetBackgroundBitmap(Piece(rect));
    wxBitmap ok = ImageUtil::GetBitmap("image/base/ok-normal.png", wxBITMAP_TYPE_PNG);
    const wxSize okSize = ok.IsOk() ? ok.GetSize() : wxSize(1, 1);
    NewThemeButton(this, wxID_OK, (size.x - okSize.x) / 2, size.y - okSize.y - 30, ButtonAnchor::Left,
                   "image/base/ok-normal.png", "image/base/ok-pressed.png", "image/base/ok-current.png",
                   background != nullptr ? *background : wxNullBitmap);
    SetRoundShape(size.x, size.y);
    return true;
}

wxBitmap *AboutDialog::Piece(const wxRect &rect)
{
    if (background == nullptr)
        return nullptr;
    // Kept in the list because the control receives only a pointer.
    pieces.push_back(ImageUtil::NewCroppedBitmap(*background, rect.x, rect.y, rect.width, rect.height));
    return pieces.back();
}

void AboutDialog::CreateTitleBar()
{
    const wxBitmap &bg = background != nullptr ? *background : wxNullBitmap;
    const wxString folder = "image/titlebar/";
    NvBitmapButton *close = NewThemeButton(this, ID_CLOSE, GetClientSize().x, 2, ButtonAnchor::Right,
                                           folder + "close_normal.png", folder + "close_pressed.png",
                                           folder + "close_hover.png", bg);
    // Placed from the close button's position, so that button must exist first.
    NvBitmapButton *minimize = NewThemeButton(this, ID_MINIMIZE, close->GetPosition().x - 1, 2, ButtonAnchor::Right,
                                              folder + "minimize_normal.png", folder + "minimize_pressed.png",
                                              folder + "minimize_hover.png", bg);
    titleLabel = new MyStaticText;
    titleLabel->Create(this, wxID_ANY, _("About"), SkinFont(10, true), this, wxPoint(20, 10));
    titleLabel->SetForegroundColour(*wxWHITE);
    // The label starts at x 20 and ends where the minimize button begins: with that button at 340
    // it is 320 wide.
    titleLabel->SetSize(minimize->GetPosition().x - 20, titleLabel->GetSize().y);
    titleLabel->SetBackgroundBitmap(Piece(titleLabel->GetRect()));
}

// A line of text centred across the dialog at y.
wxWindow *AboutDialog::AddLine(const wxString &text, int y, bool bold)
{
    MyStaticText *line = new MyStaticText;
    line->Create(this, wxID_ANY, text, SkinFont(9, bold), nullptr);
    // Moved before the crop is cut, since Piece must get the rectangle the line finally covers.
    line->Move((GetClientSize().x - line->GetSize().x) / 2, y);
    line->SetBackgroundBitmap(Piece(line->GetRect()));
    return line;
}

bool AboutDialog::SetRoundShape(int width, int height)
{
    // SetShape needs the wxFRAME_SHAPED style that Create passes.
    return SetShape(ImageUtil::RoundedRegion(width, height, 8));
}

void AboutDialog::OnPaint(wxPaintEvent &)
{
    // Made even when there is nothing to draw: a paint handler must create a wxPaintDC, or Windows
    // keeps asking for the repaint.
    wxPaintDC dc(this);
    if (background != nullptr && background->IsOk())
        dc.DrawBitmap(*background, 0, 0);
}

void AboutDialog::OnClose(wxCommandEvent &)
{
    // Ends the modal loop without destroying the window, so the dialog must have been shown with
    // ShowModal.
    EndModal(0);
}

void AboutDialog::OnKey(wxKeyEvent &event)
{
    // Escape and Enter close it, as its one button would.
    const int key = event.GetKeyCode();
    // Other keys are skipped on, so Tab still moves between the controls.
    if (key == WXK_ESCAPE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER)
        EndModal(0);
    else
        event.Skip();
}

void AboutDialog::OnMinimize(wxCommandEvent &)
{
    Iconize();
}

void AboutDialog::ShowModalOver(wxWindow *parent)
{
    // Lives on the stack: ShowModal returns only once the dialog is closed, and the window goes
    // with the scope.
    AboutDialog dialog;
    // The empty title makes Create build one from the product name.
    dialog.Create(ImageUtil::LoadBitmap("image/dialog/dialog_bg.png", wxBITMAP_TYPE_PNG), parent, wxID_ANY,
                  wxString());
    dialog.Centre(wxBOTH);
    dialog.ShowModal();
}
