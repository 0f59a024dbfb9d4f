/*
** A tick box with a label and an optional picture: the first column of the
** item grid (text mode, box centred) and every cell of the photo grids (box
** below the thumbnail, a blue frame when ticked).  The tick lives here.
*/
#ifndef NV_PHOTO_CHECK_CELL_RENDER_H
#define NV_PHOTO_CHECK_CELL_RENDER_H

#include <wx/grid.h>

class NvPhotoCheckCellRender : public wxGridCellRenderer {
public:
    void SetImage(wxBitmap *bitmap) { image_ = bitmap; } // not owned
    void SetLabel(const wxString &label) { label_ = label; }
    const wxString &GetLabel() const { return label_; }
    void SetCentred() { centred_ = true; }
    void Toggle() { SetTicked(ticked_ == 0); }
    void SetTicked(bool ticked) { ticked_ = ticked && available_ ? 1 : 0; }
    // An item the backup lacks: no tick box, a grey label, never ticked.
    void SetUnavailable() { available_ = false; ticked_ = 0; }
    bool IsAvailable() const { return available_; }
    bool IsTicked() const { return ticked_ != 0; }

    void Draw(wxGrid &grid, wxGridCellAttr &attr, wxDC &dc, const wxRect &rect, int row, int col,
              bool isSelected) override;
    wxSize GetBestSize(wxGrid &grid, wxGridCellAttr &attr, wxDC &dc, int row, int col) override;
    wxGridCellRenderer *Clone() const override { return new NvPhotoCheckCellRender; }

private:
    wxBitmap *image_ = nullptr;
    wxString label_;
    int box_x_ = 2;
    int box_y_ = 120;
    bool centred_ = false;
    int ticked_ = 0;
    bool available_ = true;
};

#endif
