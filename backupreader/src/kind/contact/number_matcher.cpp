#include "kind/contact/number_matcher.h"

#include <cctype>
#include <map>
#include <memory>
#include <phonenumbers/phonenumberutil.h>
#include <plist/plist.h>

#include "catalogue/catalogue.h"
#include "kind/device_database.h"
#include "plist/plist_file.h"

namespace br {
namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

const char kCallDomain[] = "HomeDomain";
const char kCallPath[] = "Library/CallHistoryDB/CallHistory.storedata";

bool IsKnownRegion(const std::string &region)
{
    return region.size() == 2 && PhoneNumberUtil::GetInstance()->GetCountryCodeForRegion(region) != 0;
}

// The country most of the latest 1,000 calls were made in, as iOS 8 on
// records it (where the owner lives now); of two as frequent, the first in
// the alphabet.  The latest calls come by the primary key, without reading
// the whole table.
std::string CallRegion(const Catalogue &catalogue)
{
    DeviceDatabase db(catalogue, kCallDomain, kCallPath);
    std::map<std::string, std::size_t> counts;
    if (db.IsOpen() && !db.Columns("ZCALLRECORD").empty())
        db.Query("select ZISO_COUNTRY_CODE from ZCALLRECORD order by Z_PK desc limit 1000", {"region"},
                 [&counts](const DeviceDatabase::Row &row) {
                     const std::string_view code = row.Bytes("region");
                     if (code.size() == 2)
                         ++counts[{static_cast<char>(std::toupper(static_cast<unsigned char>(code[0]))),
                                   static_cast<char>(std::toupper(static_cast<unsigned char>(code[1])))}];
                 });
    std::string region;
    std::size_t most = 0;
    for (const auto &[code, count] : counts)
        if (count > most) {
            region = code;
            most = count;
        }
    return region;
}

// The region of the device's own number in Info.plist, written with its country code.
std::string OwnNumberRegion(const Catalogue &catalogue)
{
    std::unique_ptr<void, void (*)(plist_t)> info(
        ReadPlistFile(catalogue.BackupFolder() + "Info.plist", kMostFactsPlistBytes), plist_free);
    if (info == nullptr || plist_get_node_type(info.get()) != PLIST_DICT)
        return std::string();
    const std::optional<std::string> own = PlistText(plist_dict_get_item(info.get(), "Phone Number"));
    const PhoneNumberUtil *util = PhoneNumberUtil::GetInstance();
    PhoneNumber number;
    std::string region;
    if (own && util->Parse(*own, "ZZ", &number) == PhoneNumberUtil::NO_PARSING_ERROR)
        util->GetRegionCodeForNumber(number, &region);
    return region;
}

// A number written with digits and punctuation only is parsed a third faster
// without the punctuation, which libphonenumber would drop anyway; other texts
// (letters, extensions, fewer than three digits) stay as they are.
std::string Compact(const std::string &text)
{
    const std::optional<std::string> digits = NumberMatcher::Digits(text);
    return digits && digits->size() - (digits->rfind('+', 0) == 0) >= 3 ? *digits : text;
}

} // namespace

std::optional<std::string> NumberMatcher::Digits(const std::string &text)
{
    std::string digits;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= '0' && c <= '9') || (c == '+' && i == 0))
            digits += c;
        else if (c != ' ' && c != '-' && c != '.' && c != '(' && c != ')')
            return std::nullopt;
    }
    return digits;
}

NumberMatcher::NumberMatcher(const std::string &region) : region(IsKnownRegion(region) ? region : std::string()) {}

std::string NumberMatcher::Key(const std::string &text) const
{
    if (region.empty() || text.find('@') != std::string::npos)
        return std::string();
    const PhoneNumberUtil *util = PhoneNumberUtil::GetInstance();
    PhoneNumber number;
    std::string key;
    if (util->Parse(Compact(text), region, &number) == PhoneNumberUtil::NO_PARSING_ERROR &&
        util->IsPossibleNumber(number))
        util->Format(number, PhoneNumberUtil::E164, &key);
    return key;
}

std::string NumberMatcher::BackupRegion(const Catalogue &catalogue)
{
    const std::string calls = CallRegion(catalogue);
    return IsKnownRegion(calls) ? calls : OwnNumberRegion(catalogue);
}

} // namespace br
