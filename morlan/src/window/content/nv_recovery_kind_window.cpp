/*
** The category page: the tree, the item grid and the work gauge.  The item
** grid's columns and what its rows open are in kind_window_items.cpp, the photo
** grids in kind_window_photos.cpp, the recover flow in
** kind_window_recover.cpp.
*/
#include "window/content/nv_recovery_kind_window.h"

#include <algorithm>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "app/face_layout.h"
#include "app/image_util.h"
#include "app/user_settings.h"
#include "domain/audio_player.h"
#include "domain/domain_ib.h"
#include "window/content/grid_setup.h"
#include "window/content/kind_columns.h"
#include "window/content/nv_kind_message_window.h"
#include "window/content/nv_item_grid_table.h"
#include "window/content/nv_photo_grid_table.h"
#include "window/content/nv_timeline_window.h"
#include "window/content/nv_tree_ctrl.h"
#include "window/content/tg_grid.h"
#include "window/control/nv_bitmap_button.h"
#include "window/control/nv_progress_bar.h"

wxIMPLEMENT_DYNAMIC_CLASS(NvRecoveryKindWindow, wxControl);

namespace {

// The search box sits above the grids, which give up this much of their height.
const int kSearchHeight = 32;
// The grid that holds the focus, or null.
TgGrid *FocusedGrid()
{
    // The focus sits on a window inside the grid, so the search climbs through the parents until
    // it meets the grid itself.
    for (wxWindow *window = wxWindow::FindFocus(); window != nullptr; window = window->GetParent())
        if (TgGrid *grid = wxDynamicCast(window, TgGrid))
            return grid;
    return nullptr;
}

} // namespace

wxBEGIN_EVENT_TABLE(NvRecoveryKindWindow, wxControl)
    EVT_PAINT(NvRecoveryKindWindow::OnPaint)
    EVT_SIZE(NvRecoveryKindWindow::OnSize)
    EVT_BUTTON(NvRecoveryKindWindow::ID_BACK, NvRecoveryKindWindow::OnBack)
    EVT_BUTTON(NvRecoveryKindWindow::ID_RECOVER, NvRecoveryKindWindow::OnRecover)
    EVT_BUTTON(NvRecoveryKindWindow::ID_CANCEL, NvRecoveryKindWindow::OnCancel)
    EVT_THREAD(wxID_ANY, NvRecoveryKindWindow::OnThread)
    EVT_TREE_SEL_CHANGED(NvRecoveryKindWindow::ID_TREE, NvRecoveryKindWindow::OnCategorySelected)
    EVT_CHECKBOX(NvRecoveryKindWindow::ID_CHECK_ALL, NvRecoveryKindWindow::OnCheckAll)
    EVT_TEXT(NvRecoveryKindWindow::ID_SEARCH, NvRecoveryKindWindow::OnSearch)
    EVT_SEARCH(NvRecoveryKindWindow::ID_SEARCH, NvRecoveryKindWindow::OnSearchEverywhere)
wxEND_EVENT_TABLE()

NvRecoveryKindWindow::NvRecoveryKindWindow() = default;

NvRecoveryKindWindow::~NvRecoveryKindWindow()
{
    player_.reset(); // its thread tells this window where it got
    delete background_;
}

bool NvRecoveryKindWindow::Create(wxBitmap *background, wxWindow *parent, wxWindowID id, const wxPoint &pos,
                                  const wxSize &size, long, const wxValidator &validator)
{
    background_ = background;
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE, validator))
        return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    CreateItemGrid();
    camera_roll_grid_ = NewPhotoGrid();
    photos_grid_ = NewPhotoGrid();
    check_all_ = new wxCheckBox(this, ID_CHECK_ALL, _("Check All"), wxPoint(grid_x_ + 4, grid_y_ + grid_height_ + 2));
    message_view_ = new NvKindMessageWindow;
    message_view_->Create(this, wxID_ANY, wxPoint(grid_x_ + kConversationsWidth, grid_y_),
                          wxSize(grid_width_ - kConversationsWidth, grid_height_));
    message_view_->Hide();
    message_view_->SetAttachmentOpener([this](const wxString &path) { OpenFile(path); });
    timeline_ = new NvTimelineWindow(this, wxPoint(grid_x_, grid_y_), wxSize(grid_width_, grid_height_));
    timeline_->Hide();
    timeline_->SetOpener([this](const TimelineEvent &event) { OpenEvent(event); });
    CreateButtons();
    const FaceRect &gauge = FaceLayout::Get("/face/kindwindow/gauge");
    gauge_ = new NvProgressBar(this, wxPoint(gauge.x, gauge.y), wxSize(gauge.width, gauge.height));
    // At the bar's right end, which gives it room while it shows.
    cancel_button_ = new wxButton(this, ID_CANCEL, _("Cancel"));
    const wxSize cancel = cancel_button_->GetSize();
    cancel_button_->Move(gauge.x + gauge.width - cancel.x, gauge.y + (gauge.height - cancel.y) / 2);
    cancel_button_->Hide();
    CreateTree();
    layout_ = std::make_unique<SkinLayout>(*background_);
    layout_->Add(tree_, kBottomFollows);
    layout_->Add(check_all_, kTopFollows | kBottomFollows);
    layout_->Add(recover_button_, kFollowsCorner);
    layout_->Add(back_button_, kTopFollows | kBottomFollows);
    layout_->Add(gauge_, kTopFollows | kBottomFollows | kRightFollows);
    layout_->Add(cancel_button_, kFollowsCorner);
    // Tab goes tree, search box, grid, Check All, Recover, Back.
    tree_->MoveBeforeInTabOrder(search_);
    Bind(wxEVT_CHAR_HOOK, &NvRecoveryKindWindow::OnKey, this);
    return true;
}

void NvRecoveryKindWindow::OnKey(wxKeyEvent &event)
{
    const int key = event.GetKeyCode();
    TgGrid *grid = FocusedGrid();
    if (key == WXK_ESCAPE) {
        // Escape clears the search first, then goes back.
        if (!search_->GetValue().empty()) {
            // SetValue, unlike ChangeValue, sends a text event, so OnSearch runs and brings the
            // filtered rows back.
            search_->SetValue(wxString());
        } else if (back_button_->IsEnabled()) {
            // Sent as a button event, so the key takes the same path as a click on Back. While
            // work is pending the button is disabled and Escape does nothing.
            wxCommandEvent back(wxEVT_BUTTON, ID_BACK);
            ProcessWindowEvent(back);
        }
    } else if (key == WXK_TAB && grid != nullptr) {
        // A grid would use Tab to move its cell cursor; this moves the focus to the next or
        // previous control instead.
        grid->Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
    } else if (key == WXK_SPACE && grid != nullptr && grid == current_grid_) {
        auto *table = static_cast<NvCheckTable *>(grid->GetTable());
        // In the item grid a row is one item with its tick box in column 0, wherever the cursor
        // stands; in a photo grid the cursor's column picks the picture.
        const int row = grid->GetGridCursorRow(), col = grid == item_grid_ ? 0 : grid->GetGridCursorCol();
        if (row >= 0 && col >= 0) {
            table->Toggle(table->ItemAt(row, col));
            grid->RefreshCell(row, col);
        }
    } else {
        event.Skip();
    }
}

void NvRecoveryKindWindow::CreateItemGrid()
{
    const FaceRect &rect = FaceLayout::Get("/face/kindwindow/grid");
    grid_x_ = rect.x;
    grid_y_ = rect.y + kSearchHeight;
    grid_width_ = rect.width;
    grid_height_ = rect.height - kSearchHeight;
    search_ = new wxSearchCtrl(this, ID_SEARCH, wxString(), wxPoint(rect.x, rect.y), wxSize(300, kSearchHeight - 4));
    search_->SetDescriptiveText(_("Search"));
    item_grid_ = new TgGrid;
    item_grid_->Create(this, wxID_ANY, wxPoint(grid_x_, grid_y_), wxSize(grid_width_, grid_height_));
    item_table_ = new NvItemGridTable;
    SetupItemGrid(item_grid_, item_table_, FaceLayout::Get("/face/kindwindow/grid-label").height);
    item_grid_->EnableEditing(false);
    item_grid_->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    item_grid_->SetColLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    item_grid_->SetColumns(wxArrayString(NvItemGridTable::kColumns, "."), std::vector<int>(NvItemGridTable::kColumns, 1));
    shown_row_ = -1;
    item_grid_->Bind(wxEVT_GRID_SELECT_CELL, &NvRecoveryKindWindow::OnItemSelectCell, this);
    item_grid_->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &NvRecoveryKindWindow::OnItemCellClick, this);
    item_grid_->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &NvRecoveryKindWindow::OnItemDoubleClick, this);
    item_grid_->GetGridWindow()->Bind(wxEVT_MOTION, &NvRecoveryKindWindow::OnItemMotion, this);
    // A scroll bar that comes or goes after the columns were fitted changes
    // their room: they fit it again, with no scroll bar sideways.
    item_grid_->GetGridWindow()->Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
        event.Skip();
        if (kind_ >= 0 && item_grid_->GetGridWindow()->GetClientSize().x != fitted_room_)
            CallAfter([this] { FitColumns(kind_); });
    });
}

void NvRecoveryKindWindow::CreateButtons()
{
    const FaceRect &recover = FaceLayout::Get("/face/kindwindow/recover-button");
    recover_button_ =
        NewThemeButton(this, ID_RECOVER, recover.x, recover.y, ButtonAnchor::Left, "image/content/recover-normal.png",
                       "image/content/recover-pressed.png", "image/content/recover-current.png", *background_);
    const FaceRect &back = FaceLayout::Get("/face/kindwindow/back-button");
    back_button_ = NewThemeButton(this, ID_BACK, back.x, back.y, ButtonAnchor::Left, "image/content/back-normal.png",
                                  "image/content/back-pressed.png", "image/content/back-current.png", *background_);
    wxBitmap normal = ImageUtil::GetBitmap("image/content/back-normal.png", wxBITMAP_TYPE_PNG);
    // The disabled look is a washed-out copy of the normal picture, made only if that picture
    // could be loaded.
    if (normal.IsOk())
        back_button_->SetDisabledBitmap(new wxBitmap(normal.ConvertToImage().ConvertToDisabled(100)));
}

void NvRecoveryKindWindow::CreateTree()
{
    const FaceRect &rect = FaceLayout::Get("/face/kindwindow/treectrl");
    tree_ = new NvTreeCtrl;
    tree_->Create(this, ID_TREE, wxPoint(rect.x, rect.y), wxSize(rect.width, rect.height),
                  wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxBORDER_NONE);
    const FaceRect &colour = FaceLayout::Get("/face/kindwindow/treectrl/colour");
    tree_->SetBackgroundColour(wxColour(colour.x, colour.y, colour.width));
    tree_->SetIndent(4);
    wxTreeItemId root = tree_->AddRoot("root");
    timeline_item_ = tree_->AppendItem(root, _("Timeline"), kKindCount, kKindCount);
    for (int kind = 0; kind < kKindCount; ++kind)
        kind_items_[kind] = tree_->AppendItem(root, wxGetTranslation(kKinds[kind].label), kind, kind);
}

void NvRecoveryKindWindow::OnPaint(wxPaintEvent &)
{
    // The paint DC is made even when there is nothing to draw, as Windows would otherwise go on
    // asking for a repaint.
    wxPaintDC dc(this);
    if (layout_ && layout_->Background().IsOk())
        dc.DrawBitmap(layout_->Background(), 0, 0, false);
}

void NvRecoveryKindWindow::OnSize(wxSizeEvent &event)
{
    // The tree grows down, the grids and the conversation take the room
    // right and down, the buttons and the gauge keep to the bottom; more
    // pictures fit a row.
    event.Skip();
    if (!layout_)
        return; // still being made
    const wxSize size = event.GetSize();
    layout_->Apply(size);
    const wxSize growth = layout_->Growth(size);
    const FaceRect &rect = FaceLayout::Get("/face/kindwindow/grid");
    grid_width_ = rect.width + growth.x;
    grid_height_ = rect.height - kSearchHeight + growth.y;
    item_grid_->SetSize(IsConversations(kind_) ? ConversationsWidth() : grid_width_, grid_height_);
    message_view_->SetSize(grid_x_ + ConversationsWidth(), grid_y_, grid_width_ - ConversationsWidth(), grid_height_);
    timeline_->SetSize(grid_width_, grid_height_);
    for (TgGrid *grid : {camera_roll_grid_, photos_grid_}) {
        grid->SetSize(grid_width_, grid_height_);
        SetPicturesPerRow(grid, NvPhotoGridTable::kPerRow + growth.x / NvPhotoGridTable::kCellWidth);
    }
    if (kind_ >= 0)
        CallAfter([this] { FitColumns(kind_); });
    Refresh();
}

void NvRecoveryKindWindow::Update(BwqSubject *, std::intptr_t value)
{
    device_ = reinterpret_cast<Device *>(value);
    Show(true);
    // Read with deleted items shown or not, the categories are read again when that choice changed.
    const bool withDeleted = UserSettings::ShowDeletedItems();
    if (VelCheck(device_)->results[0] != nullptr && device_->withDeleted != withDeleted) {
        LetGoOfRecords();
        device_->ForgetResults();
    }
    device_->withDeleted = withDeleted;
    if (device_->results[0] != nullptr) {
        RefreshCategoryCounts();
        tree_->SelectItem(kind_items_[0]);
        return;
    }
    back_button_->Disable();
    pending_ = kKindCount;
    total_ = kKindCount;
    ShowReading(0);
    TaskRecord *record = new TaskRecord;
    record->device = device_;
    record->target = GetEventHandler();
    StartTaskThread(new TaskThread(record, DomainIB::ScanAllKinds, nullptr, nullptr));
}

void NvRecoveryKindWindow::OnThread(wxThreadEvent &event)
{
    const int id = event.GetId();
    if (id >= 0 && id < kKindCount)
        OnKindLoaded(id, event);
    else if (id == ThumbnailsReady)
        OnThumbnailsReady(event);
    else if (id == ThumbnailsDone)
        OnThumbnailsDone(event);
    else if (id == ExportDone)
        OnExportDone(event);
    else if (id == ExportMoved)
        OnExportMoved(event);
}

void NvRecoveryKindWindow::OnExportDone(wxThreadEvent &event)
{
    if (!exports_.empty())
        exports_.pop_back();
    ShowCancel(!exports_.empty());
    EndWork();
    if (!event.GetString().empty())
        ShowExportSummary(event.GetString(), event.GetPayload<wxString>());
}

// The step counts along kScanOrder, not along the categories' own numbers. Past the last step the
// caption is blank.
void NvRecoveryKindWindow::ShowReading(int step)
{
    gauge_->SetCaption(step < kKindCount ? wxString::Format(_(L"Reading %s\u2026"),
                                                            wxGetTranslation(kKinds[DomainIB::kScanOrder[step]].label))
                                         : wxString());
}

void NvRecoveryKindWindow::OnKindLoaded(int kind, wxThreadEvent &event)
{
    // The caption names the category after the one that just arrived: if this one is at place 2 of
    // the scan order, place 3 is being read now.
    ShowReading(static_cast<int>(std::find(DomainIB::kScanOrder, DomainIB::kScanOrder + kKindCount, kind) -
                                 DomainIB::kScanOrder) +
                1);
    // The list's address travels in the event's number, and from here on the device's results hold
    // it.
    RecordList *records = reinterpret_cast<RecordList *>(event.GetExtraLong());
    VelCheck(device_)->results[kind] = records;
    // The first category read the catalogue: the list now says what it found.
    if (kind == DomainIB::kScanOrder[0])
        DomainIB::ReadCatalogueState(device_);
    SetCategoryCount(kind, records->size());
    // The page opens on category 0 as soon as that one is there, while others may still be read.
    if (kind == 0)
        tree_->SelectItem(kind_items_[0]);
    // Comes after the list is stored, so that the count of categories read includes it, and after
    // ShowReading, whose blank caption the final one replaces.
    EndWork();
}

void NvRecoveryKindWindow::SetCategoryCount(int kind, std::size_t count)
{
    const wxString label = wxGetTranslation(kKinds[kind].label);
    if (kind == KIND_WHATSAPP && count == 0 && device_ != nullptr && device_->whatsAppElsewhere)
        tree_->SetItemText(kind_items_[kind], label + " " + _("(chats not in this backup)"));
    else
        tree_->SetItemText(kind_items_[kind], wxString::Format("%s (%d)", label, static_cast<int>(count)));
}

void NvRecoveryKindWindow::RefreshCategoryCounts()
{
    for (int kind = 0; kind < kKindCount; ++kind)
        if (device_->results[kind] != nullptr)
            SetCategoryCount(kind, device_->results[kind]->size());
}

void NvRecoveryKindWindow::ResetCategoryCounts()
{
    for (int kind = 0; kind < kKindCount; ++kind)
        SetCategoryCount(kind, 0);
    // With nothing selected, selecting the first category later is a change again and raises the
    // event that fills the grid; selecting an item already selected would not.
    tree_->UnselectAll();
}

// Adds a unit to the work under way, so the bar may step back: with 2 of 3 pending it stands at
// 33, and one more makes it 3 of 4, or 25. The total is at least 1 after the increment, so the
// division holds.
void NvRecoveryKindWindow::BeginWork()
{
    ++pending_;
    ++total_;
    gauge_->SetValue((total_ - pending_) * 100 / total_);
}

void NvRecoveryKindWindow::EndWork()
{
    // The test for pending_ > 0 keeps a surplus call from taking the count below zero, and the
    // closing steps run once, when the last unit ends.
    if (pending_ > 0 && --pending_ == 0) {
        back_button_->Enable();
        total_ = 0;
        // A full bar says what is there, not nothing.
        const int read = static_cast<int>(std::count_if(device_->results, device_->results + kKindCount,
                                                        [](const RecordList *records) { return records != nullptr; }));
        gauge_->SetCaption(wxString::Format(wxPLURAL("%d category read", "%d categories read", read), read));
    }
    // A total of 0 means idle and shows a full bar, which also avoids dividing by zero. With 10
    // units and 6 pending the bar stands at 40.
    gauge_->SetValue(total_ == 0 ? 100 : (total_ - pending_) * 100 / total_);
}

void NvRecoveryKindWindow::ShowGrids(bool item, bool cameraRoll, bool photos)
{
    item_grid_->Show(item);
    camera_roll_grid_->Show(cameraRoll);
    photos_grid_->Show(photos);
}

void NvRecoveryKindWindow::OnCategorySelected(wxTreeEvent &event)
{
    event.Skip();
    shown_row_ = -1;
    if (item_grid_->GetSize().x != grid_width_)
        item_grid_->SetSize(grid_width_, grid_height_);
    check_all_->SetValue(false);
    // A text searched everywhere stays, and filters the category shown next.
    search_->ChangeValue(everywhere_);
    if (!everywhere_.empty())
        CallAfter([this] {
            wxCommandEvent again;
            OnSearch(again);
        });
    StopPlaying();
    timeline_->Hide();
    if (event.GetItem() == timeline_item_) {
        ShowTimeline();
        return;
    }
    int kind = 0;
    while (kind < kKindCount && kind_items_[kind] != event.GetItem())
        ++kind;
    ShowEmptyNote(kind);
    if (kind == kKindCount || device_ == nullptr || device_->results[kind] == nullptr)
        return;
    if (kind == KIND_CAMERA_ROLL || kind == KIND_PHOTOS) {
        ShowPhotoCategory(kind);
        return;
    }
    kind_ = kind;
    current_grid_ = item_grid_;
    records_ = device_->results[kind];
    ShowGrids(true, false, false);
    if (!IsConversations(kind))
        message_view_->Hide();
    FillItemGrid(kind);
    // A list starts at its left edge: names and tick boxes in view (also
    // after the grid settles its new columns' scroll bars).
    item_grid_->ShowFromStart();
    CallAfter([this] { item_grid_->ShowFromStart(); });
    if (IsConversations(kind))
        message_view_->Show();
}

// Null before a category is shown and after LetGoOfRecords, so callers test it before they touch
// current_grid_.
NvCheckTable *NvRecoveryKindWindow::CurrentTable() const
{
    return current_grid_ == nullptr ? nullptr : static_cast<NvCheckTable *>(current_grid_->GetTable());
}

void NvRecoveryKindWindow::OnCheckAll(wxCommandEvent &event)
{
    if (CurrentTable() == nullptr)
        return;
    CurrentTable()->SetAllTicked(event.IsChecked());
    current_grid_->ForceRefresh();
}

void NvRecoveryKindWindow::LetGoOfRecords()
{
    StopPlaying();
    ShowEmptyNote(-1);
    timeline_->ShowDevice(nullptr);
    timeline_->Hide();
    everywhere_.clear();
    search_->ChangeValue(wxString());
    ShowGrids(true, false, false);
    item_table_->ShowKind(0, nullptr);
    static_cast<NvPhotoGridTable *>(camera_roll_grid_->GetTable())->ShowPhotos(nullptr);
    static_cast<NvPhotoGridTable *>(photos_grid_->GetTable())->ShowPhotos(nullptr);
    current_grid_ = nullptr;
    records_ = nullptr;
    ResetCategoryCounts();
    message_view_->Clear();
    message_view_->Hide();
}

void NvRecoveryKindWindow::OnBack(wxCommandEvent &)
{
    // The records may go with the list's next refresh: no table keeps them.
    LetGoOfRecords();
    Show(false);
    // Told last, when the page is hidden and holds none of the records, since what follows may
    // free them.
    Notify(0);
}

void NvRecoveryKindWindow::ReadAgainIfShown()
{
    // An enabled Back button means that no work is pending, so no second reading starts beside a
    // running one. Update reads the categories again only if the choice about deleted items
    // changed; otherwise it goes back to the first category.
    if (IsShown() && device_ != nullptr && back_button_->IsEnabled())
        Update(nullptr, reinterpret_cast<std::intptr_t>(device_));
}
