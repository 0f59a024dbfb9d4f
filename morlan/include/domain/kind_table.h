/*
** The categories as the program shows and exports them, in one table
** indexed by the library's KIND_ codes: label, tree icon, item-grid columns
** and the column titles of the exported page.
*/
#ifndef KIND_TABLE_H
#define KIND_TABLE_H

#include <vector>

#include "backupreader.h"

struct KindColumn {
    const char *label; // translated when shown
    int width;         // pixels; a negative width is the grid's width less -width
};

struct KindInfo {
    KindSelector code;
    const char *label; // tree label, and the title and file name of the exported page
    const char *icon;  // skin image of the tree
    bool media;        // recovered as copies of files rather than as a page
    std::vector<KindColumn> columns;       // the item grid; empty for the photo grids
    std::vector<const char *> exportTitles; // the exported page's columns; empty for media
};

constexpr int kKindCount = 12;

// By code: kKinds[KIND_NOTES] is the notes.
extern const KindInfo kKinds[kKindCount];

// Messages and WhatsApp: conversations, listed and shown, searched and
// exported the same way.
inline bool IsConversations(int kind)
{
    return kind == KIND_MESSAGES || kind == KIND_WHATSAPP;
}

#endif
