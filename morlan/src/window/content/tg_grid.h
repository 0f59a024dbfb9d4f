/*
** The grid of every list of the program: read-only rows, Ctrl+click toggles
** a row's membership in the selection, a click below the last row clears
** the selection, and nothing but the scroll bar moves it sideways.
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
    // Sets the label and width of every column; columns past the lists are
    // hidden.  The view goes to the left edge.
    void SetColumns(const wxArrayString &labels, const std::vector<int> &widths);

    // Scrolls to the first row and the left edge.
    void ShowFromStart();

    // A click or a key never scrolls a list sideways, so that its names and
    // tick boxes stay in view; the scroll bar and the wheel still do.
    void Scroll(int x, int y) override;

private:
    void OnCellLeftClick(wxGridEvent &event);
    void OnGridWindowLeftDown(wxMouseEvent &event);

    wxDECLARE_CLASS(TgGrid);
    wxDECLARE_EVENT_TABLE();
};

#endif
