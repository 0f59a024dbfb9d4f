/*
 * Paints the cell as the string renderer does, then lays an icon and a text over it. Both are what
 * SetIcon and SetText last stored, so they must be set before the grid draws the cell. The bitmaps
 * are loaded once and belong to the renderer.
 */
#include "window/content/nv_pdf_item_grid_cell_renderer.h"

#include <wx/dc.h>

#include "app/image_util.h"

NvPdfItemGridCellRenderer::NvPdfItemGridCellRenderer()
    : delete_icon_(ImageUtil::LoadBitmap("image/base/delete.png", wxBITMAP_TYPE_PNG)),
      lock_icon_(ImageUtil::LoadBitmap("image/base/lock.png", wxBITMAP_TYPE_PNG))
{
}

NvPdfItemGridCellRenderer::~NvPdfItemGridCellRenderer()
{
    delete delete_icon_;
    delete lock_icon_;
}

void NvPdfItemGridCellRenderer::Draw(wxGrid &grid, wxGridCellAttr &attr, wxDC &dc, const wxRect &rect,
                                     int row, int col, bool isSelected)
{
    wxGridCellStringRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
    if (rect.width <= 0 || rect.height <= 0)
        return; // a hidden column
    const int lockWidth = lock_icon_ != nullptr ? lock_icon_->GetWidth() : 0;
    const int top = (rect.height - (lock_icon_ != nullptr ? lock_icon_->GetHeight() : 0)) / 2;
    wxBitmap *icon = icon_ == LockIcon ? lock_icon_ : icon_ == DeleteIcon ? delete_icon_ : nullptr;
    if (icon != nullptr)
        dc.DrawBitmap(*icon, rect.x + 4, rect.y + top, true);
    if (text_.empty())
        return;
    wxSize extent = dc.GetTextExtent(text_);
    dc.SetClippingRegion(rect);
    // The lock's width is left free even without an icon, so texts line up: with a 16-pixel lock
    // they start at x + 24.
    dc.DrawText(text_, rect.x + lockWidth + 8, rect.y + (rect.height - extent.y) / 2);
    dc.DestroyClippingRegion();
}
