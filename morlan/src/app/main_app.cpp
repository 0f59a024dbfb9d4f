/*
 * Starts the application in the order its parts depend on: translations come before the window's
 * texts, and the archive and image handlers before skin images can be loaded. The option object is
 * a global that lives from OnInit until OnExit.
 */
#include "app/main_app.h"

#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>

#include "app/app_util.h"
#include "app/domain_option.h"
#include "app/face_layout.h"
#include "app/translations.h"
#include "window/main_frame_idevice_backup.h"

bool MainApp::OnInit()
{
    UseTranslations(AppUtil::GetResourceDir() + "/../locale");
    wxFileSystem::AddHandler(new wxArchiveFSHandler);
    wxInitAllImageHandlers();
    gDomainOption = new DomainOption(AppUtil::GetResourceDir() + "/option.cfg");
    gDomainOption->Load();
    FaceLayout::Load(AppUtil::GetResourceDir() + "/Themes/face.xml");
    MainFrameIDeviceBackup *frame = new MainFrameIDeviceBackup;
    frame->Init(2000);
    SetTopWindow(frame);
    frame->Show();
    return true;
}

int MainApp::OnExit()
{
    delete gDomainOption;
    gDomainOption = nullptr;
    return 0;
}
