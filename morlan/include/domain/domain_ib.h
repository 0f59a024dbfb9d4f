/*
** DomainIB is the only place where the program talks to the backup reader:
** it holds the service table, lists the backups as devices, and provides the
** task bodies that scan a device and load photo thumbnails.
*/
#ifndef DOMAIN_IB_H
#define DOMAIN_IB_H

#include <functional>
#include <vector>
#include <wx/gdicmn.h>

#include "domain/kind_obj.h"
#include "domain/task_thread.h"

class DomainIB {
public:
    static void CreateService();

    // Frees the service and every list of backups it gave.
    static void FreeService();

    // One device per backup, in the reader's order: those of the user's
    // backup root, then those of the folders the user opened before.  GUI thread.
    static std::vector<Device *> ListDevices();

    // One device per backup in folder (a backup itself, or a folder of
    // backups), leaving out the backups of known.  GUI thread.
    static std::vector<Device *> ListFolder(const wxString &folder, const std::vector<Device *> &known);

    // Opens a locked device with password (a few seconds: progress is called
    // now and then with the share done and may stop it by returning false);
    // one of the library's UNLOCK_ codes.  Runs on any one thread at a time.
    static int Unlock(Device *device, const wxString &password, const std::function<bool(double)> &progress);

    // Makes a memo's or picture's file of device readable (an encrypted
    // backup's are decrypted when first needed); false when it cannot be.
    // A null device stands for no backup: its paths are ordinary files.
    // Task threads, two at once.
    static bool PrepareFile(const Device *device, const wxString &path);

    // Why a device could not be unlocked.
    static wxString UnlockProblem(const Device *device);

    // Sets device's damaged and empty from what the reader knows of its
    // catalogue: at first what the list foresaw, once a scan delivered its
    // first category what reading the catalogue found.  GUI thread.
    static void ReadCatalogueState(Device *device);

    // Scan task body: one event per category, in the order 0, 3, 4, 5, 6, 1,
    // 2, 7, 8, 9, each carrying a new vector of display records.
    static void ScanAllKinds(TaskRecord *record);

    // Thumbnail task body: decodes the runs of at most 20 photos that its
    // queue gives, each reported by a ThumbnailsReady event, then
    // ThumbnailsDone (its int: the record's kind).  The thumbnails become
    // bitmaps on the GUI thread (TakeThumbnails), since bitmaps belong to it.
    static void LoadThumbnails(TaskRecord *record);

    // Turns the decoded thumbnails of photos first to last into bitmaps; a
    // picture that could not be read gets the placeholder.  GUI thread.
    static void TakeThumbnails(const RecordList &photos, int first, int last);

    // The size of a picture's thumbnail: at most 100 x 100.
    static wxSize ThumbnailSize(int width, int height);

    // The order in which a scan reads the categories.
    static const int kScanOrder[kKindCount];
};

#endif
