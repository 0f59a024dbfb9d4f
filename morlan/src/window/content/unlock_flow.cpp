/*
 * Asks for the password again and again until the device is unlocked, the user gives up, or an
 * attempt fails for a reason other than a wrong password. Each attempt runs on its own worker
 * thread while the GUI thread polls every 30 ms to move the gauge. The share done travels to the
 * GUI thread and the stop request back to the worker, both through atomics.
 */
#include "window/content/unlock_flow.h"

#include <atomic>
#include <thread>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include "app/product.h"
#include "domain/domain_ib.h"
#include "domain/kind_obj.h"

namespace {

// Derives the keys on a worker thread while a gauge moves; the library runs
// one call at a time, and the GUI thread makes none meanwhile.
int UnlockWithGauge(wxWindow *parent, Device *device, const wxString &password)
{
    std::atomic<double> done{0};
    std::atomic<bool> finished{false}, stop{false};
    // A plain int is enough: the worker writes it, and this thread reads it only after join.
    int result = UNLOCK_STOPPED;
    std::thread worker([&] {
        result = DomainIB::Unlock(device, password, [&done, &stop](double share) {
            done = share;
            return !stop;
        });
        finished = true;
    });
    {
        wxProgressDialog gauge(GetProductName(), _(L"Opening the encrypted backup\u2026"), 100, parent,
                               wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT);
        while (!finished) {
            // A share of 0.5 shows as 49 and a share of 1 as 99. The gauge hides itself at 100, so
            // it stays up until the worker has finished.
            if (!gauge.Update(static_cast<int>(done * 99)))
                stop = true;
            wxMilliSleep(30);
        }
    }
    // Needed after a stop too: the worker uses this function's locals by reference.
    worker.join();
    return result;
}

} // namespace

bool UnlockDevice(wxWindow *parent, Device *device)
{
    // The device's own flag ends the loop, not the result; a wrong password leads to a fresh
    // dialog.
    while (device->locked) {
        wxPasswordEntryDialog ask(parent,
                                  wxString::Format(_("\"%s\" is an encrypted backup. Enter the password that "
                                                     "protects its backups:"),
                                                   device->deviceName),
                                  GetProductName());
        if (ask.ShowModal() != wxID_OK)
            return false;
        const int result = UnlockWithGauge(parent, device, ask.GetValue());
        ask.SetValue(wxString());
        if (result == UNLOCK_STOPPED)
            return false;
        if (result == UNLOCK_WRONG_PASSWORD) {
            wxMessageBox(_("Wrong password. Please try again."), GetProductName(), wxOK | wxCENTRE, parent);
        } else if (result != UNLOCK_OK) {
            wxMessageBox(_("This backup cannot be opened: ") + DomainIB::UnlockProblem(device), GetProductName(),
                         wxOK | wxCENTRE, parent);
            return false;
        }
    }
    return true;
}
