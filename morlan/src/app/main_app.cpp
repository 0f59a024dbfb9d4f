#include "app/main_app.h"

#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>
#include <wx/translation.h>

#include "app/app_util.h"
#include "app/domain_option.h"
#include "app/face_layout.h"
#include "window/main_frame_idevice_backup.h"

namespace {

// The user's language where a catalogue of it is installed (share/locale
// beside share/morlan), and wxWidgets' own for its dialogs.  The C locale
// is left alone: numbers in the files the program writes keep their dots.
void UseTranslations()
{
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(AppUtil::GetResourceDir() + "/../locale");
    wxTranslations *translations = new wxTranslations;
    translations->SetLanguage(wxLANGUAGE_DEFAULT);
    translations->AddStdCatalog();
    translations->AddCatalog("morlan");
    wxTranslations::Set(translations);
}

} // namespace

bool MainApp::OnInit()
{
    UseTranslations();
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
