/*
** The category tree, with the category icons in its image list.
*/
#ifndef NV_TREE_CTRL_H
#define NV_TREE_CTRL_H

#include <wx/treectrl.h>

class NvTreeCtrl : public wxTreeCtrl {
public:
    NvTreeCtrl() = default;

    bool Create(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size, long style);

    // -1 removes the image list, 0 rebuilds it at the size used before.
    void CreateImageList(int size);


private:
    int imageSize = 16;

    wxDECLARE_DYNAMIC_CLASS(NvTreeCtrl);
};

#endif
