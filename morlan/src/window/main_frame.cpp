#include "window/main_frame.h"

#include <chrono>
#include <cstdlib>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/domain_option.h"
#include "app/image_util.h"
#include "app/product.h"
#include "domain/task_thread.h"
#include "window/update_check.h"

namespace {

// How long closing waits for running tasks to reach their next step.
const std::chrono::seconds kCloseWait(3);

} // namespace

wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
    EVT_CLOSE(MainFrame::OnClose)
    EVT_COMMAND(wxID_ANY, UpdateResultEvent, MainFrame::OnUpdateResult)
wxEND_EVENT_TABLE()

bool MainFrame::Init(wxWindowID id, const wxString &title)
{
    return Create(id, title, wxDefaultSize);
}

// The skin draws the caption, so the native one is left out: on a desktop
// with a window manager a shape alone would not hide it.
bool MainFrame::Create(wxWindowID id, const wxString &title, const wxSize &size)
{
    if (!wxFrame::Create(nullptr, id, title, wxDefaultPosition, size,
                         wxBORDER_NONE | wxFRAME_SHAPED | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER |
                             wxSYSTEM_MENU | wxCLOSE_BOX |
                             wxCLIP_CHILDREN))
        return false;
    SetIcon(ImageUtil::AppIcon());
    return true;
}

void MainFrame::OnClose(wxCloseEvent &)
{
    // Running tasks stop between steps; none may outlive the windows and the
    // backup service that they report to and read from.  One stuck in a read
    // that never returns keeps what it holds: the process ends without
    // freeing anything (settings are written when they change).
    if (!TaskThread::StopAll(kCloseWait))
        std::_Exit(0);
    Destroy();
}

void MainFrame::OnUpdateResult(wxCommandEvent &event)
{
    bool offerDownload = false;
    const wxString message = UpdateMessage(event.GetString(), offerDownload);
    if (!offerDownload) {
        wxMessageBox(message, GetProductName(), wxOK | wxCENTRE);
        return;
    }
    wxMessageDialog dialog(this, message, GetProductName(), wxYES_NO | wxCENTRE);
    dialog.SetTitle(GetProductName());
    if (dialog.ShowModal() == wxID_YES)
        OpenPage(&DomainOption::GetProductUrl);
}
