#include "window/content/nv_item_grid_table.h"

#include "window/content/kind_columns.h"
#include "window/content/nv_photo_check_cell_render.h"

NvItemGridTable::NvItemGridTable() : NvCheckTable(kColumns, 1, new NvPhotoCheckCellRender(true)) {}

void NvItemGridTable::ShowKind(int kind, const RecordList *records)
{
    // Set before the records, because the grid may ask for cells as soon as it hears of the new
    // rows.
    kind_ = kind;
    ShowRecords(records);
}

void NvItemGridTable::SetCellText(int item, int col, const wxString &text)
{
    told_item_ = item;
    told_col_ = col;
    told_ = text;
}

wxString NvItemGridTable::GetValue(int row, int col)
{
    const int item = ItemAt(row, col);
    if (item < 0)
        return wxString();
    if (item == told_item_ && col == told_col_)
        return told_;
    if (item != cached_item_) {
        cached_ = KindRowValues(kind_, (*Records())[item]);
        cached_item_ = item;
    }
    return col < static_cast<int>(cached_.size()) ? cached_[col] : wxString();
}

int NvItemGridTable::ItemAt(int row, int col) const
{
    return col >= 0 && col < kColumns ? ShownItem(row) : -1;
}

void NvItemGridTable::AppendSearchText(int item, std::string &text) const
{
    ::AppendSearchText(text, kind_, (*Records())[item]);
}

bool NvItemGridTable::IsRecovered(int item) const
{
    return KindRecovered(kind_, (*Records())[item]) != Recovered::No;
}

bool NvItemGridTable::IsAvailable(int item) const
{
    // The cast holds only for voice memos, so the kind is tested first.
    return kind_ != KIND_VOICE_MEMOS || !static_cast<const VoiceMemos *>(VelCheck((*Records())[item]))->path.empty();
}
