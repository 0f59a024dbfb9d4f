/*
** A photo grid's table: five or more pictures a row, each cell a thumbnail (once
** decoded) over its tick box and name.  It keeps the queue that says which
** thumbnails to decode next.
*/
#ifndef NV_PHOTO_GRID_TABLE_H
#define NV_PHOTO_GRID_TABLE_H

#include <memory>

#include "domain/thumbnail_queue.h"
#include "window/content/nv_check_table.h"

class NvPhotoGridTable : public NvCheckTable {
public:
    // Pictures a row at the skin's size, and the width of a picture's column.
    static constexpr int kPerRow = 5;
    static constexpr int kCellWidth = 112;

    NvPhotoGridTable();

    // Shows photos with no thumbnail decoded yet, unless they are the records shown already.
    void ShowPhotos(const RecordList *photos);
    const std::shared_ptr<ThumbnailQueue> &Queue() const { return queue_; }
    // Makes bitmaps of the run's thumbnails, and frees those far from view.
    void TakeThumbnails(int first, int last);

    int PerRow() const { return per_row_; }
    // Lays the pictures out perRow a row, and tells the grid.
    void SetPerRow(int perRow);

    int GetNumberRows() override { return (ShownCount() + per_row_ - 1) / per_row_; }
    wxString GetValue(int row, int col) override;
    // True for a picture in Recently Deleted, which its thumbnail marks.
    bool InRecentlyDeleted(int item) const;
    // What the pointer over item shows: its name, and when it was deleted.
    wxString ToolTip(int item) const;
    int ItemAt(int row, int col) const override;
    // The reader lists only pictures whose file the backup holds.
    bool IsAvailable(int) const override { return true; }
    const wxBitmap *Image(int item) const override;

    // Whether a thumbnail task works for this table (GUI thread only).
    bool loading = false;

protected:
    void OnRecordsChanged() override;
    void AppendSearchText(int item, std::string &text) const override;

private:
    const Photo *PhotoAt(int item) const { return static_cast<const Photo *>(VelCheck((*Records())[item])); }
    void DropThumbnail(int item);

    std::shared_ptr<ThumbnailQueue> queue_;
    int per_row_ = kPerRow;
};

#endif
