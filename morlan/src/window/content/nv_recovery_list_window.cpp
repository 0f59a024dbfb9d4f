#include "window/content/nv_recovery_list_window.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/dirdlg.h>

#include "app/face_layout.h"
#include "app/file_util.h"
#include "app/image_util.h"
#include "app/user_settings.h"
#include "domain/domain_ib.h"
#include "window/content/grid_setup.h"
#include "window/content/nv_pdf_item_grid_cell_renderer.h"
#include "window/content/unlock_flow.h"
#include "window/control/my_static_text.h"
#include "window/control/nv_bitmap_button.h"

wxIMPLEMENT_DYNAMIC_CLASS(NvRecoveryListWindow, wxControl);

namespace {

// The device name's column at the skin's size.
const int kNameWidth = 290;

} // namespace

wxBEGIN_EVENT_TABLE(NvRecoveryListWindow, wxControl)
    EVT_PAINT(NvRecoveryListWindow::OnPaint)
    EVT_SIZE(NvRecoveryListWindow::OnSize)
    EVT_BUTTON(NvRecoveryListWindow::ID_SCAN, NvRecoveryListWindow::OnScan)
    EVT_BUTTON(NvRecoveryListWindow::ID_OPEN_FOLDER, NvRecoveryListWindow::OnOpenFolder)
wxEND_EVENT_TABLE()

NvRecoveryListWindow::~NvRecoveryListWindow()
{
    // The page owns the background and the strips cut from it for the labels, so both are freed
    // here; the Device pointers are left alone.
    delete background_;
    for (wxBitmap *bitmap : labelBackgrounds)
        delete bitmap;
}

bool NvRecoveryListWindow::Create(wxBitmap *background, wxWindow *parent, wxWindowID id, const wxPoint &pos,
                                  const wxSize &size, long, const wxValidator &validator)
{
    background_ = background;
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE, validator))
        return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    AddLabel(_("Select a backup of your iOS device below to scan."), "/face/listwindow/description1", true);
    AddLabel(_("If your device is not listed here, iTunes may not have made a backup of it."),
             "/face/listwindow/description2", false);
    const FaceRect &rect = FaceLayout::Get("/face/listwindow/grid");
    grid_ = new TgGrid;
    grid_->Create(this, wxID_ANY, wxPoint(rect.x, rect.y), wxSize(rect.width, rect.height));
    SetupItemGrid(grid_, new wxGridStringTable, FaceLayout::Get("/face/listwindow/grid-label").height);
    AppendColumn(grid_, _("Device Name"), kNameWidth);
    AppendColumn(grid_, _("Backup Date"), 170);
    AppendColumn(grid_, _("Serial Number"), 138);
    const FaceRect &scan = FaceLayout::Get("/face/listwindow/scan-button");
    next_button_ = NewThemeButton(this, ID_SCAN, scan.x, scan.y, ButtonAnchor::Left, "image/base/next-normal.png",
                                  "image/base/next-pressed.png", "image/base/next-current.png", *background_);
    next_button_->Disable(); // until a backup is chosen
    grid_->Bind(wxEVT_GRID_RANGE_SELECTED, &NvRecoveryListWindow::OnRowChosen, this);
    Bind(wxEVT_CHAR_HOOK, &NvRecoveryListWindow::OnKey, this);
    const FaceRect &open = FaceLayout::Get("/face/listwindow/open-button");
    open_button_ =
        NewThemeButton(this, ID_OPEN_FOLDER, open.x, open.y, ButtonAnchor::Left, "image/base/open-normal.png",
                       "image/base/open-pressed.png", "image/base/open-current.png", *background_);
    layout_ = std::make_unique<SkinLayout>(*background_);
    layout_->Add(grid_, kGrows);
    layout_->Add(next_button_, kFollowsCorner);
    layout_->Add(open_button_, kTopFollows | kBottomFollows);
    idle_done_ = false;
    Bind(wxEVT_IDLE, &NvRecoveryListWindow::OnIdle, this);
    return true;
}

void NvRecoveryListWindow::AddLabel(const wxString &text, const char *key, bool boldAllowed)
{
    const FaceRect &at = FaceLayout::Get(key);
    // The font entry is a rectangle used as a record: height is the font's height, and a nonzero x
    // asks for bold where the caller allows it.
    const FaceRect &font = FaceLayout::Get(wxString(key) + "/font");
    MyStaticText *label = new MyStaticText;
    label->Create(this, wxID_ANY, text, SkinFont(font.height, boldAllowed && font.x != 0), nullptr,
                  wxPoint(at.x, at.y));
    // The strip runs from the label's left edge to the background's right edge: at x 30 on a
    // background 800 wide it is 770 by 28.
    wxBitmap *piece = ImageUtil::NewCroppedBitmap(*background_, at.x, at.y, background_->GetWidth() - at.x, 28);
    labelBackgrounds.push_back(piece);
    label->SetBackgroundBitmap(piece);
}

void NvRecoveryListWindow::OnIdle(wxIdleEvent &event)
{
    event.Skip();
    if (idle_done_)
        return;
    // Set before the listing starts, so that another idle event cannot add the same rows twice.
    idle_done_ = true;
    Unbind(wxEVT_IDLE, &NvRecoveryListWindow::OnIdle, this);
    AddRows(DomainIB::ListDevices());
}

wxString NvRecoveryListWindow::RowName(const Device &device)
{
    // A backup whose Info.plist names no device is known by its folder.
    wxString name = device.deviceName.empty() ? device.folderName : device.deviceName;
    if (device.unreadable)
        name += " " + _("(permission denied)");
    else if (device.damaged)
        name += " " + _("(damaged)");
    else if (device.unfinished) // which explains a missing catalogue too
        name += " " + _("(unfinished backup)");
    else if (device.empty)
        name += " " + _("(no data)");
    return name;
}

void NvRecoveryListWindow::AddRows(const std::vector<Device *> &devices)
{
    for (Device *device : devices) {
        devices_.push_back(device);
        // The row count before the insertion is the new row's index: with three rows present, the
        // new one is row 3.
        const int row = grid_->GetNumberRows();
        grid_->InsertRows(row, 1, false);
        NvPdfItemGridCellRenderer *renderer = new NvPdfItemGridCellRenderer;
        renderer->SetIcon(device->encrypted ? NvPdfItemGridCellRenderer::LockIcon : NvPdfItemGridCellRenderer::NoIcon);
        renderer->SetText(RowName(*device));
        // The grid takes over the renderer's reference. The name lives in the renderer and not in
        // the cell's value, so a later change has to go through the renderer too.
        grid_->SetCellRenderer(row, 0, renderer);
        grid_->SetCellValue(row, 1, device->lastBackupDate);
        grid_->SetCellValue(row, 2, device->serialNumber);
        for (int col = 0; col < 3; ++col) {
            grid_->SetCellAlignment(row, col, wxALIGN_LEFT, wxALIGN_CENTRE);
            grid_->SetReadOnly(row, col);
        }
    }
}

void NvRecoveryListWindow::AddFolder(const wxString &folder)
{
    AddRows(DomainIB::ListFolder(folder, devices_));
    // The folder is remembered even when it added no rows.
    UserSettings::AddBackupFolder(folder);
}

void NvRecoveryListWindow::OnOpenFolder(wxCommandEvent &)
{
    const wxArrayString opened = UserSettings::BackupFolders();
    wxDirDialog dialog(this, _("Choose a backup, or a folder of backups"),
                       FileUtil::DialogStart(opened.empty() ? wxString() : opened.Last()),
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK)
        AddFolder(dialog.GetPath());
}

void NvRecoveryListWindow::MoveFocus(bool backward)
{
    // The page's own order, whatever the toolkit's: the list, Open folder…, Next.
    std::vector<wxWindow *> cycle = {grid_, open_button_};
    if (next_button_->IsEnabled())
        cycle.push_back(next_button_);
    const wxWindow *focus = wxWindow::FindFocus();
    std::size_t at = 0;
    while (at < cycle.size() && focus != cycle[at] && !(at == 0 && grid_->IsDescendant(const_cast<wxWindow *>(focus))))
        ++at;
    const std::size_t count = cycle.size();
    const std::size_t to = at == count ? 0 : backward ? (at + count - 1) % count : (at + 1) % count;
    cycle[to]->SetFocus();
}

void NvRecoveryListWindow::OnKey(wxKeyEvent &event)
{
    // The list is a list of rows: the keys move the chosen row, not a cell
    // cursor; Enter on a chosen backup is Next; Tab goes round the page.
    const int key = event.GetKeyCode(), rows = grid_->GetNumberRows();
    if (key == WXK_TAB) {
        MoveFocus(event.ShiftDown());
        return;
    }
    if (wxDynamicCast(wxWindow::FindFocus(), NvBitmapButton) != nullptr) {
        event.Skip(); // a button takes its own keys
        return;
    }
    const std::vector<int> chosen = grid_->GetSelectedRowList();
    const int row = chosen.empty() ? -1 : chosen.front();
    int to = -1;
    switch (key) {
    case WXK_UP:
        to = row < 0 ? 0 : std::max(row - 1, 0);
        break;
    case WXK_DOWN:
        to = row < 0 ? 0 : std::min(row + 1, rows - 1);
        break;
    case WXK_HOME:
        to = 0;
        break;
    case WXK_END:
        to = rows - 1;
        break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (row >= 0) {
            wxCommandEvent next(wxEVT_BUTTON, ID_SCAN);
            ProcessWindowEvent(next);
        }
        return;
    default:
        event.Skip();
        return;
    }
    if (to < 0 || to >= rows)
        return;
    grid_->SetGridCursor(to, 0);
    grid_->SelectRow(to);
    grid_->MakeCellVisible(to, 0);
}

void NvRecoveryListWindow::OnRowChosen(wxEvent &event)
{
    event.Skip();
    next_button_->Enable(true);
}

void NvRecoveryListWindow::OnPaint(wxPaintEvent &)
{
    // A paint handler must create this object even when there is nothing to draw, or the window
    // stays invalid and is painted again and again.
    wxPaintDC dc(this);
    if (layout_ && layout_->Background().IsOk())
        dc.DrawBitmap(layout_->Background(), 0, 0, false);
}

void NvRecoveryListWindow::OnSize(wxSizeEvent &event)
{
    // The list and its white card grow with the page; the device name takes the width.
    event.Skip();
    if (!layout_)
        return; // still being made
    const wxSize size = event.GetSize();
    layout_->Apply(size);
    // If the page has grown by 100 pixels, the name column becomes 390 wide and the other two keep
    // their widths.
    grid_->SetColSize(0, kNameWidth + layout_->Growth(size).x);
    Refresh();
}

void NvRecoveryListWindow::OnScan(wxCommandEvent &)
{
    std::vector<int> rows = grid_->GetSelectedRowList();
    // Next stays enabled once a row has been chosen, so the selection may be empty by now.
    if (rows.empty() || rows.front() >= static_cast<int>(devices_.size()))
        return;
    Device *device = devices_[rows.front()];
    // When unlocking does not succeed the page stays visible and no observer is told.
    if (!UnlockDevice(this, device))
        return;
    Show(false);
    // The pointer travels as an integer; the receiver has to cast it back to Device.
    Notify(reinterpret_cast<std::intptr_t>(device));
}

void NvRecoveryListWindow::Update(BwqSubject *, std::intptr_t)
{
    // Opening a backup may have found its catalogue damaged.
    for (std::size_t row = 0; row < devices_.size(); ++row) {
        wxGridCellRenderer *renderer = grid_->GetCellRenderer(static_cast<int>(row), 0);
        // The cast holds because AddRows gives column 0 of each row this type of renderer.
        static_cast<NvPdfItemGridCellRenderer *>(renderer)->SetText(RowName(*devices_[row]));
        // GetCellRenderer adds a reference, which has to be released here or the renderer would
        // leak.
        renderer->DecRef();
    }
    Show(true);
    grid_->Refresh();
}
