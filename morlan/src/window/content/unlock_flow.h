/*
** Opening an encrypted backup from the backup list: the password dialog, the
** key derivation on a worker thread with a gauge, and the answers to a wrong
** password or a backup that cannot be opened.
*/
#ifndef UNLOCK_FLOW_H
#define UNLOCK_FLOW_H

class wxWindow;
class Device;

// True when device is open (or was never locked); false when the user
// cancelled or the backup cannot be opened.  GUI thread.
bool UnlockDevice(wxWindow *parent, Device *device);

#endif
