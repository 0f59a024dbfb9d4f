#include "window/content/nv_tree_ctrl.h"

#include <wx/imaglist.h>
#include <wx/utils.h>

#include "app/image_util.h"

wxIMPLEMENT_DYNAMIC_CLASS(NvTreeCtrl, wxTreeCtrl);

const char *const NvTreeCtrl::kIcons[10] = {
    "image/content/call-history.png", "image/content/contacts.png",    "image/content/messages.png",
    "image/content/notes.png",        "image/content/safari.png",      "image/content/calendar.png",
    "image/content/reminders.png",    "image/content/voice-memos.png", "image/content/camera-roll.png",
    "image/content/photos.png"};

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
    if (size != 0)
        imageSize = size;
    wxBusyCursor busy;
    wxImageList *images = new wxImageList(imageSize, imageSize, false);
    for (const char *entry : kIcons) {
        wxBitmap bitmap = ImageUtil::GetBitmap(entry, wxBITMAP_TYPE_PNG);
        if (!bitmap.IsOk())
            bitmap = wxBitmap(imageSize, imageSize);
        if (bitmap.GetWidth() != imageSize)
            bitmap = wxBitmap(bitmap.ConvertToImage().Rescale(imageSize, imageSize, wxIMAGE_QUALITY_NORMAL));
        images->Add(bitmap);
    }
    AssignImageList(images);
}
