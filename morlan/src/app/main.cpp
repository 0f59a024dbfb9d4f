#include <cstdlib>

#include "app/main_app.h"
#include "backupreader.h"
#include "base/signal_cleanup.h"

wxIMPLEMENT_APP_NO_MAIN(MainApp);

int main(int argc, char **argv)
{
    // Decrypted copies go with the program, also when a signal ends it;
    // those an ended one left behind go now.
    if (RecoveryService *service = CreateDataRecoveryService()) {
        CleanUpOnSignals(service->RemovePrivateFolders);
        service->RemovePrivateFolders();
        FreeiDeviceBackupService(service);
    }
    // GTK's overlay scroll bars show only when the pointer comes near, so a
    // grid wider than its window gave no sign that it scrolls; a setting of
    // the user's own is kept.
    setenv("GTK_OVERLAY_SCROLLING", "0", 0);
    return wxEntry(argc, argv);
}
