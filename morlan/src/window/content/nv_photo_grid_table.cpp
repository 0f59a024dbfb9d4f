#include "window/content/nv_photo_grid_table.h"

#include <wx/translation.h>

#include <algorithm>

#include "domain/domain_ib.h"
#include "window/content/kind_columns.h"
#include "window/content/nv_photo_check_cell_render.h"

NvPhotoGridTable::NvPhotoGridTable() : NvCheckTable(kPerRow, kPerRow, new NvPhotoCheckCellRender(false)) {}

void NvPhotoGridTable::SetPerRow(int perRow)
{
    // Counted before per_row_ changes, as the count depends on it: 11 photos take 3 rows at five a
    // row, 2 at six.
    const int before = GetNumberRows();
    per_row_ = std::max(perRow, 1);
    SetColumnCount(per_row_, per_row_);
    NotifyRows(before);
}

void NvPhotoGridTable::ShowPhotos(const RecordList *photos)
{
    // The same list again only loses its ticks; its thumbnails and queue stay.
    if (photos == Records()) {
        SetAllTicked(false);
        return;
    }
    ShowRecords(photos);
    // Made after ShowRecords, so that ItemCount is the new list's.
    queue_ = std::make_shared<ThumbnailQueue>(ItemCount());
}

void NvPhotoGridTable::OnRecordsChanged()
{
    // Thumbnails of pictures no longer shown are freed; shown again, they are decoded again.
    for (int item = 0; item < ItemCount(); ++item)
        DropThumbnail(item);
}

void NvPhotoGridTable::TakeThumbnails(int first, int last)
{
    DomainIB::TakeThumbnails(*Records(), first, last);
    for (int item : queue_->Delivered(first, last))
        DropThumbnail(item);
}

void NvPhotoGridTable::DropThumbnail(int item)
{
    Photo *photo = static_cast<Photo *>(VelCheck((*Records())[item]));
    delete photo->thumbnail;
    photo->thumbnail = nullptr;
}

wxString NvPhotoGridTable::GetValue(int row, int col)
{
    const int item = ItemAt(row, col);
    if (item < 0)
        return wxString();
    return PhotoAt(item)->file_name;
}

bool NvPhotoGridTable::InRecentlyDeleted(int item) const
{
    return PhotoAt(item)->deleted;
}

wxString NvPhotoGridTable::ToolTip(int item) const
{
    const Photo *photo = PhotoAt(item);
    if (!photo->deleted)
        return photo->file_name;
    return photo->file_name + "\n" +
           (photo->deletedDate.empty() ? _("In Recently Deleted")
                                       : wxString::Format(_("Deleted %s"), photo->deletedDate));
}

int NvPhotoGridTable::ItemAt(int row, int col) const
{
    // At five a row, row 2 and column 1 give position 11 among the pictures shown, which ShownItem
    // turns into an item number.
    return row >= 0 && col >= 0 && col < per_row_ ? ShownItem(row * per_row_ + col) : -1;
}

const wxBitmap *NvPhotoGridTable::Image(int item) const
{
    return PhotoAt(item)->thumbnail;
}

void NvPhotoGridTable::AppendSearchText(int item, std::string &text) const
{
    AppendSearchCase(text, PhotoAt(item)->file_name);
}
