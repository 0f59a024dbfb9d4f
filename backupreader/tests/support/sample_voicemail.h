/*
** Visual voicemail in the samples: today's voicemail.db with messages heard
** and not, one in the trash, one in the deleted table, one deleted that the
** file still holds, one whose recording the backup lacks, a transcript and
** an account through map; and an iOS 7 one of ten columns.
*/
#ifndef SAMPLE_VOICEMAIL_H
#define SAMPLE_VOICEMAIL_H

namespace test {

class BackupBuilder;

// The lengths of the modern sample's messages by ROWID (0: no such row).
extern const int kVoicemailSeconds[7];

// The database, its transcript and its recordings.
void AddVoicemail(BackupBuilder &phone);

// The database and its transcript alone (as in the encrypted sample, where
// the tool and the library name a decrypted file differently).
void AddVoicemailStore(BackupBuilder &phone);

// An iOS 7 phone's voicemail.db and recordings.
void AddOldVoicemail(BackupBuilder &phone);

} // namespace test

#endif
