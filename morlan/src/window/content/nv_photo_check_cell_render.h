/*
** A tick box with a label and an optional picture: the first column of the
** item grid (text mode, box centred) and every cell of the photo grids (box
** below the thumbnail, a blue frame when ticked).  What it draws comes from
** the grid's NvCheckTable; one renderer serves every cell.
*/
#ifndef NV_PHOTO_CHECK_CELL_RENDER_H
#define NV_PHOTO_CHECK_CELL_RENDER_H

#include <wx/grid.h>

class NvPhotoCheckCellRender : public wxGridCellRenderer {
public:
    explicit NvPhotoCheckCellRender(bool centred) : centred_(centred) {}

    void Draw(wxGrid &grid, wxGridCellAttr &attr, wxDC &dc, const wxRect &rect, int row, int col,
              bool isSelected) override;
    wxSize GetBestSize(wxGrid &grid, wxGridCellAttr &attr, wxDC &dc, int row, int col) override;
    wxGridCellRenderer *Clone() const override { return new NvPhotoCheckCellRender(centred_); }

    // Where the tick box of cell is drawn; a click ticks only there.
    wxRect BoxIn(wxGrid &grid, const wxRect &cell) const;

private:
    bool centred_;
};

#endif
