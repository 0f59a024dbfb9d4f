/*
** backupreader: reads the iTunes backups of the current user.
**
** The library exports two functions.  CreateDataRecoveryService hands out a
** table of three operations; FreeiDeviceBackupService releases it.  Through the
** table a caller lists the backups (one BackupEntry each) and asks an entry for
** one category of data.  All text is UTF-8.
**
** Operations run on one thread at a time: the entries of one list share
** scanners and the library keeps a global allocation tracker.
*/
#ifndef BACKUPREADER_H
#define BACKUPREADER_H

#include <stdint.h>
#include <plist/plist.h>

namespace br {
class Mbdb;
class CallHistory;
class Contact;
class Sms;
class Note;
class History;
class Calendar;
class Recording;
class Photo;
} // namespace br

extern "C" {

/* The category codes of ScanKind. */
typedef int32_t KindSelector;
enum {
    KIND_CALL_HISTORY = 0,
    KIND_CONTACTS = 1,
    KIND_MESSAGES = 2,
    KIND_NOTES = 3,
    KIND_SAFARI = 4,
    KIND_CALENDAR = 5,
    KIND_REMINDERS = 6,
    KIND_VOICE_MEMOS = 7,
    KIND_CAMERA_ROLL = 8,
    KIND_PHOTOS = 9
};

/* One backup folder.  Everything an entry points to is owned by its list and
   freed by FreeBackupList. */
struct BackupEntry {
    char *deviceName;     /* "Device Name" of Info.plist, or null */
    char *lastBackupDate; /* "Last Backup Date" as local "YYYY-MM-DD hh:mm:ss", or null */
    char *serialNumber;   /* "Serial Number", or null */
    char *folderPath;     /* full path of the backup folder, ending in "/" */
    br::Mbdb *manifest;
    br::CallHistory *callHistory;
    br::Contact *contact;
    br::Sms *sms;
    br::Note *note;
    br::History *history;
    br::Calendar *calendar;
    br::Recording *recording;
    br::Photo *photo;
    BackupEntry *next; /* null at the end of the list */
};

struct RecoveryService {
    /* A new list of the backups under the backup root, or null when there is
       none.  The caller frees it with FreeBackupList. */
    BackupEntry *(*ListBackups)(void);
    /* Frees the list that starts at first, with everything it owns; null does nothing. */
    void (*FreeBackupList)(BackupEntry *first);
    /* One category of entry as a new property-list array of dictionaries, or
       null as the category defines.  The caller frees the result with
       plist_free.  An unknown code or a null entry gives null. */
    plist_t (*ScanKind)(BackupEntry *entry, KindSelector kind);
};

/* A new table; the caller frees it with FreeiDeviceBackupService. */
RecoveryService *CreateDataRecoveryService(void);

/* Frees the table only: lists obtained through it stay valid until FreeBackupList. */
void FreeiDeviceBackupService(RecoveryService *service);

} /* extern "C" */

#endif
