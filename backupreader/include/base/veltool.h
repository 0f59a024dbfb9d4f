/*
** The four file and text helpers that both deliverables link.  Paths are
** NUL-terminated UTF-8.
*/
#ifndef VELTOOL_H
#define VELTOOL_H

#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Size in bytes of the file at path; 0 when it is missing, not a regular file or empty. */
uint64_t VELGetFileSize(const char *path);

/* fopen on a UTF-8 path; the caller closes the stream with fclose. */
FILE *VELfopen(const char *path, const char *mode);

/* A read-only descriptor of the file at path when it is a regular file and
   not a symbolic link, else -1; never blocks (a named pipe, a device).  For
   files of a backup, which may come from anyone.  The caller closes it. */
int VELOpenRegularFile(const char *path);

/* VELOpenRegularFile as a stream for reading, or null; the caller closes it with fclose. */
FILE *VELfopenRegularFile(const char *path);

/* Nonzero when the host stores integers little-endian. */
int VELIsLittleEndian(void);

/* Writes the UTF-8 form of the UTF-16 code unit at unit (length 2 bytes) into
   out, which holds 4 zeroed bytes: a lone surrogate becomes U+FFFD.  */
void VELOneUnicode2UTF8(const void *unit, int length, char *out);

#ifdef __cplusplus
}
#endif

#endif
