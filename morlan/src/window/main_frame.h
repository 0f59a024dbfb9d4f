/*
** A skinned frame: no native decoration, its outline set by a shape.
** MainFrameIDeviceBackup builds the program's window on it.
*/
#ifndef MAIN_FRAME_H
#define MAIN_FRAME_H

#include <wx/frame.h>

class MainFrame : public wxFrame {
public:
    virtual bool Init(wxWindowID id, const wxString &title);
    virtual bool Create(wxWindowID id, const wxString &title, const wxSize &size);

protected:
    virtual void OnClose(wxCloseEvent &event);
    void OnUpdateResult(wxCommandEvent &event);

private:
    wxDECLARE_EVENT_TABLE();
};

#endif
