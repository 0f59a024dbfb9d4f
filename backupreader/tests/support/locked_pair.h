/*
** The same small backup twice under a root, "plain" and "locked", the second
** encrypted as its layout's iOS versions do it, with the faults encrypted
** backups have: a stored file that does not decrypt (sms.db), one the
** catalogue lists but the backup lacks (IMG_0002.JPG), and recorded sizes
** taken before the notes grew and after the contacts shrank.
*/
#ifndef LOCKED_PAIR_H
#define LOCKED_PAIR_H

#include <string>

#include "support/backup_builder.h"
#include "support/backup_encryptor.h"

namespace test {

void WriteLockedPair(const std::string &root, Layout layout, const EncryptedBag &bag);

} // namespace test

#endif
