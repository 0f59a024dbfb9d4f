/*
 * Creates the tree and fills its image list with one square icon for each entry of kKinds, in that
 * order, followed by the timeline's.
 */
#include "window/content/nv_tree_ctrl.h"

#include <wx/imaglist.h>
#include <wx/utils.h>

#include "app/image_util.h"
#include "domain/kind_table.h"

wxIMPLEMENT_DYNAMIC_CLASS(NvTreeCtrl, wxTreeCtrl);

bool NvTreeCtrl::Create(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size, long style)
{
    if (!wxTreeCtrl::Create(parent, id, pos, size, style))
        return false;
    CreateImageList(16);
    return true;
}

void NvTreeCtrl::CreateImageList(int size)
{
    if (size == -1) {
        SetImageList(nullptr);
        return;
    }
    // Zero keeps the remembered size, so the list can be rebuilt without knowing it.
    if (size != 0)
        imageSize = size;
    wxBusyCursor busy;
    wxImageList *images = new wxImageList(imageSize, imageSize, false);
    for (const KindInfo &kind : kKinds) {
        wxBitmap bitmap = ImageUtil::GetBitmap(kind.icon, wxBITMAP_TYPE_PNG);
        // A missing icon still takes its place as a blank bitmap; skipping it would shift the
        // index of each later image.
        if (!bitmap.IsOk())
            bitmap = wxBitmap(imageSize, imageSize);
        if (bitmap.GetWidth() != imageSize)
            bitmap = wxBitmap(bitmap.ConvertToImage().Rescale(imageSize, imageSize, wxIMAGE_QUALITY_NORMAL));
        images->Add(bitmap);
    }
    // The timeline's, after the categories'.
    wxBitmap timeline = ImageUtil::GetBitmap("image/content/timeline.png", wxBITMAP_TYPE_PNG);
    if (!timeline.IsOk())
        timeline = wxBitmap(imageSize, imageSize);
    if (timeline.GetWidth() != imageSize)
        timeline = wxBitmap(timeline.ConvertToImage().Rescale(imageSize, imageSize, wxIMAGE_QUALITY_NORMAL));
    images->Add(timeline);
    // AssignImageList hands the list over to the tree, which deletes it; SetImageList would leave
    // that to the caller.
    AssignImageList(images);
}
