/*
** The set-up that every text grid of the pages shares.
*/
#ifndef GRID_SETUP_H
#define GRID_SETUP_H

#include "window/content/tg_grid.h"

// Rows of 36 pixels selected whole, no row labels, read-only look, native
// column labels in "Arial" of labelSize points; the grid owns table.
void SetupItemGrid(TgGrid *grid, wxGridTableBase *table, int labelSize);

// Appends a visible column with a label centred both ways.
void AppendColumn(TgGrid *grid, const wxString &label, int width);

#endif
