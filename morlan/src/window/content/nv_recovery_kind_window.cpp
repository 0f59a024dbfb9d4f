/*
** The category page: the tree, the item grid and the work gauge.  The photo
** grids are in kind_window_photos.cpp, the recover flow in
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
#include "domain/domain_ib.h"
#include "window/content/grid_setup.h"
#include "window/content/kind_columns.h"
#include "window/content/nv_kind_message_window.h"
#include "window/content/nv_item_grid_table.h"
#include "window/content/nv_photo_grid_table.h"
#include "window/content/nv_tree_ctrl.h"
#include "window/content/tg_grid.h"
#include "window/control/nv_bitmap_button.h"
#include "window/control/nv_progress_bar.h"

wxIMPLEMENT_DYNAMIC_CLASS(NvRecoveryKindWindow, wxControl);

namespace {

// Room beside a cell's text: a text plus this fits its column.
const int kCellPadding = 12;
// The search box sits above the grids, which give up this much of their height.
const int kSearchHeight = 32;
// The conversation list left of the conversation shown: as wide as this,
// and its share of a wider window.
const int kConversationsWidth = 280;
const int kConversationsShare = 37; // per cent

// Columns wider together than room: the widest give way first, down to the
// same width, none below its floor.  The columns' total.
int Squeeze(std::vector<int> &widths, const std::vector<int> &floors, int room)
{
    auto total = [&](int cap) {
        int sum = 0;
        for (std::size_t i = 0; i < widths.size(); ++i)
            sum += std::max(floors[i], std::min(widths[i], cap));
        return sum;
    };
    // The widest cap that fits.
    int low = 0, high = *std::max_element(widths.begin(), widths.end());
    while (low < high) {
        const int cap = (low + high + 1) / 2;
        if (total(cap) <= room)
            low = cap;
        else
            high = cap - 1;
    }
    for (std::size_t i = 0; i < widths.size(); ++i)
        widths[i] = std::max(floors[i], std::min(widths[i], low));
    return total(low);
}

// The grid that holds the focus, or null.
TgGrid *FocusedGrid()
{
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
    EVT_THREAD(wxID_ANY, NvRecoveryKindWindow::OnThread)
    EVT_TREE_SEL_CHANGED(NvRecoveryKindWindow::ID_TREE, NvRecoveryKindWindow::OnCategorySelected)
    EVT_CHECKBOX(NvRecoveryKindWindow::ID_CHECK_ALL, NvRecoveryKindWindow::OnCheckAll)
    EVT_TEXT(NvRecoveryKindWindow::ID_SEARCH, NvRecoveryKindWindow::OnSearch)
wxEND_EVENT_TABLE()

NvRecoveryKindWindow::~NvRecoveryKindWindow()
{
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
    CreateButtons();
    const FaceRect &gauge = FaceLayout::Get("/face/kindwindow/gauge");
    gauge_ = new NvProgressBar(this, wxPoint(gauge.x, gauge.y), wxSize(gauge.width, gauge.height));
    CreateTree();
    layout_ = std::make_unique<SkinLayout>(*background_);
    layout_->Add(tree_, kBottomFollows);
    layout_->Add(check_all_, kTopFollows | kBottomFollows);
    layout_->Add(recover_button_, kFollowsCorner);
    layout_->Add(back_button_, kTopFollows | kBottomFollows);
    layout_->Add(gauge_, kTopFollows | kBottomFollows | kRightFollows);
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
            search_->SetValue(wxString());
        } else if (back_button_->IsEnabled()) {
            wxCommandEvent back(wxEVT_BUTTON, ID_BACK);
            ProcessWindowEvent(back);
        }
    } else if (key == WXK_TAB && grid != nullptr) {
        grid->Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
    } else if (key == WXK_SPACE && grid != nullptr && grid == current_grid_) {
        auto *table = static_cast<NvCheckTable *>(grid->GetTable());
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
    for (int kind = 0; kind < kKindCount; ++kind)
        kind_items_[kind] = tree_->AppendItem(root, wxGetTranslation(kKinds[kind].label), kind, kind);
}

void NvRecoveryKindWindow::OnPaint(wxPaintEvent &)
{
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
}

void NvRecoveryKindWindow::OnExportDone(wxThreadEvent &event)
{
    EndWork();
    if (!event.GetString().empty())
        ShowExportSummary(event.GetString(), event.GetPayload<wxString>());
}

void NvRecoveryKindWindow::ShowReading(int step)
{
    gauge_->SetCaption(step < kKindCount ? wxString::Format(_(L"Reading %s\u2026"),
                                                            wxGetTranslation(kKinds[DomainIB::kScanOrder[step]].label))
                                         : wxString());
}

void NvRecoveryKindWindow::OnKindLoaded(int kind, wxThreadEvent &event)
{
    ShowReading(static_cast<int>(std::find(DomainIB::kScanOrder, DomainIB::kScanOrder + kKindCount, kind) -
                                 DomainIB::kScanOrder) +
                1);
    RecordList *records = reinterpret_cast<RecordList *>(event.GetExtraLong());
    VelCheck(device_)->results[kind] = records;
    // The first category read the catalogue: the list now says what it found.
    if (kind == DomainIB::kScanOrder[0])
        DomainIB::ReadCatalogueState(device_);
    SetCategoryCount(kind, records->size());
    if (kind == 0)
        tree_->SelectItem(kind_items_[0]);
    EndWork();
}

void NvRecoveryKindWindow::SetCategoryCount(int kind, std::size_t count)
{
    tree_->SetItemText(kind_items_[kind],
                       wxString::Format("%s (%d)", wxGetTranslation(kKinds[kind].label), static_cast<int>(count)));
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
    tree_->UnselectAll();
}

void NvRecoveryKindWindow::BeginWork()
{
    ++pending_;
    ++total_;
    gauge_->SetValue((total_ - pending_) * 100 / total_);
}

void NvRecoveryKindWindow::EndWork()
{
    if (pending_ > 0 && --pending_ == 0) {
        back_button_->Enable();
        total_ = 0;
        // A full bar says what is there, not nothing.
        const int read = static_cast<int>(std::count_if(device_->results, device_->results + kKindCount,
                                                        [](const RecordList *records) { return records != nullptr; }));
        gauge_->SetCaption(wxString::Format(wxPLURAL("%d category read", "%d categories read", read), read));
    }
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
    search_->ChangeValue(wxString());
    int kind = 0;
    while (kind < kKindCount && kind_items_[kind] != event.GetItem())
        ++kind;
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

void NvRecoveryKindWindow::FillItemGrid(int kind)
{
    item_grid_->BeginBatch();
    item_table_->ShowKind(kind, records_);
    if (IsConversations(kind))
        item_grid_->SetSize(ConversationsWidth(), grid_height_);
    FitColumns(kind);
    item_grid_->EndBatch();
}

int NvRecoveryKindWindow::ConversationsWidth() const
{
    return std::max(kConversationsWidth, grid_width_ * kConversationsShare / 100);
}

void NvRecoveryKindWindow::FitColumns(int kind)
{
    const std::vector<KindColumn> columns = KindColumns(kind, grid_width_);
    wxArrayString labels;
    for (const KindColumn &column : columns)
        labels.Add(wxGetTranslation(column.label));
    fitted_room_ = item_grid_->GetGridWindow()->GetClientSize().x;
    item_grid_->SetColumns(labels, FittedWidths(columns));
}

std::vector<int> NvRecoveryKindWindow::FittedWidths(const std::vector<KindColumn> &columns) const
{
    // Widths fit the text at the font in use (a date or a name is never cut
    // or set smaller), up to a limit for long texts; the rows at the top
    // decide, as all rows of a column hold the same kind of text.  A column
    // with no text at all keeps the room of its title; the first holds a tick
    // box before its text.  The last column takes what width is left; when
    // the room is short, the widest columns give way first (their texts show
    // whole in a tooltip).
    const int kWidest = 360, kRowsMeasured = 60, kTickRoom = 28;
    wxClientDC dc(item_grid_->GetGridWindow());
    const int rows = std::min(item_grid_->GetNumberRows(), kRowsMeasured);
    std::vector<int> widths, floors;
    int total = 0;
    for (int col = 0; col < static_cast<int>(columns.size()); ++col) {
        dc.SetFont(item_grid_->GetDefaultCellFont());
        int widest = 0;
        for (int row = 0; row < rows; ++row) {
            wxCoord textWidth = 0, textHeight = 0;
            dc.GetMultiLineTextExtent(item_grid_->GetCellValue(row, col), &textWidth, &textHeight);
            widest = std::max(widest, textWidth);
        }
        dc.SetFont(item_grid_->GetLabelFont());
        const int title = dc.GetTextExtent(wxGetTranslation(columns[col].label)).x + 2 * kCellPadding;
        const int box = col == 0 ? kTickRoom : 0;
        const int content = std::min(kWidest, widest + kCellPadding + box);
        const int width =
            widest == 0 && rows > 0 && col > 0 ? title : std::max({columns[col].width, title, content});
        widths.push_back(width);
        // Its title, and its texts up to its declared width.
        floors.push_back(std::min(width, std::max(title + box, std::min(columns[col].width, content))));
        total += width;
    }
    const int room = item_grid_->GetGridWindow()->GetClientSize().x;
    if (total > room)
        total = Squeeze(widths, floors, room);
    if (!widths.empty() && total < room)
        widths.back() += room - total;
    return widths;
}

void NvRecoveryKindWindow::OnItemMotion(wxMouseEvent &event)
{
    // A text wider than its column shows whole in a tooltip.
    event.Skip();
    const wxGridCellCoords cell = item_grid_->XYToCell(item_grid_->CalcUnscrolledPosition(event.GetPosition()));
    const wxString text = cell.GetRow() >= 0 && cell.GetCol() >= 0 ? item_grid_->GetCellValue(cell) : wxString();
    wxWindow *window = item_grid_->GetGridWindow();
    wxClientDC dc(window);
    dc.SetFont(item_grid_->GetDefaultCellFont());
    wxCoord width = 0, height = 0;
    dc.GetMultiLineTextExtent(text, &width, &height);
    if (!text.empty() && (width + kCellPadding > item_grid_->GetColSize(cell.GetCol()) || text.Contains("\n"))) {
        if (window->GetToolTipText() != text)
            window->SetToolTip(text);
    } else {
        window->UnsetToolTip();
    }
}

void NvRecoveryKindWindow::OnItemCellClick(wxGridEvent &event)
{
    event.Skip();
    if (item_table_->ToggleAt(*item_grid_, event))
        item_grid_->RefreshCell(event.GetRow(), event.GetCol());
}

void NvRecoveryKindWindow::OnItemDoubleClick(wxGridEvent &event)
{
    // A picture or a voice memo opens with the desktop's application.
    event.Skip();
    TgGrid *grid = static_cast<TgGrid *>(event.GetEventObject());
    const auto *table = static_cast<NvCheckTable *>(grid->GetTable());
    const int item = table->ItemAt(event.GetRow(), grid == item_grid_ ? 0 : event.GetCol());
    if (records_ == nullptr || item < 0 || item >= static_cast<int>(records_->size()))
        return;
    const VelBase *record = (*records_)[static_cast<std::size_t>(item)];
    if (kind_ == KIND_VOICE_MEMOS)
        OpenFile(static_cast<const VoiceMemos *>(record)->path);
    else if (kind_ == KIND_CAMERA_ROLL || kind_ == KIND_PHOTOS)
        OpenFile(static_cast<const Photo *>(record)->path);
    else if (kind_ == KIND_NOTES)
        ShowNote(*static_cast<const Note *>(record));
}

void NvRecoveryKindWindow::ShowNote(const Note &note)
{
    // The whole note, which its row shows only the first line of.
    wxDialog dialog(this, wxID_ANY, note.title.empty() ? _("Note") : note.title, wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    auto *text = new wxTextCtrl(&dialog, wxID_ANY, note.create_date + "\n\n" + note.body, wxDefaultPosition,
                                wxSize(480, 320), wxTE_MULTILINE | wxTE_READONLY | wxTE_BESTWRAP);
    sizer->Add(text, 1, wxEXPAND | wxALL, 10);
    sizer->Add(dialog.CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxBOTTOM | wxLEFT | wxRIGHT, 10);
    dialog.SetSizerAndFit(sizer);
    dialog.SetEscapeId(wxID_OK);
    dialog.Centre();
    dialog.ShowModal();
}

void NvRecoveryKindWindow::OpenFile(const wxString &path)
{
    // In an encrypted backup the file is decrypted first, into the private folder.
    if (path.empty() || !DomainIB::PrepareFile(device_, path)) {
        wxBell();
        return;
    }
    open_file_(path);
}

void NvRecoveryKindWindow::OnItemSelectCell(wxGridEvent &event)
{
    event.Skip();
    if (event.GetRow() != shown_row_ && IsConversations(kind_) && tree_->GetSelection() == kind_items_[kind_])
        ShowConversation(event.GetRow());
}

void NvRecoveryKindWindow::ShowConversation(int row)
{
    const int item = item_table_->ItemAt(row, 0);
    if (records_ == nullptr || item < 0)
        return;
    shown_row_ = row;
    const Sms *conversation = static_cast<const Sms *>((*records_)[item]);
    // A conversation found by its name or number shows whole; else only its messages that hold the text.
    const wxString needle = search_->GetValue();
    const bool whole =
        SearchCase(conversation->another + "\n" + conversation->phone).find(SearchCase(needle)) != std::string::npos;
    message_view_->ShowConversation(conversation, device_, whole ? wxString() : needle);
}

void NvRecoveryKindWindow::OnSearch(wxCommandEvent &)
{
    if (CurrentTable() == nullptr)
        return;
    current_grid_->BeginBatch();
    CurrentTable()->Filter(search_->GetValue());
    current_grid_->EndBatch();
    current_grid_->ForceRefresh();
    if (IsConversations(kind_)) {
        message_view_->Clear();
        message_view_->Refresh();
        shown_row_ = -1;
        if (item_grid_->GetNumberRows() > 0)
            item_grid_->SelectRow(0);
        ShowConversation(0);
    }
}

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
    Notify(0);
}

void NvRecoveryKindWindow::ReadAgainIfShown()
{
    if (IsShown() && device_ != nullptr && back_button_->IsEnabled())
        Update(nullptr, reinterpret_cast<std::intptr_t>(device_));
}
