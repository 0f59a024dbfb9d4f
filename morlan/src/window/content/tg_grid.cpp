#include "window/content/tg_grid.h"

wxIMPLEMENT_CLASS(TgGrid, wxGrid);

wxBEGIN_EVENT_TABLE(TgGrid, wxGrid)
    EVT_GRID_CELL_LEFT_CLICK(TgGrid::OnCellLeftClick)
wxEND_EVENT_TABLE()

bool TgGrid::Create(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size, long style,
                    const wxString &name)
{
    if (!wxGrid::Create(parent, id, pos, size, style, name))
        return false;
    // The cells lie in a child window of the grid, so their mouse events do not pass through the
    // event table above; this as the event sink makes the handler run on the TgGrid.
    GetGridWindow()->Connect(wxEVT_LEFT_DOWN, wxMouseEventHandler(TgGrid::OnGridWindowLeftDown), nullptr,
                             this);
    return true;
}

std::vector<int> TgGrid::GetSelectedRowList() const
{
    std::vector<int> rows;
    for (int row : GetSelectedRows())
        rows.push_back(row);
    wxGridCellCoordsArray tops = GetSelectionBlockTopLeft();
    wxGridCellCoordsArray bottoms = GetSelectionBlockBottomRight();
    // Both corners of a block are inclusive: a block from row 2 to row 4 adds 2, 3 and 4.
    if (!tops.empty() && !bottoms.empty())
        for (std::size_t i = 0; i < tops.size() && i < bottoms.size(); ++i)
            for (int row = tops[i].GetRow(); row <= bottoms[i].GetRow(); ++row)
                rows.push_back(row);
    return rows;
}

void TgGrid::RefreshCell(int row, int col)
{
    wxRect rect = CellToRect(row, col);
    if (rect.width <= 0 || rect.height <= 0)
        return;
    // CellToRect counts from the top left of the whole grid, RefreshRect from that of the visible
    // part.
    CalcScrolledPosition(rect.x, rect.y, &rect.x, &rect.y);
    GetGridWindow()->RefreshRect(rect, true);
}

void TgGrid::SetColumns(const wxArrayString &labels, const std::vector<int> &widths)
{
    // The native header repaints from a changed column's start to its right
    // end; a start past that end is a negative area, which GTK reports on
    // stderr.  Narrowing every column from the left, then setting each from
    // the right, keeps every start at 0.  The view goes to its left edge
    // first: narrowed columns would clamp it there behind the native
    // header's back, which would stay scrolled.
    wxGrid::Scroll(0, GetViewStart().y);
    for (int col = 0; col < GetNumberCols(); ++col)
        SetColSize(col, 0);
    for (int col = GetNumberCols() - 1; col >= 0; --col) {
        const bool shown = col < static_cast<int>(widths.size()) && col < static_cast<int>(labels.size());
        SetColLabelValue(col, shown ? labels[col] : wxString());
        SetColSize(col, shown ? widths[col] : 0);
    }
}

void TgGrid::ShowFromStart()
{
    wxGrid::Scroll(0, 0);
}

void TgGrid::Scroll(int x, int y)
{
    wxGrid::Scroll(x < 0 ? x : GetViewStart().x, y);
}

void TgGrid::OnCellLeftClick(wxGridEvent &event)
{
    const int row = event.GetRow();
    if (!event.ControlDown()) {
        // A plain click goes on to wxGrid's own selection. A Ctrl+click is not skipped, or wxGrid
        // would act on the row as well.
        event.Skip();
        return;
    }
    if (IsInSelection(row, 0)) {
        DeselectRow(row);
        ForceRefresh();
    } else {
        SelectRow(row, true);
    }
}

void TgGrid::OnGridWindowLeftDown(wxMouseEvent &event)
{
    int x, y;
    CalcUnscrolledPosition(event.GetX(), event.GetY(), &x, &y);
    // With false, YToRow answers wxNOT_FOUND past the last row instead of the nearest row.
    if (YToRow(y, false) == wxNOT_FOUND)
        ClearSelection();
    event.Skip();
}
