#include "window/content/nv_photo_check_cell_render.h"

#include <wx/control.h>
#include <wx/dc.h>
#include <wx/renderer.h>

#include "window/content/nv_check_table.h"
#include "window/content/nv_photo_grid_table.h"

namespace {

const int kBoxX = 2, kBoxBelowPicture = 120;

wxSize CheckBoxSize(wxWindow *window)
{
    return wxRendererNative::Get().GetCheckBoxSize(window);
}

// A wastebasket on a white disc at the thumbnail's corner: in Recently Deleted.
void DrawDeletedMark(wxDC &dc, wxPoint corner)
{
    const int radius = 11;
    dc.SetPen(wxPen(wxColour(180, 40, 40), 1));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawCircle(corner + wxPoint(radius + 2, radius + 2), radius);
    const wxString mark = wxString::FromUTF8("\U0001F5D1");
    const wxSize size = dc.GetTextExtent(mark);
    dc.DrawText(mark, corner.x + radius + 2 - size.x / 2, corner.y + radius + 2 - size.y / 2);
}

} // namespace

void NvPhotoCheckCellRender::Draw(wxGrid &grid, wxGridCellAttr &attr, wxDC &dc, const wxRect &rect, int row,
                                  int col, bool isSelected)
{
    wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
    const NvCheckTable *table = dynamic_cast<NvCheckTable *>(grid.GetTable());
    const int item = table == nullptr ? -1 : table->ItemAt(row, col);
    if (item < 0 || rect.width <= 0 || rect.height <= 0)
        return; // no item there, or a hidden column
    const bool available = table->IsAvailable(item), ticked = table->IsTicked(item);
    const wxRect boxRect = BoxIn(grid, rect);
    const wxSize box = boxRect.GetSize();
    const int boxX = boxRect.x, boxY = boxRect.y;
    if (!centred_) {
        dc.SetPen(ticked ? wxPen(*wxBLUE, 1) : wxPen(wxColour(0xDD, 0xE2, 0xE8), 1));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(rect.x + 1, rect.y + 1, rect.width - 2, rect.height - 2);
    }
    if (available)
        wxRendererNative::Get().DrawCheckBox(grid.GetGridWindow(), dc, boxRect,
                                             ticked ? int(wxCONTROL_CHECKED) : 0);
    const wxBitmap *image = table->Image(item);
    if (image != nullptr && image->IsOk())
        dc.DrawBitmap(*image, rect.x + 6, rect.y + 6, false);
    const auto *photos = dynamic_cast<const NvPhotoGridTable *>(table);
    if (photos != nullptr && photos->InRecentlyDeleted(item))
        DrawDeletedMark(dc, wxPoint(rect.x + 6, rect.y + 6));
    dc.SetClippingRegion(rect);
    dc.SetTextForeground(available && !table->IsRecovered(item) ? attr.GetTextColour() : wxColour(0x99, 0x99, 0x99));
    dc.SetFont(attr.GetFont());
    // A name wider than its room is set smaller, and if still too wide loses
    // its middle, not its end (the type).
    const wxString label = grid.GetCellValue(row, col);
    const int textX = boxX + box.x + 4, room = rect.GetRight() - textX - 2;
    if (dc.GetTextExtent(label).x > room)
        dc.SetFont(attr.GetFont().Smaller());
    dc.DrawText(wxControl::Ellipsize(label, dc, wxELLIPSIZE_MIDDLE, room), textX, boxY);
    dc.DestroyClippingRegion();
}

wxRect NvPhotoCheckCellRender::BoxIn(wxGrid &grid, const wxRect &cell) const
{
    const wxSize box = CheckBoxSize(grid.GetGridWindow());
    // Centred, a 16-pixel box in a cell 24 high lies 4 below the cell's top; under a picture it is
    // 120 below, whatever the height.
    return wxRect(wxPoint(cell.x + kBoxX, centred_ ? cell.y + (cell.height - box.y) / 2 : cell.y + kBoxBelowPicture),
                  box);
}

wxSize NvPhotoCheckCellRender::GetBestSize(wxGrid &grid, wxGridCellAttr &, wxDC &, int, int)
{
    return CheckBoxSize(grid.GetGridWindow());
}
