#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/main_app.h"
#include "app/product.h"
#include "backupreader.h"
#include "base/signal_cleanup.h"

wxIMPLEMENT_APP_NO_MAIN(MainApp);

namespace {

const char kUsage[] = "usage: morlan [GTK-OPTION ...]\n"
                      "       morlan --help | --version\n"
                      "Reads iPhone and iPad backups under $XDG_CONFIG_HOME/Apple Computer/MobileSync/Backup/\n"
                      "(~/.config when unset) and writes what is ticked to a folder. See morlan(1).\n";

// --help and --version are answered at once, without a display; any other
// argument is GTK's.
bool Answered(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("morlan %s\n", GetProductVersion().utf8_str().data());
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (Answered(argc, argv))
        return 0;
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
