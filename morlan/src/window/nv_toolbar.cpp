/*
 * Draws the band with logo, product and maker name, and opens web pages from its two buttons.
 * Create takes over the background piece, makes the buttons and then records them in a SkinLayout.
 * Each later size event has that layout stretch the background and move the buttons, and OnPaint
 * draws the stretched result.
 */
#include "window/nv_toolbar.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "app/domain_option.h"
#include "app/face_layout.h"
#include "app/image_util.h"
#include "app/product.h"
#include "window/control/nv_bitmap_button.h"

wxBEGIN_EVENT_TABLE(NvToolbar, wxControl)
    EVT_PAINT(NvToolbar::OnPaint)
    EVT_SIZE(NvToolbar::OnSize)
    EVT_BUTTON(NvToolbar::ID_HELP, NvToolbar::OnHelp)
    EVT_BUTTON(NvToolbar::ID_HOME, NvToolbar::OnHome)
wxEND_EVENT_TABLE()

NvToolbar::~NvToolbar()
{
    // Both pointers are null until Create has run, and deleting null does nothing.
    delete background;
    delete logo;
}

bool NvToolbar::Create(wxBitmap *piece, wxWindow *parent, wxWindowID id, const wxPoint &pos)
{
    background = piece;
    // A missing or invalid piece still gives the control a valid size.
    const wxSize size = piece != nullptr && piece->IsOk() ? piece->GetSize() : wxSize(1, 1);
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE))
        return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    logo = ImageUtil::LoadBitmap("image/toolbar/application.png", wxBITMAP_TYPE_PNG);
    width = size.x;
    height = size.y;
    wxBitmap help = ImageUtil::GetBitmap("image/toolbar/help-normal.png", wxBITMAP_TYPE_PNG);
    // Leaves 2 pixels under the buttons: in a band 60 high, a help image 30 high starts at 28. The
    // home button shares this top.
    const int top = height - (help.IsOk() ? help.GetHeight() : 0) - 2;
    helpButton = AddButton(ID_HELP, width - 4, top, "help");
    // Home is placed from the help button's left edge, so help has to be made first.
    homeButton = AddButton(ID_HOME, helpButton->GetPosition().x, top, "home");
    // Made last, because Add records where the buttons stand now, and because OnSize takes a null
    // layout_ as the sign that Create is not finished.
    layout_ = std::make_unique<SkinLayout>(piece != nullptr ? *piece : wxNullBitmap);
    // With both side edges following, a button moves by the growth and keeps its width; neither
    // vertical edge follows.
    layout_->Add(helpButton, kLeftFollows | kRightFollows);
    layout_->Add(homeButton, kLeftFollows | kRightFollows);
    return true;
}

void NvToolbar::OnSize(wxSizeEvent &event)
{
    // Wider, the band stretches and the buttons keep to its right edge.
    event.Skip();
    if (!layout_)
        return; // still being made
    // Only the width is taken over. OnPaint places the logo and the product name by height, which
    // stays that of the piece.
    width = event.GetSize().x;
    layout_->Apply(event.GetSize());
    Refresh();
}

// A button whose right edge is at right.
NvBitmapButton *NvToolbar::AddButton(wxWindowID id, int right, int y, const wxString &name)
{
    const wxString folder = "image/toolbar/" + name;
    return NewThemeButton(this, id, right, y, ButtonAnchor::Right, folder + "-normal.png",
                          folder + "-pressed.png", folder + "-current.png", *background);
}

wxString NvToolbar::ProductText()
{
    wxString text = GetProductName();
    // The extra 1 drops the character between the names: "Maker Word" with the maker "Maker" gives
    // "Word".
    if (text.Contains(GetMakerName()))
        text = text.Mid(GetMakerName().length() + 1);
    return text;
}

void NvToolbar::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    if (layout_ && layout_->Background().IsOk())
        dc.DrawBitmap(layout_->Background(), 0, 0);
    if (logo != nullptr && logo->IsOk())
        dc.DrawBitmap(*logo, 20, (height - logo->GetHeight()) / 2, true);
    // This entry holds a colour in a rectangle's fields: x is red, y green and width blue.
    const FaceRect &colour = FaceLayout::Get("/face/toolwindow/textcolour");
    dc.SetTextForeground(wxColour(colour.x, colour.y, colour.width));
    dc.SetFont(SkinFont(20, true));
    const wxString product = ProductText();
    // Measured after the font is set, as the extent depends on it: the text ends 8 pixels above
    // the band's bottom edge.
    dc.DrawText(product, 100, height - dc.GetTextExtent(product).y - 8);
    wxFont maker = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // Here the rectangle's height field carries the point size.
    maker.SetPointSize(FaceLayout::Get("/face/toolwindow/titlefont").height);
    maker.SetWeight(wxFONTWEIGHT_NORMAL);
    dc.SetFont(maker);
    dc.DrawText(GetMakerName(), 100, 8);
}

void NvToolbar::OnHelp(wxCommandEvent &)
{
    OpenPage(&DomainOption::GetHelpUrl);
}

void NvToolbar::OnHome(wxCommandEvent &)
{
    OpenPage(&DomainOption::GetProductUrl);
}
