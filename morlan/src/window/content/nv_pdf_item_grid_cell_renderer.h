/*
** An icon and a text in one cell: the first column of the backup list, where
** a lock marks an encrypted backup.
*/
#ifndef NV_PDF_ITEM_GRID_CELL_RENDERER_H
#define NV_PDF_ITEM_GRID_CELL_RENDERER_H

#include <wx/grid.h>

class NvPdfItemGridCellRenderer : public wxGridCellStringRenderer {
public:
    enum Icon { NoIcon = 0, LockIcon = 1, DeleteIcon = 2 };

    NvPdfItemGridCellRenderer();
    ~NvPdfItemGridCellRenderer() override;

    void SetIcon(int icon) { icon_ = icon; }
    void SetText(const wxString &text) { text_ = text; }
    int GetIcon() const { return icon_; }
    const wxString &GetText() const { return text_; }

    void Draw(wxGrid &grid, wxGridCellAttr &attr, wxDC &dc, const wxRect &rect, int row, int col,
              bool isSelected) override;

private:
    wxBitmap *delete_icon_;
    wxBitmap *lock_icon_;
    int icon_ = NoIcon;
    wxString text_;
};

#endif
