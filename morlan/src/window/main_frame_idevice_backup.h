/*
** The program's main window: the skin's background with the title bar, the
** toolbar and the two pages (backup list and categories), of which one shows.
** It grows from the skin's size by its corner grip or maximized, and opens
** where it was last closed.  It holds the backup reader service for the
** whole run.
*/
#ifndef MAIN_FRAME_IDEVICE_BACKUP_H
#define MAIN_FRAME_IDEVICE_BACKUP_H

#include "window/main_frame.h"

#include <wx/panel.h>

class NvRecoveryKindWindow;
class NvRecoveryListWindow;
class NvSizeGrip;
class NvToolbar;
class TitleWindow;

class MainFrameIDeviceBackup : public MainFrame {
public:
    enum { ID_TITLE = 2001, ID_TOOLBAR = 2003, ID_LIST_PAGE = 0, ID_KIND_PAGE = 1 };

    MainFrameIDeviceBackup();
    ~MainFrameIDeviceBackup() override;

    bool Init(wxWindowID id, const wxString &title = wxString()) override;

    // Rounded corners of radius 5.4 around width x height; false when the
    // platform cannot shape the window.
    bool SetRoundShape(int width, int height);

protected:
    void OnClose(wxCloseEvent &event) override;

private:
    void PlaceAsLastTime();
    void OnSize(wxSizeEvent &event);
    void OnMove(wxMoveEvent &event);
    void OnMaximize(wxMaximizeEvent &event);
    void OnShow(wxShowEvent &event);
    // Shape, grip and maximize button for the frame's state.
    void ShowState();

    wxPanel *root = nullptr;
    NvToolbar *toolbar = nullptr;
    TitleWindow *titleWindow = nullptr;
    NvRecoveryListWindow *listPage = nullptr;
    NvRecoveryKindWindow *kindPage = nullptr;
    NvSizeGrip *grip = nullptr;
    wxRect normalRect; // where the window stands when not maximized
    bool maximizeAtShow = false;
};

#endif
