/*
** WhatsApp in the modern sample: a one-to-one chat and a group, a picture,
** a film, a voice note, a location, a sticker, a document the backup lacks,
** replies, reactions, a deleted message the -wal leaves behind.
*/
#ifndef SAMPLE_WHATSAPP_H
#define SAMPLE_WHATSAPP_H

namespace test {

class BackupBuilder;

// The store and the files of its media.
void AddWhatsApp(BackupBuilder &phone);

// The store alone, its media's files missing (as in the encrypted sample,
// where the tool and the library name a decrypted file differently).
void AddWhatsAppChats(BackupBuilder &phone);

} // namespace test

#endif
