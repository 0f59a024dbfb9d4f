#include "window/content/grid_setup.h"

#include <wx/control.h>

#include "app/face_layout.h"

namespace {

// A cell shows the first line of its text, cut with an ellipsis where it is
// wider than the cell or has more lines: rows keep their height and never
// overlap; the whole text is in the tooltip.
class FirstLineRenderer : public wxGridCellStringRenderer {
public:
    void Draw(wxGrid &grid, wxGridCellAttr &attr, wxDC &dc, const wxRect &rect, int row, int col,
              bool isSelected) override
    {
        wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
        const wxString value = grid.GetCellValue(row, col);
        wxString line = value.BeforeFirst('\n');
        if (line.length() < value.length())
            line.Trim() += wxString::FromUTF8("\xE2\x80\xA6");
        SetTextColoursAndFont(grid, attr, dc, isSelected);
        wxRect inner = rect;
        inner.Deflate(2, 0);
        int horizontal = wxALIGN_LEFT, vertical = wxALIGN_CENTRE;
        attr.GetAlignment(&horizontal, &vertical);
        grid.DrawTextRectangle(dc, wxControl::Ellipsize(line, dc, wxELLIPSIZE_END, inner.width), inner, horizontal,
                               vertical);
    }
    wxGridCellRenderer *Clone() const override { return new FirstLineRenderer; }
};

} // namespace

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
    grid->SetDefaultRenderer(new FirstLineRenderer);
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
