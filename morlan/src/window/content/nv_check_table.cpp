/*
 * Holds the ticks, the search and the column labels behind a grid, and tells the grid when rows or
 * columns change. Two numberings meet here: an item is an index into the records, while a shown
 * index counts only what the search lets through, and ShownItem leads from the second to the
 * first. Ticks are stored by item, so they survive a search. ShowRecords resets everything for new
 * records, after which search texts are gathered in idle time into one long string that Filter
 * scans.
 */
#include "window/content/nv_check_table.h"

#include <wx/grid.h>

#include "window/content/kind_columns.h"
#include "window/content/nv_photo_check_cell_render.h"

// SetRenderer hands the renderer's reference to check_attr_, so the plain pointer kept beside it
// is valid only as long as that attribute lives.
NvCheckTable::NvCheckTable(int columns, int checkColumns, NvPhotoCheckCellRender *renderer)
    : labels_(static_cast<std::size_t>(columns)), check_columns_(checkColumns), check_attr_(new wxGridCellAttr),
      renderer_(renderer), grey_attr_(new wxGridCellAttr)
{
    check_attr_->SetRenderer(renderer);
    grey_attr_->SetTextColour(wxColour(0x99, 0x99, 0x99));
}

// The attributes are reference counted and GetAttr gives references to the grid, so this drops the
// table's own share instead of deleting them.
NvCheckTable::~NvCheckTable()
{
    check_attr_->DecRef();
    grey_attr_->DecRef();
}

void NvCheckTable::ShowRecords(const RecordList *records)
{
    // Counted while the old records and search are still in place, because the grid must be told
    // to remove exactly the rows it has now.
    const int before = GetNumberRows();
    OnRecordsChanged();
    records_ = records;
    ticked_.assign(static_cast<std::size_t>(ItemCount()), 0);
    filtered_ = false;
    shown_.clear();
    haystack_.clear();
    starts_.clear();
    NotifyRows(before);
    // The search texts are gathered while the program waits for the user,
    // so that the first keystroke of a search finds them made.
    if (!gathering_bound_ && GetView() != nullptr) {
        // Bound once per table, as the handler works on whatever records are current. It captures
        // this, so the table has to outlive the grid's idle events. RequestMore keeps them coming
        // until all texts are gathered.
        GetView()->Bind(wxEVT_IDLE, [this](wxIdleEvent &event) {
            event.Skip();
            if (!GatherSearchTexts(kGatherSlice))
                event.RequestMore();
        });
        gathering_bound_ = true;
    }
}

void NvCheckTable::Filter(const wxString &needle)
{
    const int before = GetNumberRows();
    filtered_ = !needle.empty();
    shown_.clear();
    if (filtered_) {
        // An hour stands for "until done": the scan below needs every text and the closing entry
        // of starts_.
        GatherSearchTexts(std::chrono::hours(1));
        const std::string lower = SearchCase(needle);
        // One pass over all texts; a find that spans two items is none.
        std::size_t item = 0;
        // With the texts "anna" and "bob", starts_ is 0, 4, 7. A search for "ab" hits at 3, but
        // its end at 5 passes 4, so it is dropped and the scan goes on one byte later. A search
        // for "ann" hits at 0 and jumps to 4, so an item with several hits is listed once.
        for (std::size_t at = haystack_.find(lower); at != std::string::npos;) {
            while (starts_[item + 1] <= at)
                ++item;
            const std::size_t next = starts_[item + 1];
            if (at + lower.size() <= next)
                shown_.push_back(static_cast<int>(item));
            at = haystack_.find(lower, at + lower.size() <= next ? next : at + 1);
        }
    }
    NotifyRows(before);
}

// The size of starts_ is the progress: a later call goes on at the first item without a start.
// When all are gathered it holds one entry more than there are items.
bool NvCheckTable::GatherSearchTexts(std::chrono::steady_clock::duration most)
{
    const auto count = static_cast<std::size_t>(ItemCount());
    if (starts_.empty())
        starts_.reserve(count + 1);
    const auto until = std::chrono::steady_clock::now() + most;
    for (std::size_t item = starts_.size(); item < count; ++item) {
        // The clock is read only every 256 items. A stop therefore falls on a multiple of 256, and
        // the next call begins there with a fresh limit.
        if (item % 256 == 0 && std::chrono::steady_clock::now() > until)
            return false;
        starts_.push_back(haystack_.size());
        AppendSearchText(static_cast<int>(item), haystack_);
        // If the first 256 items took 25,600 bytes, that is 100 each; for 200,000 items this
        // reserves 25,000,000 bytes, a quarter more than the estimate, to spare repeated copying
        // while the string grows.
        if (item == 255)
            haystack_.reserve(haystack_.size() / 256 * count * 5 / 4); // about as long as the first ones
    }
    // The closing entry gives the last item an end. It is added once, since the size is count + 1
    // afterwards.
    if (starts_.size() == count)
        starts_.push_back(haystack_.size());
    return true;
}

int NvCheckTable::ShownItem(int index) const
{
    if (index < 0 || index >= ShownCount())
        return -1;
    return filtered_ ? shown_[index] : index;
}

// All old rows are removed and all new ones appended, since a search can change any of them. The
// before count must match what the grid holds, or grid and table disagree on the number of rows.
void NvCheckTable::NotifyRows(int before)
{
    wxGrid *grid = GetView();
    if (grid == nullptr)
        return;
    if (before > 0) {
        wxGridTableMessage removed(this, wxGRIDTABLE_NOTIFY_ROWS_DELETED, 0, before);
        grid->ProcessTableMessage(removed);
    }
    if (GetNumberRows() > 0) {
        wxGridTableMessage added(this, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, GetNumberRows());
        grid->ProcessTableMessage(added);
    }
}

void NvCheckTable::SetColumnCount(int columns, int checkColumns)
{
    const int before = GetNumberCols();
    labels_.resize(static_cast<std::size_t>(columns));
    check_columns_ = checkColumns;
    wxGrid *grid = GetView();
    if (grid == nullptr || columns == before)
        return;
    if (columns > before) {
        wxGridTableMessage added(this, wxGRIDTABLE_NOTIFY_COLS_APPENDED, columns - before);
        grid->ProcessTableMessage(added);
    } else {
        // Going from 9 columns to 6 removes 3 starting at position 6; the labels of the first 6
        // stay.
        wxGridTableMessage removed(this, wxGRIDTABLE_NOTIFY_COLS_DELETED, columns, before - columns);
        grid->ProcessTableMessage(removed);
    }
}

bool NvCheckTable::IsTicked(int item) const
{
    return item >= 0 && item < static_cast<int>(ticked_.size()) && ticked_[item] != 0;
}

bool NvCheckTable::ToggleAt(wxGrid &grid, const wxGridEvent &click)
{
    const int row = click.GetRow(), col = click.GetCol();
    const int item = col < check_columns_ ? ItemAt(row, col) : -1;
    // The event is placed in the grid's own window, labels included.
    const wxPoint point = grid.CalcUnscrolledPosition(click.GetPosition() -
                                                      wxPoint(grid.GetRowLabelSize(), grid.GetColLabelSize()));
    // The box is widened by 3 pixels on each side, so a near miss still counts.
    if (item < 0 || !TickBoxOf(grid, row, col).Inflate(3).Contains(point))
        return false;
    Toggle(item);
    return true;
}

// The renderer itself is asked for the place, so that clicks are tested against the box it paints.
wxRect NvCheckTable::TickBoxOf(wxGrid &grid, int row, int col) const
{
    return renderer_->BoxIn(grid, grid.CellToRect(row, col));
}

void NvCheckTable::Toggle(int item)
{
    if (item >= 0 && item < static_cast<int>(ticked_.size()) && IsAvailable(item))
        ticked_[item] = ticked_[item] == 0;
}

// Items hidden by a search keep their ticks, both when ticking and when clearing.
void NvCheckTable::SetAllTicked(bool ticked)
{
    for (int index = 0; index < ShownCount(); ++index) {
        const int item = ShownItem(index);
        ticked_[item] = ticked && IsAvailable(item);
    }
}

// Goes through all items, not just those shown, so a tick made before a search still counts.
std::vector<int> NvCheckTable::Ticked() const
{
    std::vector<int> items;
    for (int item = 0; item < static_cast<int>(ticked_.size()); ++item)
        if (ticked_[item] != 0)
            items.push_back(item);
    return items;
}

wxString NvCheckTable::GetColLabelValue(int col)
{
    return col >= 0 && col < GetNumberCols() ? labels_[col] : wxString();
}

void NvCheckTable::SetColLabelValue(int col, const wxString &label)
{
    if (col >= 0 && col < GetNumberCols())
        labels_[col] = label;
}

// The tick box columns come first, so they keep their renderer even for a grey item. Null leaves
// the cell to the grid's defaults.
wxGridCellAttr *NvCheckTable::GetAttr(int row, int col, wxGridCellAttr::wxAttrKind)
{
    const int item = ItemAt(row, col);
    wxGridCellAttr *attr = nullptr;
    if (item >= 0 && col < check_columns_)
        attr = check_attr_;
    else if (item >= 0 && (!IsAvailable(item) || IsRecovered(item)))
        attr = grey_attr_;
    if (attr != nullptr)
        attr->IncRef();
    return attr;
}
