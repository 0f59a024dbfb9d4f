/*
** The category page's item grid: its columns fitted to the room, the
** conversation shown beside the list of conversations, a note or a file
** opened from its row, the search box's filter.
*/
#include "window/content/nv_recovery_kind_window.h"

#include <algorithm>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "domain/domain_ib.h"
#include "window/content/grid_setup.h"
#include "window/content/kind_columns.h"
#include "window/content/nv_item_grid_table.h"
#include "window/content/nv_kind_message_window.h"
#include "window/content/nv_timeline_window.h"
#include "window/content/nv_tree_ctrl.h"
#include "window/content/tg_grid.h"

namespace {

// Room beside a cell's text: a text plus this fits its column.
const int kCellPadding = 12;
// The conversation list's share of a window wider than its least width.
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

} // namespace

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
    wxString text = cell.GetRow() >= 0 && cell.GetCol() >= 0 ? item_grid_->GetCellValue(cell) : wxString();
    // A transcript shows whole, which its cell shows the first line of.
    if (kind_ == KIND_VOICEMAIL && cell.GetCol() == kVoicemailTranscriptColumn && records_ != nullptr) {
        const int item = item_table_->ItemAt(cell.GetRow(), 0);
        if (item >= 0)
            text = static_cast<const Voicemail *>((*records_)[static_cast<std::size_t>(item)])->transcript;
    }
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
    else if (kind_ == KIND_VOICEMAIL && event.GetCol() == kVoicemailPlayColumn)
        TogglePlay(item_table_->ItemAt(event.GetRow(), 0));
}

void NvRecoveryKindWindow::OnItemDoubleClick(wxGridEvent &event)
{
    // A picture, a voice memo or a voicemail opens with the desktop's
    // application, a note whole, a contact as their person's page.
    event.Skip();
    TgGrid *grid = static_cast<TgGrid *>(event.GetEventObject());
    const auto *table = static_cast<NvCheckTable *>(grid->GetTable());
    const int item = table->ItemAt(event.GetRow(), grid == item_grid_ ? 0 : event.GetCol());
    if (records_ == nullptr || item < 0 || item >= static_cast<int>(records_->size()))
        return;
    const VelBase *record = (*records_)[static_cast<std::size_t>(item)];
    if (kind_ == KIND_VOICE_MEMOS)
        OpenFile(static_cast<const VoiceMemos *>(record)->path);
    else if (kind_ == KIND_VOICEMAIL)
        OpenFile(static_cast<const Voicemail *>(record)->recording.path);
    else if (kind_ == KIND_CAMERA_ROLL || kind_ == KIND_PHOTOS)
        OpenFile(static_cast<const Photo *>(record)->path);
    else if (kind_ == KIND_NOTES)
        ShowNote(*static_cast<const Note *>(record));
    else if (kind_ == KIND_CONTACTS)
        ShowPersonPage(*static_cast<const Contact *>(record));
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
    // Another text than the one searched everywhere ends that search.
    if (!everywhere_.empty() && search_->GetValue() != everywhere_) {
        everywhere_.clear();
        RefreshCategoryCounts();
    }
    if (timeline_->IsShown()) {
        timeline_->Filter(search_->GetValue());
        return;
    }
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
