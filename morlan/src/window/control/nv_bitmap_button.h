/*
** A push button drawn entirely from images, one per state, over a piece of
** its parent's background.  A click is a left press on the button followed
** by a release while it is still pressed; leaving in between cancels it.
*/
#ifndef NV_BITMAP_BUTTON_H
#define NV_BITMAP_BUTTON_H

#include <wx/bitmap.h>
#include <wx/control.h>

class NvBitmapButton : public wxControl {
public:
    enum State { Normal, Hover, Pressed, Released, Left, PressedLook, Disabled };

    NvBitmapButton() = default;
    ~NvBitmapButton() override;

    bool Create(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size,
                long style = wxBORDER_NONE, const wxValidator &validator = wxDefaultValidator);

    // The button owns the bitmaps it is given.
    NvBitmapButton *SetNormalBitmap(wxBitmap *bitmap);
    NvBitmapButton *SetPressedBitmap(wxBitmap *bitmap);
    NvBitmapButton *SetCurrentBitmap(wxBitmap *bitmap);
    NvBitmapButton *SetDisabledBitmap(wxBitmap *bitmap);
    void SetBackgroundBitmap(const wxBitmap &bitmap);

    bool SetBackgroundColour(const wxColour &colour) override;
    bool Enable(bool enable = true) override;
    void Disable() { Enable(false); }

    int GetState() const { return state; }

    // Reached by Tab and pressed by Space or Enter, as a native button is.
    bool AcceptsFocus() const override { return IsEnabled(); }
    bool AcceptsFocusFromKeyboard() const override { return IsEnabled(); }

protected:
    wxSize DoGetBestSize() const override { return GetClientSize(); }

private:
    const wxBitmap *StateBitmap() const;
    void SetState(int newState, bool erase);
    void OnPaint(wxPaintEvent &event);
    void DrawFocusRing(wxDC &dc) const;
    void OnEnter(wxMouseEvent &event);
    void OnLeave(wxMouseEvent &event);
    void OnLeftDown(wxMouseEvent &event);
    void OnLeftDoubleClick(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);
    void OnKey(wxKeyEvent &event);
    void SendClick();

    wxBitmap background;
    bool hasBackground = false;
    wxBitmap *normalBitmap = nullptr;
    wxBitmap *pressedBitmap = nullptr;
    wxBitmap *currentBitmap = nullptr;
    wxBitmap *disabledBitmap = nullptr;
    int state = Normal;
};

// A button of three theme images (normal, pressed, hover) at y, with its left
// edge or, for ButtonAnchor::Right, its right edge at x, as large as its normal image,
// over the piece of background (in parent coordinates) under it.
enum class ButtonAnchor { Left, Right };
NvBitmapButton *NewThemeButton(wxWindow *parent, wxWindowID id, int x, int y, ButtonAnchor anchor,
                               const wxString &normal, const wxString &pressed, const wxString &hover,
                               const wxBitmap &background);

#endif
