/*
** What the item grid shows of each text category: the columns with their
** labels and widths, and the values of one record's row.
*/
#ifndef KIND_COLUMNS_H
#define KIND_COLUMNS_H

#include <vector>
#include <wx/arrstr.h>

#include "base/vel_base.h"

enum KindCode {
    KindCallHistory = 0,
    KindContacts = 1,
    KindMessages = 2,
    KindNotes = 3,
    KindSafari = 4,
    KindCalendar = 5,
    KindReminders = 6,
    KindVoiceMemos = 7,
    KindCameraRoll = 8,
    KindPhotos = 9
};

struct KindColumn {
    const char *label; // translated when shown
    int width;
};

// The columns of category kind (0 to 7) in a grid gridWidth pixels wide.
std::vector<KindColumn> KindColumns(int kind, int gridWidth);

// The texts of record's row, one per column.
wxArrayString KindRowValues(int kind, const VelBase *record);

#endif
