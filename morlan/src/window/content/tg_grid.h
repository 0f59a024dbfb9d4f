/*
** The grid of every list of the program: read-only rows, Ctrl+click toggles
** a row's membership in the selection, and a click below the last row clears
** the selection.
*/
#ifndef TG_GRID_H
#define TG_GRID_H

#include <vector>
#include <wx/grid.h>

class TgGrid : public wxGrid {
public:
    TgGrid() = default;

    bool Create(wxWindow *parent, wxWindowID id, const wxPoint &pos = wxDefaultPosition,
                const wxSize &size = wxDefaultSize, long style = wxWANTS_CHARS,
                const wxString &name = wxGridNameStr);

    // The selected whole rows, then the rows of every selection block; a row
    // may occur twice and the order is not sorted.
    std::vector<int> GetSelectedRowList() const;

    void RefreshCell(int row, int col);
    // Sets the label and width of every column; columns past the lists are hidden.
    void SetColumns(const wxArrayString &labels, const std::vector<int> &widths);

private:
    void OnCellLeftClick(wxGridEvent &event);
    void OnGridWindowLeftDown(wxMouseEvent &event);

    wxDECLARE_CLASS(TgGrid);
    wxDECLARE_EVENT_TABLE();
};

#endif
