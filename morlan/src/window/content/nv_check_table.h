/*
** The table behind a grid of items with tick boxes.  The grid asks it for
** what it paints, so nothing is kept per cell and a grid of 200,000 rows
** opens at once; what is ticked is kept here, one byte an item.  Subclasses
** say which item a cell shows: a row each in the item grid, five a row in the
** photo grids.
*/
#ifndef NV_CHECK_TABLE_H
#define NV_CHECK_TABLE_H

#include <chrono>
#include <string>
#include <vector>
#include <wx/grid.h>

#include "domain/kind_obj.h"

class NvPhotoCheckCellRender;

class NvCheckTable : public wxGridTableBase {
public:
    // The first checkColumns columns hold tick boxes drawn by renderer (owned).
    NvCheckTable(int columns, int checkColumns, NvPhotoCheckCellRender *renderer);
    ~NvCheckTable() override;

    // Shows records (not owned), nothing ticked, no search, and tells the grid its new row count.
    void ShowRecords(const RecordList *records);

    // Shows only the items whose search text holds needle in any case; all of
    // them for "".  Ticks stay as they were.
    void Filter(const wxString &needle);
    // The items shown, in order.
    int ShownCount() const { return filtered_ ? static_cast<int>(shown_.size()) : ItemCount(); }
    // The item shown at index, or -1.
    int ShownItem(int index) const;
    const RecordList *Records() const { return records_; }
    int ItemCount() const { return records_ == nullptr ? 0 : static_cast<int>(records_->size()); }

    // The item a cell shows, or -1.
    virtual int ItemAt(int row, int col) const = 0;
    // False for an item whose file the backup lacks: grey, no tick box, never ticked.
    virtual bool IsAvailable(int item) const = 0;
    // True for an item carved out of the database: deleted there, shown grey.
    virtual bool IsRecovered(int) const { return false; }
    // The item's picture, or null.
    virtual const wxBitmap *Image(int) const { return nullptr; }

    bool IsTicked(int item) const;
    void Toggle(int item);
    // Toggles the item of the cell a click event names when the click hits
    // its tick box: a click elsewhere (on a name, which shows a
    // conversation) ticks nothing.  True when it did.
    bool ToggleAt(wxGrid &grid, const wxGridEvent &click);
    // Where the tick box of a cell is drawn, in unscrolled coordinates.
    wxRect TickBoxOf(wxGrid &grid, int row, int col) const;
    // Ticks or unticks every item shown.
    void SetAllTicked(bool ticked);
    // The ticked items, ascending.
    std::vector<int> Ticked() const;

    int GetNumberCols() override { return static_cast<int>(labels_.size()); }
    void SetValue(int, int, const wxString &) override {}
    wxString GetColLabelValue(int col) override;
    void SetColLabelValue(int col, const wxString &label) override;
    wxGridCellAttr *GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind) override;

protected:
    // Called before the rows change: a subclass drops what it kept of the old records.
    virtual void OnRecordsChanged() {}
    // Appends what a search finds item by, in lower case (UTF-8; see SearchCase).
    virtual void AppendSearchText(int item, std::string &text) const = 0;
    // Tells the grid that its rows changed from before to what they are now.
    void NotifyRows(int before);
    // Makes the table columns wide, the first checkColumns with tick boxes, and tells the grid.
    void SetColumnCount(int columns, int checkColumns);

private:
    // Gathers the search texts of the items not gathered yet, for about most;
    // true when all are.
    bool GatherSearchTexts(std::chrono::steady_clock::duration most);
    static constexpr std::chrono::milliseconds kGatherSlice{10};

    const RecordList *records_ = nullptr;
    bool filtered_ = false;
    std::vector<int> shown_;              // the items shown when filtered_
    // The items' search texts one after the other, made at the first search:
    // item i's from starts_[i] to starts_[i + 1].
    std::string haystack_;
    std::vector<std::size_t> starts_;
    bool gathering_bound_ = false;
    std::vector<unsigned char> ticked_;
    std::vector<wxString> labels_;
    int check_columns_;
    wxGridCellAttr *check_attr_;
    NvPhotoCheckCellRender *renderer_; // owned by check_attr_
    wxGridCellAttr *grey_attr_;
};

#endif
