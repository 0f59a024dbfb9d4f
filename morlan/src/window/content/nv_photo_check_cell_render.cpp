#include "window/content/nv_photo_check_cell_render.h"

#include <wx/control.h>
#include <wx/dc.h>
#include <wx/renderer.h>

namespace {

wxSize CheckBoxSize(wxWindow *window)
{
    return wxRendererNative::Get().GetCheckBoxSize(window);
}

} // namespace

void NvPhotoCheckCellRender::Draw(wxGrid &grid, wxGridCellAttr &attr, wxDC &dc, const wxRect &rect, int row,
                                  int col, bool isSelected)
{
    wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
    if (rect.width <= 0 || rect.height <= 0)
        return; // a hidden column
    const wxSize box = CheckBoxSize(grid.GetGridWindow());
    const int boxX = rect.x + box_x_;
    const int boxY = centred_ ? rect.y + (rect.height - box.y) / 2 : rect.y + box_y_;
    if (ticked_) {
        ticked_ = wxCONTROL_CHECKED;
        if (!centred_) {
            dc.SetPen(wxPen(*wxBLUE, 1));
            dc.DrawRectangle(rect.x + 1, rect.y + 1, rect.width - 2, rect.height - 2);
        }
    }
    if (available_)
        wxRendererNative::Get().DrawCheckBox(grid.GetGridWindow(), dc, wxRect(wxPoint(boxX, boxY), box),
                                             ticked_ ? int(wxCONTROL_CHECKED) : 0);
    if (image_ != nullptr && image_->IsOk())
        dc.DrawBitmap(*image_, rect.x + 6, rect.y + 6, false);
    dc.SetClippingRegion(rect);
    dc.SetTextForeground(available_ ? attr.GetTextColour() : wxColour(0x99, 0x99, 0x99));
    dc.SetFont(attr.GetFont());
    // A name wider than its room is set smaller, and if still too wide loses
    // its middle, not its end (the type).
    const int textX = boxX + box.x + 4, room = rect.GetRight() - textX - 2;
    if (dc.GetTextExtent(label_).x > room)
        dc.SetFont(attr.GetFont().Smaller());
    dc.DrawText(wxControl::Ellipsize(label_, dc, wxELLIPSIZE_MIDDLE, room), textX, boxY);
    dc.DestroyClippingRegion();
}

wxSize NvPhotoCheckCellRender::GetBestSize(wxGrid &grid, wxGridCellAttr &, wxDC &, int, int)
{
    return CheckBoxSize(grid.GetGridWindow());
}
