#include "window/content/nv_check_table.h"

#include "window/content/kind_columns.h"
#include "window/content/nv_photo_check_cell_render.h"

NvCheckTable::NvCheckTable(int columns, int checkColumns, NvPhotoCheckCellRender *renderer)
    : labels_(static_cast<std::size_t>(columns)), check_columns_(checkColumns), check_attr_(new wxGridCellAttr),
      renderer_(renderer), grey_attr_(new wxGridCellAttr)
{
    check_attr_->SetRenderer(renderer);
    grey_attr_->SetTextColour(wxColour(0x99, 0x99, 0x99));
}

NvCheckTable::~NvCheckTable()
{
    check_attr_->DecRef();
    grey_attr_->DecRef();
}

void NvCheckTable::ShowRecords(const RecordList *records)
{
    const int before = GetNumberRows();
    OnRecordsChanged();
    records_ = records;
    ticked_.assign(static_cast<std::size_t>(ItemCount()), 0);
    filtered_ = false;
    shown_.clear();
    haystacks_.clear();
    NotifyRows(before);
}

void NvCheckTable::Filter(const wxString &needle)
{
    const int before = GetNumberRows();
    filtered_ = !needle.empty();
    shown_.clear();
    if (filtered_) {
        if (haystacks_.empty()) {
            haystacks_.reserve(static_cast<std::size_t>(ItemCount()));
            for (int item = 0; item < ItemCount(); ++item)
                haystacks_.push_back(SearchText(item));
        }
        const std::string lower = SearchCase(needle);
        for (int item = 0; item < ItemCount(); ++item)
            if (haystacks_[item].find(lower) != std::string::npos)
                shown_.push_back(item);
    }
    NotifyRows(before);
}

int NvCheckTable::ShownItem(int index) const
{
    if (index < 0 || index >= ShownCount())
        return -1;
    return filtered_ ? shown_[index] : index;
}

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
    if (item < 0 || !TickBoxOf(grid, row, col).Inflate(3).Contains(point))
        return false;
    Toggle(item);
    return true;
}

wxRect NvCheckTable::TickBoxOf(wxGrid &grid, int row, int col) const
{
    return renderer_->BoxIn(grid, grid.CellToRect(row, col));
}

void NvCheckTable::Toggle(int item)
{
    if (item >= 0 && item < static_cast<int>(ticked_.size()) && IsAvailable(item))
        ticked_[item] = ticked_[item] == 0;
}

void NvCheckTable::SetAllTicked(bool ticked)
{
    for (int index = 0; index < ShownCount(); ++index) {
        const int item = ShownItem(index);
        ticked_[item] = ticked && IsAvailable(item);
    }
}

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
