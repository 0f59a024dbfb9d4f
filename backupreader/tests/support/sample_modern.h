/*
** The modern sample backup: "Erik’s iPhone 15" on iOS 17.4, with the
** databases of today's iOS for all ten categories, written from their real
** table definitions.
*/
#ifndef SAMPLE_MODERN_H
#define SAMPLE_MODERN_H

#include <string>

namespace test {

// Writes the modern sample under root; the three databases whose form did not
// change come from the classic sample's contents.
void WriteModernSample(const std::string &root, const std::string &addressBookSql, const std::string &calendarSql,
                       const std::string &bookmarksSql);

} // namespace test

#endif
