/*
 * Writes contacts as vCard 4.0, one card after another in a single string. The named fields map
 * straight to properties, while the remaining label and value pairs carry no kind, so each is
 * sorted by the look of its value into e-mail, phone, link or postal address. Empty fields are
 * mostly left out, and texts are escaped before they are appended.
 */
#include "domain/export_vcard.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "domain/content_lines.h"
#include "domain/domain_export.h"

namespace {

// Needs three digits and no character outside the list: "+1 (555) 010-0199" passes, while "12 Main
// St" fails by its letters.
bool IsPhoneNumber(const std::string &value)
{
    const int digits = static_cast<int>(std::count_if(value.begin(), value.end(), ::isdigit));
    return digits >= 3 && value.find_first_not_of("+0123456789 ()-./#*,;pwPW") == std::string::npos;
}

bool IsEmail(const std::string &value)
{
    const std::size_t at = value.find('@');
    return at != std::string::npos && at > 0 && value.find(' ') == std::string::npos;
}

bool IsUrl(const std::string &value)
{
    return value.compare(0, 7, "http://") == 0 || value.compare(0, 8, "https://") == 0 ||
           value.compare(0, 4, "www.") == 0;
}

// The label as a TYPE parameter: the address book's usual ones by their vCard names, others quoted.
std::string TypeOf(const std::string &label)
{
    // Lower case serves the comparison only; a label of the user's own keeps its capitals.
    std::string lower = label;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "mobile" || lower == "iphone")
        return ";TYPE=cell";
    if (lower == "home" || lower == "work")
        return ";TYPE=" + lower;
    if (lower.empty())
        return "";
    // A double quote would end the quoted parameter early and a line break would end the line, so
    // both are dropped from the label.
    std::string quoted;
    for (char c : label)
        if (c != '"' && c != '\r' && c != '\n')
            quoted += c;
    return ";TYPE=\"" + quoted + "\"";
}

void AppendProperty(std::string &card, const std::string &label, const std::string &value)
{
    const std::string type = TypeOf(label);
    if (IsEmail(value))
        AppendLine(card, "EMAIL" + type, EscapeText(value));
    else if (IsPhoneNumber(value))
        AppendLine(card, "TEL" + type + ";VALUE=text", EscapeText(value));
    else if (IsUrl(value) && (IsSafeUri(value) || value.compare(0, 4, "www.") == 0))
        AppendLine(card, "URL" + type, UriValue(value));
    else // a postal address, as one text in the street part: the reader does not tell its parts apart
        AppendLine(card, "ADR" + type, ";;" + EscapeText(value) + ";;;;");
}

// A birthday the reader gave as a date goes out as one ("19910412"); any
// other text as text.
void AppendBirthday(std::string &out, const std::string &birthday)
{
    // The extra %c must stay unfilled: "1991-04-12" gives 3, while "1991-4-12x", also ten
    // characters, gives 4 and goes out as text.
    int y = 0, m = 0, d = 0;
    char end = 0;
    if (birthday.size() == 10 && std::sscanf(birthday.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &end) == 3) {
        char date[16];
        std::snprintf(date, sizeof date, "%04d%02d%02d", y, m, d);
        AppendLine(out, "BDAY", date);
    } else {
        AppendLine(out, "BDAY;VALUE=text", EscapeText(birthday));
    }
}

void AppendCard(std::string &out, const Contact &contact)
{
    AppendLine(out, "BEGIN", "VCARD");
    AppendLine(out, "VERSION", "4.0");
    // A contact without a name, such as a company, is shown under its organization.
    const wxString shown = !contact.name.empty() ? contact.name : contact.organization;
    AppendLine(out, "FN", EscapeText(DomainExport::Utf8(shown)));
    // The semicolon is written even when one side is empty, so a department alone gives ";Sales"
    // and is not read as the organization.
    if (!contact.organization.empty() || !contact.department.empty())
        AppendLine(out, "ORG", EscapeText(DomainExport::Utf8(contact.organization)) + ";" + EscapeText(DomainExport::Utf8(contact.department)));
    const std::pair<const char *, const wxString *> texts[] = {
        {"TITLE", &contact.jobTitle}, {"NICKNAME", &contact.nickName}, {"NOTE", &contact.note}};
    for (const auto &[name, text] : texts)
        if (!text->empty())
            AppendLine(out, name, EscapeText(DomainExport::Utf8(*text)));
    if (!contact.birthday.empty())
        AppendBirthday(out, DomainExport::Utf8(contact.birthday));
    for (const auto &[label, value] : contact.properties)
        if (!value.empty())
            AppendProperty(out, DomainExport::Utf8(label), DomainExport::Utf8(value));
    AppendLine(out, "END", "VCARD");
}

} // namespace

std::string VCards(const RecordList &contacts, const std::vector<int> &indices)
{
    std::string out;
    // Cards follow the order of indices, and an index outside the list is passed over.
    for (int index : indices)
        if (index >= 0 && index < static_cast<int>(contacts.size()))
            AppendCard(out, *static_cast<const Contact *>(VelCheck(contacts[index])));
    return out;
}
