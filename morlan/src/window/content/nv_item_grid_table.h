/*
** The item grid's table: one row a record of a text category, its texts
** made when the grid asks for them; the first column ticks the row.
*/
#ifndef NV_ITEM_GRID_TABLE_H
#define NV_ITEM_GRID_TABLE_H

#include <wx/arrstr.h>

#include "window/content/nv_check_table.h"

class NvItemGridTable : public NvCheckTable {
public:
    static const int kColumns = 9;

    NvItemGridTable();

    // Shows the records of category kind (0 to 7).
    void ShowKind(int kind, const RecordList *records);

    // The cell of item in column col says text instead (a playing message's
    // position); item -1 says none does.
    void SetCellText(int item, int col, const wxString &text);

    int GetNumberRows() override { return ShownCount(); }
    wxString GetValue(int row, int col) override;
    int ItemAt(int row, int col) const override;
    bool IsAvailable(int item) const override;
    bool IsRecovered(int item) const override;

protected:
    void OnRecordsChanged() override { cached_item_ = -1; }
    void AppendSearchText(int item, std::string &text) const override;

private:
    int kind_ = 0;
    // The texts of the item asked for last: the grid asks for a row's cells in turn.
    int cached_item_ = -1;
    wxArrayString cached_;
    int told_item_ = -1, told_col_ = -1;
    wxString told_;
};

#endif
