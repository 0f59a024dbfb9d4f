/*
** The exit codes of backupreader-cli, as its manual page lists them.
*/
#ifndef EXIT_CODES_H
#define EXIT_CODES_H

const int kUnknownBackup = 1;
const int kUsage = 2;
const int kWrongPassword = 3;
const int kCannotUnlock = 4;
const int kCannotWrite = 5;  // OUT, or the copy's own files, cannot be written
const int kNotAllCopied = 6; // some stored files could not be copied; each is named

#endif
