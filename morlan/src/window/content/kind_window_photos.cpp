/*
** The picture categories of the category page: grids of thumbnails, five
** photos a row.  Every row is there at once; thumbnails are decoded by a
** task for the pictures in view first, and again whenever scrolling brings
** pictures without one into view.
*/
#include <memory>
#include <wx/tokenzr.h>

#include "app/face_layout.h"
#include "domain/domain_ib.h"
#include "window/content/grid_setup.h"
#include "window/content/nv_kind_message_window.h"
#include "window/content/nv_photo_grid_table.h"
#include "window/content/nv_recovery_kind_window.h"
#include "window/content/tg_grid.h"
#include "window/control/nv_bitmap_button.h"

namespace {

NvPhotoGridTable *PhotoTable(wxGrid *grid)
{
    return static_cast<NvPhotoGridTable *>(grid->GetTable());
}

// The first picture of the top row in view.
int FirstInView(wxGrid *grid)
{
    int x = 0, y = 0;
    grid->CalcUnscrolledPosition(0, 0, &x, &y);
    return std::max(PhotoTable(grid)->ShownItem(std::max(grid->YToRow(y, true), 0) * PhotoTable(grid)->PerRow()), 0);
}

} // namespace

void NvRecoveryKindWindow::SetPicturesPerRow(TgGrid *grid, int perRow)
{
    if (PhotoTable(grid)->PerRow() == perRow && grid->GetNumberCols() == perRow &&
        grid->GetColSize(0) == NvPhotoGridTable::kCellWidth)
        return;
    const int first = FirstInView(grid);
    PhotoTable(grid)->SetPerRow(perRow);
    grid->SetColumns(wxArrayString(perRow, "."), std::vector<int>(perRow, NvPhotoGridTable::kCellWidth));
    // The picture at the top stays in view.
    grid->MakeCellVisible(first / perRow, 0);
}

TgGrid *NvRecoveryKindWindow::NewPhotoGrid()
{
    TgGrid *grid = new TgGrid;
    grid->Create(this, wxID_ANY, wxPoint(grid_x_, grid_y_), wxSize(grid_width_, grid_height_));
    grid->SetTable(new NvPhotoGridTable, true, wxGrid::wxGridSelectCells);
    // A picture has a frame of its own: no row numbers, no empty cells drawn after the last.
    grid->EnableGridLines(false);
    grid->SetRowLabelSize(0);
    grid->SetDefaultRowSize(140);
    grid->SetLabelFont(SkinFont(9));
    grid->HideCellEditControl();
    grid->EnableEditing(false); // no cell is ever edited
    grid->SetCellHighlightPenWidth(0);
    grid->EnableDragGridSize(false);
    grid->UseNativeColHeader(true);
    SetPicturesPerRow(grid, NvPhotoGridTable::kPerRow);
    grid->SetColLabelSize(0);
    grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &NvRecoveryKindWindow::OnPhotoCellClick, this);
    grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &NvRecoveryKindWindow::OnItemDoubleClick, this);
    grid->GetGridWindow()->Bind(wxEVT_MOTION, [grid](wxMouseEvent &event) {
        // The whole name, and for a deleted picture when it was deleted.
        event.Skip();
        const wxGridCellCoords cell = grid->XYToCell(grid->CalcUnscrolledPosition(event.GetPosition()));
        const int item = PhotoTable(grid)->ItemAt(cell.GetRow(), cell.GetCol());
        const wxString tip = item < 0 ? wxString() : PhotoTable(grid)->ToolTip(item);
        if (tip.empty())
            grid->GetGridWindow()->UnsetToolTip();
        else if (grid->GetGridWindow()->GetToolTipText() != tip)
            grid->GetGridWindow()->SetToolTip(tip);
    });
    grid->GetGridWindow()->Bind(wxEVT_PAINT, [this, grid](wxPaintEvent &event) {
        // What is painted is what is in view: its thumbnails come first.
        event.Skip();
        CallAfter([this, grid] { LoadThumbnailsInView(grid); });
    });
    grid->Hide();
    return grid;
}

void NvRecoveryKindWindow::ShowPhotoCategory(int kind)
{
    kind_ = kind;
    current_grid_ = PhotoGrid(kind);
    records_ = device_->results[kind];
    current_grid_->BeginBatch();
    PhotoTable(current_grid_)->ShowPhotos(records_);
    current_grid_->EndBatch();
    current_grid_->ForceRefresh();
    ShowGrids(false, kind == KIND_CAMERA_ROLL, kind == KIND_PHOTOS);
    current_grid_->ShowFromStart();
    message_view_->Hide();
    LoadThumbnailsInView(current_grid_);
}

void NvRecoveryKindWindow::LoadThumbnailsInView(TgGrid *grid)
{
    NvPhotoGridTable *table = PhotoTable(grid);
    if (!grid->IsShown() || table->Records() == nullptr)
        return;
    // A task that runs takes its next run from the new focus.
    if (!table->Queue()->Focus(FirstInView(grid)) || table->loading)
        return;
    table->loading = true;
    BeginWork();
    back_button_->Disable();
    TaskRecord *record = new TaskRecord;
    record->device = device_;
    record->target = GetEventHandler();
    record->grid = grid;
    record->kind = grid == camera_roll_grid_ ? KIND_CAMERA_ROLL : KIND_PHOTOS;
    record->records = const_cast<RecordList *>(table->Records());
    record->thumbnails = table->Queue();
    StartTaskThread(new TaskThread(record, DomainIB::LoadThumbnails, nullptr, nullptr));
}

void NvRecoveryKindWindow::OnThumbnailsReady(wxThreadEvent &event)
{
    std::unique_ptr<TaskRecord> run(reinterpret_cast<TaskRecord *>(event.GetExtraLong()));
    NvPhotoGridTable *table = PhotoTable(run->grid);
    long first = 0, last = -1;
    wxArrayString parts = wxSplit(event.GetString(), ':', '\\');
    if (run->records != table->Records() || parts.size() != 2 || !parts[0].ToLong(&first) ||
        !parts[1].ToLong(&last))
        return;
    table->TakeThumbnails(static_cast<int>(first), static_cast<int>(last));
    if (run->grid == current_grid_)
        run->grid->GetGridWindow()->Refresh();
}

void NvRecoveryKindWindow::OnThumbnailsDone(wxThreadEvent &event)
{
    TgGrid *grid = PhotoGrid(event.GetInt());
    PhotoTable(grid)->loading = false;
    EndWork();
    // Scrolling while the task ran may have brought pictures without a thumbnail into view.
    LoadThumbnailsInView(grid);
}

void NvRecoveryKindWindow::OnPhotoCellClick(wxGridEvent &event)
{
    event.Skip();
    TgGrid *grid = static_cast<TgGrid *>(event.GetEventObject());
    if (grid != current_grid_)
        return;
    if (PhotoTable(grid)->ToggleAt(*grid, event))
        grid->RefreshCell(event.GetRow(), event.GetCol());
}
