#include "window/content/nv_item_grid_table.h"

#include "window/content/kind_columns.h"
#include "window/content/nv_photo_check_cell_render.h"

NvItemGridTable::NvItemGridTable() : NvCheckTable(kColumns, 1, new NvPhotoCheckCellRender(true)) {}

void NvItemGridTable::ShowKind(int kind, const RecordList *records)
{
    kind_ = kind;
    ShowRecords(records);
}

wxString NvItemGridTable::GetValue(int row, int col)
{
    if (row < 0 || row >= ItemCount() || col < 0 || col >= kColumns)
        return wxString();
    if (row != cached_row_) {
        cached_ = KindRowValues(kind_, (*Records())[row]);
        cached_row_ = row;
    }
    return col < static_cast<int>(cached_.size()) ? cached_[col] : wxString();
}

int NvItemGridTable::ItemAt(int row, int col) const
{
    return row >= 0 && row < ItemCount() && col >= 0 && col < kColumns ? row : -1;
}

bool NvItemGridTable::IsAvailable(int item) const
{
    return kind_ != KIND_VOICE_MEMOS || !static_cast<const VoiceMemos *>(VelCheck((*Records())[item]))->path.empty();
}
