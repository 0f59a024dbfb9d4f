#include "window/control/nv_bitmap_button.h"

#include <algorithm>
#include <memory>
#include <wx/dcclient.h>
#include <wx/graphics.h>

#include "app/image_util.h"

NvBitmapButton *NewThemeButton(wxWindow *parent, wxWindowID id, int x, int y, ButtonAnchor anchor,
                               const wxString &normal, const wxString &pressed, const wxString &hover,
                               const wxBitmap &background)
{
    wxBitmap *image = ImageUtil::LoadBitmap(normal, wxBITMAP_TYPE_PNG);
    // Without a normal image the button still gets a valid size of 1 by 1.
    const wxSize size = image != nullptr ? image->GetSize() : wxSize(1, 1);
    // With x = 300 and an image 80 wide, a right-anchored button starts at 220.
    const wxPoint pos(anchor == ButtonAnchor::Right ? x - size.x : x, y);
    NvBitmapButton *button = new NvBitmapButton;
    button->Create(parent, id, pos, size);
    button->SetNormalBitmap(image)
        ->SetPressedBitmap(ImageUtil::LoadBitmap(pressed, wxBITMAP_TYPE_PNG))
        ->SetCurrentBitmap(ImageUtil::LoadBitmap(hover, wxBITMAP_TYPE_PNG));
    // Cropped at the final position, after the anchor is applied, so that the piece matches what
    // lies around the button.
    button->SetBackgroundBitmap(ImageUtil::CropBitmap(background, pos.x, pos.y, size.x, size.y));
    return button;
}

// Each image is deleted once per slot, so one bitmap must not be given to two slots.
NvBitmapButton::~NvBitmapButton()
{
    delete normalBitmap;
    delete pressedBitmap;
    delete currentBitmap;
    delete disabledBitmap;
}

bool NvBitmapButton::Create(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size,
                            long style, const wxValidator &validator)
{
    if (!wxControl::Create(parent, id, pos, size, style, validator))
        return false;
    // OnPaint covers the whole client area itself, so no separate erase is needed.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &NvBitmapButton::OnPaint, this);
    Bind(wxEVT_ENTER_WINDOW, &NvBitmapButton::OnEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &NvBitmapButton::OnLeave, this);
    Bind(wxEVT_LEFT_DOWN, &NvBitmapButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &NvBitmapButton::OnLeftDoubleClick, this);
    Bind(wxEVT_LEFT_UP, &NvBitmapButton::OnLeftUp, this);
    Bind(wxEVT_KEY_DOWN, &NvBitmapButton::OnKey, this);
    // The focused button looks as under the pointer.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent &event) { event.Skip(); Refresh(false); });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent &event) { event.Skip(); Refresh(false); });
    return true;
}

// The old image is deleted first, so bitmap must not be the one already held. Like the other image
// setters it does not repaint, and it returns the button so that calls can be chained.
NvBitmapButton *NvBitmapButton::SetNormalBitmap(wxBitmap *bitmap)
{
    delete normalBitmap;
    normalBitmap = bitmap;
    return this;
}

NvBitmapButton *NvBitmapButton::SetPressedBitmap(wxBitmap *bitmap)
{
    delete pressedBitmap;
    pressedBitmap = bitmap;
    return this;
}

NvBitmapButton *NvBitmapButton::SetCurrentBitmap(wxBitmap *bitmap)
{
    delete currentBitmap;
    currentBitmap = bitmap;
    return this;
}

NvBitmapButton *NvBitmapButton::SetDisabledBitmap(wxBitmap *bitmap)
{
    delete disabledBitmap;
    disabledBitmap = bitmap;
    return this;
}

void NvBitmapButton::SetBackgroundBitmap(const wxBitmap &bitmap)
{
    // The bitmap hides the background colour until SetBackgroundColour clears the flag again.
    background = bitmap;
    hasBackground = true;
}

bool NvBitmapButton::SetBackgroundColour(const wxColour &colour)
{
    hasBackground = false;
    return wxControl::SetBackgroundColour(colour);
}

bool NvBitmapButton::Enable(bool enable)
{
    // Enabling starts at Normal even with the pointer over the button; the hover image then waits
    // for the next enter event.
    state = enable ? Normal : Disabled;
    Refresh(false);
    return wxControl::Enable(enable);
}

const wxBitmap *NvBitmapButton::StateBitmap() const
{
    // Focus changes only the choice of image: state stays Normal, so GetState does not report
    // Hover. Released and Left fall through to the normal image, as does a state whose own image
    // is not set.
    switch (state == Normal && HasFocus() ? int(Hover) : state) {
    case Hover:
        return currentBitmap != nullptr ? currentBitmap : normalBitmap;
    case Pressed:
    case PressedLook:
        return pressedBitmap != nullptr ? pressedBitmap : normalBitmap;
    case Disabled:
        return disabledBitmap != nullptr ? disabledBitmap : normalBitmap;
    default:
        return normalBitmap;
    }
}

void NvBitmapButton::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    if (hasBackground && background.IsOk()) {
        dc.DrawBitmap(background, 0, 0, true);
    } else {
        dc.SetBrush(wxBrush(GetBackgroundColour()));
        dc.SetPen(wxPen(GetBackgroundColour()));
        dc.DrawRectangle(GetClientSize());
    }
    const wxBitmap *image = StateBitmap();
    if (image != nullptr && image->IsOk())
        dc.DrawBitmap(IsEnabled() ? *image : image->ConvertToDisabled(), 0, 0, true);
    if (HasFocus())
        DrawFocusRing(dc);
    if (state == Hover && currentBitmap == nullptr) {
        dc.SetPen(*wxRED_PEN);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(GetClientSize());
    }
}

void NvBitmapButton::DrawFocusRing(wxDC &dc) const
{
    // Round as the skin's buttons are, drawn inside them.
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::CreateFromUnknownDC(dc));
    if (!gc)
        return;
    const wxSize size = GetClientSize();
    gc->SetPen(wxPen(wxColour(12, 50, 130), 2));
    gc->SetBrush(*wxTRANSPARENT_BRUSH);
    gc->DrawRoundedRectangle(1, 1, size.x - 2, size.y - 2, std::min(size.x, size.y) / 4.0);
}

void NvBitmapButton::SetState(int newState, bool erase)
{
    state = newState;
    Refresh(erase);
    // Paints now instead of at the next idle moment, so the released look is on screen before the
    // click handler runs.
    Update();
}

void NvBitmapButton::OnEnter(wxMouseEvent &)
{
    SetState(Hover, true);
}

void NvBitmapButton::OnLeave(wxMouseEvent &)
{
    // A disabled button keeps its Disabled state when the pointer leaves.
    if (IsEnabled())
        SetState(Left, true);
}

void NvBitmapButton::OnLeftDown(wxMouseEvent &)
{
    SetState(Pressed, true);
}

void NvBitmapButton::OnLeftDoubleClick(wxMouseEvent &)
{
    // The second press of a double click arrives as this event instead of a left down. Counting it
    // as a press lets its release send a second click.
    SetState(Pressed, false);
}

void NvBitmapButton::OnLeftUp(wxMouseEvent &)
{
    // Leaving the button has set Left, and coming back sets Hover, so a release after either is no
    // click.
    if (state != Pressed)
        return;
    SetState(Released, true);
    SendClick();
}

void NvBitmapButton::OnKey(wxKeyEvent &event)
{
    const int key = event.GetKeyCode();
    if (IsEnabled() && (key == WXK_SPACE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER))
        SendClick();
    else
        event.Skip();
}

void NvBitmapButton::SendClick()
{
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    // The handlers run before this returns. The id and event object set above let a parent's event
    // table find the button.
    GetEventHandler()->ProcessEvent(click);
}
