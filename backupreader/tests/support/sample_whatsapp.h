/*
** WhatsApp in the modern sample: a one-to-one chat and a group, a picture,
** a voice note, a location, a sticker and a document the backup lacks,
** replies, reactions, a deleted message the -wal leaves behind.
*/
#ifndef SAMPLE_WHATSAPP_H
#define SAMPLE_WHATSAPP_H

namespace test {

class BackupBuilder;

void AddWhatsApp(BackupBuilder &phone);

} // namespace test

#endif
