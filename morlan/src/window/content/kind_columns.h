/*
** What the item grid shows of each text category: the columns with their
** labels and widths, and the values of one record's row.
*/
#ifndef KIND_COLUMNS_H
#define KIND_COLUMNS_H

#include <vector>
#include <wx/arrstr.h>

#include "base/vel_base.h"
#include "domain/kind_table.h"

// The columns of category kind (0 to 7) in a grid gridWidth pixels wide.
std::vector<KindColumn> KindColumns(int kind, int gridWidth);

// The texts of record's row, one per column.
wxArrayString KindRowValues(int kind, const VelBase *record);

#endif
