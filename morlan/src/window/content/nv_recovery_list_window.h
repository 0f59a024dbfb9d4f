/*
** The first page: what to do, the backups found on this computer, and the
** button that hands the chosen one to the category page.
*/
#ifndef NV_RECOVERY_LIST_WINDOW_H
#define NV_RECOVERY_LIST_WINDOW_H

#include <memory>
#include <vector>
#include <wx/bitmap.h>
#include <wx/control.h>

#include "domain/bwq_observer.h"
#include "domain/kind_obj.h"
#include "window/control/skin_layout.h"

class NvBitmapButton;
class TgGrid;

class NvRecoveryListWindow : public wxControl, public BwqObserver, public BwqSubject {
public:
    enum { ID_SCAN = 0, ID_OPEN_FOLDER = 1 };

    NvRecoveryListWindow() = default;
    ~NvRecoveryListWindow() override;

    // Takes ownership of background, the frame's background under the page.
    bool Create(wxBitmap *background, wxWindow *parent, wxWindowID id, const wxPoint &pos,
                const wxSize &size, long style = 0, const wxValidator &validator = wxDefaultValidator);

    // The category page went back: show the list again as it was.
    void Update(BwqSubject *subject, std::intptr_t value) override;
    using wxControl::Update;

    // Lists the backups in folder (a backup, or a folder of backups) below
    // those shown, and remembers folder for the next start.
    void AddFolder(const wxString &folder);

    TgGrid *Grid() const { return grid_; }
    NvBitmapButton *NextButton() const { return next_button_; }
    wxWindow *OpenButton() const { return open_button_; }
    const std::vector<Device *> &Devices() const { return devices_; }

    // The name column: device name (else folder name) and the backup's state.
    static wxString RowName(const Device &device);

private:
    void AddLabel(const wxString &text, const char *key, bool boldAllowed);
    void AddRows(const std::vector<Device *> &devices);
    void OnIdle(wxIdleEvent &event);
    void OnPaint(wxPaintEvent &event);
    void OnSize(wxSizeEvent &event);
    void OnScan(wxCommandEvent &event);
    void OnOpenFolder(wxCommandEvent &event);
    void OnRowChosen(wxEvent &event);
    void OnKey(wxKeyEvent &event);
    // Tab and Shift+Tab: the next or the previous of the list and its buttons.
    void MoveFocus(bool backward);

    std::vector<Device *> devices_;
    TgGrid *grid_ = nullptr;
    NvBitmapButton *next_button_ = nullptr;
    wxWindow *open_button_ = nullptr;
    bool idle_done_ = false;
    wxBitmap *background_ = nullptr;
    std::unique_ptr<SkinLayout> layout_;
    std::vector<wxBitmap *> labelBackgrounds; // owned: the labels only borrow them

    wxDECLARE_DYNAMIC_CLASS(NvRecoveryListWindow);
    wxDECLARE_EVENT_TABLE();
};

#endif
