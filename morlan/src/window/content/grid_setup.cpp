#include "window/content/grid_setup.h"

#include "app/face_layout.h"

void SetupItemGrid(TgGrid *grid, wxGridTableBase *table, int labelSize)
{
    grid->SetTable(table, true, wxGrid::wxGridSelectCells);
    grid->SetColLabelSize(24);
    grid->SetRowLabelSize(0);
    grid->SetDefaultRowSize(36);
    grid->SetLabelFont(SkinFont(labelSize));
    // Dates fit their columns in the skin's 9-point type.
    grid->SetDefaultCellFont(SkinFont(9));
    grid->SetSelectionMode(wxGrid::wxGridSelectRows);
    grid->HideCellEditControl();
    grid->EnableEditing(true);
    grid->SetCellHighlightPenWidth(0);
    grid->EnableDragGridSize(false);
    grid->UseNativeColHeader(true);
}

void AppendColumn(TgGrid *grid, const wxString &label, int width)
{
    grid->AppendCols(1);
    const int col = grid->GetNumberCols() - 1;
    grid->ShowCol(col);
    grid->SetColLabelValue(col, label);
    grid->SetColSize(col, width);
    grid->SetColLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
}
