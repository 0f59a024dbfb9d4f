/*
** The text of a message's attributedBody: an NSMutableAttributedString
** archived by NSArchiver as a little-endian "typedstream".  Only the plain
** string is taken: after the 13-byte header ("\x04\x0bstreamtyped") and the
** first NSString class name comes the type marker 84 01 2B ('+', UTF-8 with a
** length), the length as a typedstream integer (one byte below 0x80; 0x81 and
** two bytes; 0x82 and four bytes, little-endian) and exactly that many bytes.
*/
#ifndef TYPEDSTREAM_H
#define TYPEDSTREAM_H

#include <string>
#include <string_view>

namespace br {

// The string, or "" when the blob is not such an archive or is cut short
// (a length that runs past the end is refused, never read past).
std::string AttributedBodyText(std::string_view blob);

} // namespace br

#endif
