/*
** The picture categories of the category page: grids of thumbnails, five
** photos a row, filled in runs as the thumbnail task reports them.
*/
#include <memory>
#include <wx/tokenzr.h>

#include "app/face_layout.h"
#include "domain/domain_ib.h"
#include "window/content/grid_setup.h"
#include "window/content/kind_columns.h"
#include "window/content/nv_kind_message_window.h"
#include "window/content/nv_photo_check_cell_render.h"
#include "window/content/nv_recovery_kind_window.h"
#include "window/content/tg_grid.h"
#include "window/control/nv_bitmap_button.h"

namespace {

const int kPerRow = 5;

NvPhotoCheckCellRender *PhotoCell(TgGrid *grid, int index)
{
    return static_cast<NvPhotoCheckCellRender *>(grid->CellRenderer(index / kPerRow, index % kPerRow));
}

// The number of photos that have a cell so far.
int CellCount(const TgGrid *grid, int photos)
{
    return std::min(photos, grid->GetNumberRows() * kPerRow);
}

} // namespace

TgGrid *NvRecoveryKindWindow::NewPhotoGrid()
{
    TgGrid *grid = new TgGrid;
    grid->Create(this, wxID_ANY, wxPoint(grid_x_, grid_y_), wxSize(grid_width_, grid_height_));
    grid->CreateGrid(0, 0, wxGrid::wxGridSelectCells);
    grid->EnableGridLines(true);
    grid->SetRowLabelSize(32);
    grid->SetDefaultRowSize(140);
    grid->SetLabelFont(SkinFont(9));
    grid->SetSelectionMode(wxGrid::wxGridSelectCells);
    grid->HideCellEditControl();
    grid->EnableEditing(false); // no cell is ever edited
    grid->SetCellHighlightPenWidth(0);
    grid->EnableDragGridSize(false);
    grid->UseNativeColHeader(true);
    for (int col = 0; col < kPerRow; ++col)
        AppendColumn(grid, ".", 112);
    grid->SetColLabelSize(0);
    grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &NvRecoveryKindWindow::OnPhotoCellClick, this);
    grid->Hide();
    return grid;
}

void NvRecoveryKindWindow::ShowPhotoCategory(int kind)
{
    kind_ = kind;
    current_grid_ = PhotoGrid(kind);
    records_ = device_->results[kind];
    const int cells = CellCount(current_grid_, static_cast<int>(records_->size()));
    for (int index = 0; index < cells; ++index)
        PhotoCell(current_grid_, index)->SetTicked(false);
    current_grid_->ForceRefresh();
    ShowGrids(false, kind == KIND_CAMERA_ROLL, kind == KIND_PHOTOS);
    message_view_->Hide();
    bool &loaded = kind == KIND_CAMERA_ROLL ? camera_roll_loaded_ : photos_loaded_;
    if (loaded)
        return;
    loaded = true;
    FillPhotoGrid(reinterpret_cast<std::vector<Photo *> *>(records_));
}

void NvRecoveryKindWindow::FillPhotoGrid(std::vector<Photo *> *photos)
{
    if (!photos->empty() && photos->front()->thumbnail != nullptr) {
        TaskRecord *run = new TaskRecord;
        run->grid = current_grid_;
        run->photos = photos;
        wxThreadEvent event(wxEVT_THREAD, wxID_ANY);
        event.SetString(wxString::Format("%d:%d", 0, static_cast<int>(photos->size()) - 1));
        event.SetExtraLong(reinterpret_cast<long>(run));
        OnThumbnailsReady(event);
        return;
    }
    BeginWork();
    back_button_->Disable();
    TaskRecord *record = new TaskRecord;
    record->device = device_;
    record->target = GetEventHandler();
    record->grid = current_grid_;
    record->photos = photos;
    StartTaskThread(new TaskThread(record, DomainIB::LoadThumbnails, nullptr, nullptr));
}

void NvRecoveryKindWindow::OnThumbnailsReady(wxThreadEvent &event)
{
    std::unique_ptr<TaskRecord> run(reinterpret_cast<TaskRecord *>(event.GetExtraLong()));
    wxArrayString parts = wxSplit(event.GetString(), ':', '\\');
    long first = 0, last = -1;
    if (parts.size() > 0 && !parts[0].ToLong(&first))
        first = 0;
    if (parts.size() > 1 && !parts[1].ToLong(&last))
        last = 0;
    std::vector<Photo *> &photos = *run->photos;
    last = std::min(last, static_cast<long>(photos.size()) - 1);
    if (first < 0 || last < first)
        return;
    DomainIB::TakeThumbnails(photos, static_cast<int>(first), static_cast<int>(last));
    TgGrid *grid = static_cast<TgGrid *>(run->grid);
    // The chunk's rows at once, in one batch; cells are read-only by the grid.
    grid->BeginBatch();
    int row = grid->GetNumberRows();
    grid->AppendRows(static_cast<int>((last - first) / kPerRow + 1), false);
    for (long i = first; i <= last; i += kPerRow, ++row) {
        for (int col = 0; col < kPerRow && i + col <= last; ++col) {
            Photo *photo = VelCheck(photos[i + col]);
            NvPhotoCheckCellRender *renderer = new NvPhotoCheckCellRender;
            renderer->SetImage(photo->thumbnail);
            renderer->SetLabel(photo->file_name);
            grid->SetCellRenderer(row, col, renderer);
        }
    }
    grid->EndBatch();
}

void NvRecoveryKindWindow::OnPhotoCellClick(wxGridEvent &event)
{
    event.Skip();
    TgGrid *grid = static_cast<TgGrid *>(event.GetEventObject());
    const int index = event.GetRow() * kPerRow + event.GetCol();
    if (grid != current_grid_ || records_ == nullptr || index >= static_cast<int>(records_->size()) ||
        event.GetRow() >= grid->GetNumberRows())
        return;
    PhotoCell(grid, index)->Toggle();
    grid->RefreshCell(event.GetRow(), event.GetCol());
}

std::vector<int> NvRecoveryKindWindow::TickedPhotos() const
{
    std::vector<int> indices;
    const int cells = CellCount(current_grid_, static_cast<int>(records_->size()));
    for (int index = 0; index < cells; ++index)
        if (PhotoCell(current_grid_, index)->IsTicked())
            indices.push_back(index);
    return indices;
}
