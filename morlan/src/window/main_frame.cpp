#include "window/main_frame.h"

#include "domain/task_thread.h"

wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
    EVT_CLOSE(MainFrame::OnClose)
wxEND_EVENT_TABLE()

bool MainFrame::Init(wxWindowID id, const wxString &title)
{
    return Create(id, title, wxDefaultSize);
}

// The skin draws the caption, so the native one is left out: on a desktop
// with a window manager a shape alone would not hide it.
bool MainFrame::Create(wxWindowID id, const wxString &title, const wxSize &size)
{
    return wxFrame::Create(nullptr, id, title, wxDefaultPosition, size,
                           wxBORDER_NONE | wxFRAME_SHAPED | wxMINIMIZE_BOX | wxSYSTEM_MENU | wxCLOSE_BOX |
                               wxCLIP_CHILDREN);
}

void MainFrame::OnClose(wxCloseEvent &)
{
    // Running tasks stop between steps; none may outlive the windows and the
    // backup service that they report to and read from.
    TaskThread::StopAll();
    Destroy();
}
