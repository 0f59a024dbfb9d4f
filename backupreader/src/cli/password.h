/*
** Where the command-line tool gets the password of an encrypted backup:
** never from its own arguments, which every user of the machine can read.
** The password is read into a secret page of its own and goes with it; the
** environment's copy is overwritten and removed once read.
*/
#ifndef PASSWORD_H
#define PASSWORD_H

#include "util/secret_page.h"

// Reads the password into secret as a NUL-terminated text: one line of
// standard input when fromStdin is set; else BACKUPREADER_PASSWORD; else,
// when standard input is a terminal, a prompt on the terminal without echo.
// False when none of these gives one, or it is longer than secret holds.
bool ReadPassword(bool fromStdin, br::SecretPage &secret);

#endif
