/*
** Phone numbers compared as the numbers they are, not as texts: "+1 (555)
** 010-9999", "555-010-9999" and "+15550109999" are one number.  Both sides
** are read with libphonenumber for the backup's region and compared in
** E.164.  The region is the most frequent country of the backup's latest calls,
** else that of the device's own number; without one only equal texts match.
*/
#ifndef NUMBER_MATCHER_H
#define NUMBER_MATCHER_H

#include <optional>
#include <string>

namespace br {

class Catalogue;

class NumberMatcher {
public:
    // region: two letters ("SE"); "" or one libphonenumber does not know gives no keys.
    explicit NumberMatcher(const std::string &region);

    bool HasRegion() const { return !region.empty(); }

    // text as an E.164 number, or "" when it is none in the region (an
    // e-mail address, a name, too few or too many digits).
    std::string Key(const std::string &text) const;

    // The digits of a text written with digits and punctuation only (spaces,
    // dots, dashes, brackets), after the plus it may begin with; none for any
    // other text.
    static std::optional<std::string> Digits(const std::string &text);

    // The region of the backup's numbers, or "".
    static std::string BackupRegion(const Catalogue &catalogue);

private:
    std::string region;
};

} // namespace br

#endif
