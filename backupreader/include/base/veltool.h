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

/* Nonzero when the host stores integers little-endian. */
int VELIsLittleEndian(void);

/* Writes the UTF-8 form of the UTF-16 code unit at unit (length 2 bytes) into
   out, which holds 4 zeroed bytes: a lone surrogate becomes U+FFFD.  */
void VELOneUnicode2UTF8(const void *unit, int length, char *out);

#ifdef __cplusplus
}
#endif

#endif
