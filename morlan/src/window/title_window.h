/*
** The title bar of the main window: settings, minimize, maximize and close
** buttons, the settings menu, and dragging the window by its top strip.
*/
#ifndef TITLE_WINDOW_H
#define TITLE_WINDOW_H

#include <wx/control.h>
#include <wx/menu.h>

class NvBitmapButton;

// Sent to the top window when the user turned showing deleted items on or off.
wxDECLARE_EVENT(ShowDeletedChanged, wxCommandEvent);

class TitleWindow : public wxControl {
public:
    enum { ID_CLOSE = 1, ID_MINIMIZE = 2, ID_MAXIMIZE = 3, ID_SETTING = 5 };
    enum { ID_HELP = 6, ID_SUPPORT = 9, ID_UPDATE = 10, ID_SHOW_DELETED = 11 };

    TitleWindow() = default;
    ~TitleWindow() override;

    // piece: the frame's background under the title bar, tiled across it
    // (owned).  The title bar is as wide as its parent.
    bool Create(wxBitmap *piece, wxWindow *parent, wxWindowID id, const wxPoint &pos);

    // The maximize button shows restore while the frame is maximized.
    void ShowMaximized(bool maximized);

    // A new settings menu; the caller deletes it.
    static wxMenu *NewSettingsMenu();

private:
    NvBitmapButton *AddButton(wxWindowID id, int right, const char *name, const char *hover,
                              const char *pressed);
    void TileBackground(int width, int height);
    void OnPaint(wxPaintEvent &event);
    void OnSize(wxSizeEvent &event);
    void OnMaximize(wxCommandEvent &event);
    void OnClose(wxCommandEvent &event);
    void OnMinimize(wxCommandEvent &event);
    void OnSetting(wxCommandEvent &event);
    void OnMenu(wxCommandEvent &event);
    void OnLeftDown(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);
    void OnMotion(wxMouseEvent &event);
    void OnLeftDoubleClick(wxMouseEvent &event);

    wxPoint dragOffset;
    NvBitmapButton *settingButton = nullptr;
    NvBitmapButton *minimizeButton = nullptr;
    NvBitmapButton *maximizeButton = nullptr;
    NvBitmapButton *closeButton = nullptr;
    wxBitmap *background = nullptr;
    wxBitmap *piece_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif
