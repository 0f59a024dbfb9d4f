/*
** backupreader: reads the iTunes backups of the current user.
**
** The library exports two functions.  CreateDataRecoveryService hands out a
** table of operations; FreeiDeviceBackupService releases it.  Through the
** table a caller lists the backups (one BackupEntry each) and asks an entry for
** one category of data.  All text is UTF-8.  The header reads as C and C++.
**
** Operations run on one thread at a time: the entries of one list share
** scanners and the library keeps a global allocation tracker.
*/
#ifndef BACKUPREADER_H
#define BACKUPREADER_H

#include <stddef.h>
#include <stdint.h>
#include <plist/plist.h>

/* The library's own objects, opaque to callers. */
#ifdef __cplusplus
namespace br {
class Catalogue;
class CallHistory;
class Contact;
class Sms;
class Note;
class History;
class Calendar;
class Recording;
class Photo;
class WhatsApp;
class Voicemail;
} // namespace br
#define BR_OPAQUE(name) br::name
#else
#define BR_OPAQUE(name) struct br_##name
#endif

#ifdef __cplusplus
extern "C" {
#endif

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
    KIND_PHOTOS = 9,
    KIND_WHATSAPP = 10,
    KIND_VOICEMAIL = 11
};

/* One backup folder.  Everything an entry points to is owned by its list and
   freed by FreeBackupList. */
typedef struct BackupEntry BackupEntry;
struct BackupEntry {
    char *deviceName;     /* "Device Name" of Info.plist, or null */
    char *lastBackupDate; /* "Last Backup Date" as local "YYYY-MM-DD hh:mm:ss", or null */
    char *serialNumber;   /* "Serial Number", or null */
    char *folderPath;     /* full path of the backup folder, ending in "/" */
    BR_OPAQUE(Catalogue) *manifest; /* Manifest.db or Manifest.mbdb, whichever the backup keeps */
    BR_OPAQUE(CallHistory) *callHistory;
    BR_OPAQUE(Contact) *contact;
    BR_OPAQUE(Sms) *sms;
    BR_OPAQUE(Note) *note;
    BR_OPAQUE(History) *history;
    BR_OPAQUE(Calendar) *calendar;
    BR_OPAQUE(Recording) *recording;
    BR_OPAQUE(Photo) *photo;
    BackupEntry *next; /* null at the end of the list */
    /* iOS version: Manifest.plist's Lockdown ProductVersion, else Info.plist's
       "Product Version"; null when neither has one. */
    char *productVersion;
    int32_t isEncrypted; /* 1 when Manifest.plist's IsEncrypted is true, else 0 */
    int32_t hasKeyBag;   /* 1 when Manifest.plist holds a BackupKeyBag, else 0 */
    /* 1 when Status.plist's SnapshotState is "finished", 0 for another value,
       -1 without Status.plist (or without that key). */
    int32_t isComplete;
    /* Why the catalogue could not be read, in part or whole ("damaged: …",
       "encrypted: …"), or null when it was read.  Records read before a
       fault are still listed. */
    char *catalogueProblem;
    /* 1 while an encrypted backup waits for its password (UnlockBackup), else 0. */
    int32_t isLocked;
    /* Which deleted items scans give: BR_DELETED_RECENTLY (what the phone
       keeps in Recently Deleted, marked "deleted": "recently"; the default),
       BR_DELETED_ALL (that, and rows deleted from the databases that their
       files still hold, marked "deleted": "recovered") or BR_DELETED_NONE.
       A caller may change it between scans. */
    int32_t deletedItems;
    BR_OPAQUE(WhatsApp) *whatsapp;
    BR_OPAQUE(Voicemail) *voicemail;
};

#define BR_DELETED_NONE 0
#define BR_DELETED_RECENTLY 1
#define BR_DELETED_ALL 2

/* What UnlockBackup did. */
enum {
    UNLOCK_OK = 0,             /* unlocked, or nothing to unlock */
    UNLOCK_WRONG_PASSWORD = 1, /* the password does not open the key bag */
    UNLOCK_FAILED = 2,         /* cannot be unlocked; catalogueProblem says why */
    UNLOCK_STOPPED = 3         /* progress asked to stop */
};

/* Receives one category's result as ScanKindTo makes it, value by value, in
   the order a walk of ScanKind's tree would meet them: arrays, dictionaries
   (each value after its key), texts and unsigned integers.  Texts are valid
   UTF-8 and valid only during the call. */
typedef struct ScanVisitor ScanVisitor;
struct ScanVisitor {
    void (*BeginArray)(void *context);
    void (*BeginDict)(void *context);
    void (*End)(void *context); /* closes the array or dictionary begun last */
    void (*Key)(void *context, const char *key);
    void (*Text)(void *context, const char *text, size_t length);
    void (*Uint)(void *context, uint64_t value);
};

typedef struct RecoveryService RecoveryService;
struct RecoveryService {
    /* A new list of the backups under the user's backup root, or null when
       there is none.  The caller frees it with FreeBackupList. */
    BackupEntry *(*ListBackups)(void);
    /* Frees the list that starts at first, with everything it owns; null does nothing. */
    void (*FreeBackupList)(BackupEntry *first);
    /* One category of entry as a new property-list array of dictionaries, or
       null; the caller frees the result with plist_free.  An unknown code or a
       null entry gives null.
       - Contacts (1), messages (2), notes (3) and Safari (4) always give an
         array, empty when the backup has none.
       - Call history (0) and voice memos (7) give null when there is no item.
       - Calendar and reminders (5, 6), camera roll and photos (8, 9) share a
         database each: null when it holds no item of either code, else an
         array, which may be empty.
       - WhatsApp (10) gives null when the backup holds the chats of neither
         WhatsApp nor WhatsApp Business, else an array of conversations.
       - Voicemail (11) gives null when the backup has no voicemail.db,
         else an array of messages, which may be empty.
       - Dates are the stored moments as local "YYYY-MM-DD hh:mm:ss" texts
         in the process's zone (all-day items keep their wall clock, a
         birthday is "YYYY-MM-DD").  A date the device did not store reads
         as the local text of its epoch (1970-01-01 00:00:00 UTC for a call,
         2001-01-01 00:00:00 UTC for the others),
         never as a missing
         key; a partly recovered message's date that could not be read,
         calendar start and end dates without a value read as "", and a
         bookmark's lastVisitedDate is its URL's latest visit in the
         history, or "" when the history has none.
       - A partly recovered message whose side could not be read has no
         "type" (1 sent, 0 received).
       - A message a member of a group sent holds "sender", last: the
         member's contact name, else the address (the owner's messages and
         those of one-to-one conversations have no such key).
       - A message that has attachments holds "attachments": an array of
         {"name", "mime", "path", "size"}, where path is "" when the backup
         lacks the file and otherwise readable once PrepareFile made it so. */
    plist_t (*ScanKind)(BackupEntry *entry, KindSelector kind);
    /* A new list of the backups in folder: each backup folder directly inside
       it, or folder itself when it is a backup (it holds Info.plist,
       Manifest.plist, Manifest.db or Manifest.mbdb).  Null when there is none
       or folder is null.  The caller frees it with FreeBackupList. */
    BackupEntry *(*ListBackupsIn)(const char *folder);
    /* Opens a locked entry with password (UTF-8; the library keeps no copy of
       it): derives the keys, which takes seconds, calling progress now and
       then with the share done (0 to 1) and context; progress may be null,
       and returning 0 from it stops.  On UNLOCK_OK the entry's categories
       read the decrypted files, which are copied on first use into a private
       folder (mode 0700, under $XDG_RUNTIME_DIR, else $TMPDIR) removed by
       FreeBackupList.  Returns an UNLOCK_ code. */
    int32_t (*UnlockBackup)(BackupEntry *entry, const char *password, int (*progress)(double done, void *context),
                            void *context);
    /* Makes the file at path, a "path" of a voice memo or picture of entry,
       readable: in an unlocked encrypted backup those are decrypted only when
       first needed, here.  1 when the file can be read, else 0.  May be called
       from two threads at once. */
    int32_t (*PrepareFile)(BackupEntry *entry, const char *path);
    /* The result ScanKind would give, handed to visitor with context as it is
       read, without a tree of it in memory: the way to read a large category.
       0 where ScanKind gives null (nothing was handed over), else 1. */
    int32_t (*ScanKindTo)(BackupEntry *entry, KindSelector kind, const ScanVisitor *visitor, void *context);
    /* Removes the private folders of this process's copies (decrypted files
       among them), and those that ended processes left behind: for a program
       about to be ended by a signal, and at its start.  Lists keep working,
       but a copy made before reads as gone. */
    void (*RemovePrivateFolders)(void);
    /* 1 when entry holds WhatsApp (or WhatsApp Business) without its chats:
       the user keeps them in WhatsApp's own encrypted backup instead, and
       ScanKind of KIND_WHATSAPP gives null; else 0. */
    int32_t (*WhatsAppChatsElsewhere)(BackupEntry *entry);
};

/* A new table; the caller frees it with FreeiDeviceBackupService. */
RecoveryService *CreateDataRecoveryService(void);

/* Frees the table only: lists obtained through it stay valid until FreeBackupList. */
void FreeiDeviceBackupService(RecoveryService *service);

#ifdef __cplusplus
} /* extern "C" */
#endif

#undef BR_OPAQUE

#endif
