#include <gtest/gtest.h>
#include <wx/app.h>

#include "app/image_util.h"
#include "gui_test.h"
#include "window/main_frame_idevice_backup.h"

namespace {

TEST(MainFrame, IsTheSizeOfTheBackground)
{
    MainFrameIDeviceBackup *frame = new MainFrameIDeviceBackup;
    ASSERT_TRUE(frame->Init(2000));
    wxTheApp->SetTopWindow(frame);
    frame->Show();
    Yield();
    wxBitmap bg = ImageUtil::GetBitmap("image/base/bg.png", wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(bg.IsOk());
    EXPECT_EQ(frame->GetClientSize(), bg.GetSize());
    EXPECT_EQ(frame->GetSize(), bg.GetSize());
    frame->Destroy();
    Yield();
}

} // namespace
