/*
** Voice memos of newer iOS: CloudRecordings.db (table ZCLOUDRECORDING) in
** MediaDomain Media/Recordings/, and the stores of the Voice Memos app group
** (AppDomainGroup-group.com.apple.VoiceMemos.shared Recordings/).  Each memo's
** audio is looked up directly beside its database by the file name of ZPATH.
*/
#ifndef SCHEMA_CLOUD_RECORDINGS_H
#define SCHEMA_CLOUD_RECORDINGS_H

#include <vector>

namespace br {

class Catalogue;
class VoiceMemos;

// Appends the memos of every such store, in Z_PK order and made with VEL_NEW;
// a memo is named by its title (the custom label the table has), else its
// file name.
void ReadCloudRecordings(const Catalogue &catalogue, std::vector<VoiceMemos *> &memos);

} // namespace br

#endif
