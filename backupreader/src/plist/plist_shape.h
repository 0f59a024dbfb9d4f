/*
** A look at a property list's shape before libplist builds a tree of it.
** libplist parses nested containers recursively (a few thousand levels
** crash it) and copies every reference of a binary list, so one object
** referred to twice at each of thirty levels becomes a billion nodes.
** Devices nest a few dozen levels at most and share only scalars.
*/
#ifndef PLIST_SHAPE_H
#define PLIST_SHAPE_H

#include <cstddef>

namespace br {

// Deeper nesting than any device writes, by far.
constexpr unsigned kMostPlistDepth = 512;

// True when the binary property list nests containers at most maxDepth
// deep, has no reference cycle, and its tree has no more nodes than it has
// bytes (sharing containers is what a crafted list does to grow).
bool BinaryPlistFits(const char *data, std::size_t size, unsigned maxDepth = kMostPlistDepth);

// True when the XML property list nests <dict> and <array> at most
// maxDepth deep.
bool XmlPlistFits(const char *data, std::size_t size, unsigned maxDepth = kMostPlistDepth);

} // namespace br

#endif
