#include "window/main_frame_idevice_backup.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/region.h>

#include "app/face_layout.h"
#include "app/image_util.h"
#include "app/product.h"
#include "domain/domain_ib.h"
#include "window/content/nv_recovery_kind_window.h"
#include "window/content/nv_recovery_list_window.h"
#include "window/nv_toolbar.h"
#include "window/title_window.h"

namespace {

wxBitmap *Piece(const wxBitmap &background, const FaceRect &rect)
{
    return ImageUtil::NewCroppedBitmap(background, rect.x, rect.y, rect.width, rect.height);
}

} // namespace

MainFrameIDeviceBackup::MainFrameIDeviceBackup()
{
    DomainIB::CreateService();
}

MainFrameIDeviceBackup::~MainFrameIDeviceBackup()
{
    DomainIB::FreeService();
}

bool MainFrameIDeviceBackup::Init(wxWindowID id, const wxString &)
{
    const wxBitmap background = ImageUtil::GetBitmap("image/base/bg.png", wxBITMAP_TYPE_PNG);
    const wxSize size = background.IsOk() ? background.GetSize() : wxSize(800, 600);
    if (!Create(id, GetProductName(), size))
        return false;
    wxPanel *root = new wxPanel(this, wxID_ANY, wxPoint(0, 0), size, wxBORDER_NONE);
    root->SetBackgroundStyle(wxBG_STYLE_PAINT);
    root->Bind(wxEVT_PAINT, [root, background](wxPaintEvent &) {
        wxPaintDC dc(root);
        if (background.IsOk())
            dc.DrawBitmap(background, 0, 0);
    });
    const FaceRect &title = FaceLayout::Get("/face/titlewindow");
    titleWindow = new TitleWindow;
    titleWindow->Create(Piece(background, title), root, ID_TITLE, wxPoint(title.x, title.y));
    const FaceRect &tool = FaceLayout::Get("/face/toolwindow");
    toolbar = new NvToolbar;
    toolbar->Create(Piece(background, tool), root, ID_TOOLBAR, wxPoint(tool.x, tool.y));
    const FaceRect &list = FaceLayout::Get("/face/listwindow");
    NvRecoveryListWindow *listPage = new NvRecoveryListWindow;
    listPage->Create(Piece(background, list), root, ID_LIST_PAGE, wxPoint(list.x, list.y),
                     wxSize(list.width, list.height), wxBORDER_SUNKEN);
    const FaceRect &kind = FaceLayout::Get("/face/kindwindow");
    const wxBitmap background2 = ImageUtil::GetBitmap("image/base/bg2.png", wxBITMAP_TYPE_PNG);
    NvRecoveryKindWindow *kindPage = new NvRecoveryKindWindow;
    kindPage->Create(Piece(background2, kind), root, ID_KIND_PAGE, wxPoint(kind.x, kind.y),
                     wxSize(kind.width, kind.height), wxBORDER_SUNKEN);
    kindPage->Hide();
    listPage->Attach(kindPage);
    kindPage->Attach(listPage);
    Centre(wxBOTH);
    SetRoundShape(size.x, size.y);
    // Borderless, the frame already is its client area; asking wxGTK to set
    // the client size of a frame not shown yet would shrink it to 1 x 1.
    if (GetClientSize() != size)
        SetClientSize(size);
    return true;
}

bool MainFrameIDeviceBackup::SetRoundShape(int width, int height)
{
    return SetShape(ImageUtil::RoundedRegion(width, height, static_cast<double>(5.4f)));
}
