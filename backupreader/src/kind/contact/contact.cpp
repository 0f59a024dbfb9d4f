/*
** Reads Library/AddressBook/AddressBook.sqlitedb: one Person per ABPerson row
** and its labelled values from ABMultiValue, a postal address made from its
** ABMultiValueEntry parts.  Rows of one person kept by several account stores
** become one contact.  Once persons are held they are never read again.
*/
#include "kind/contact/contact.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kind/contact/person_links.h"
#include "kind/device_database.h"
#include "carve/recovered_table.h"
#include "catalogue/catalogue.h"
#include "result/result_sink.h"
#include "util/utils.h"

namespace br {
namespace {

const char kDomain[] = "HomeDomain";
const char kRelativePath[] = "Library/AddressBook/AddressBook.sqlitedb";

const char kPersonQuery[] =
    " as record_id, (ifnull(First,'')||' '|| ifnull(Middle,'')|| ' ' || "
    "ifnull(Last,'')) as name,Organization,Department,Note,Birthday,JobTitle,Nickname,"
    "CreationDate,";
const char kLinkColumns[] = "PersonLink,IsPreferredName,";
const char kNoLinkColumns[] = "-1,1,";

const char kMultiValueQuery[] =
    "select  m.record_id, l.value as type,m.value,m.property,m.UID from ABMultiValue m left join "
    "ABMultiValueLabel l on l.rowid=m.label;";
// The values of persons deleted from the file, live or deleted themselves.
const char kRecoveredMultiValueQuery[] =
    "select m.record_id, l.value as type,m.value,m.property,m.UID from (select record_id,label,value,property,UID "
    "from ABMultiValue union all select record_id,label,value,property,UID from recovered_ABMultiValue) m "
    "left join ABMultiValueLabel l on l.rowid=m.label where m.record_id in (select ROWID from recovered_ABPerson)";

// The values deleted with a person the file no longer holds.
const char kOrphanedValuesQuery[] =
    "select m.record_id, l.value as type,m.value,m.property,m.UID from recovered_ABMultiValue m "
    "left join ABMultiValueLabel l on l.rowid=m.label where m.record_id not in (select ROWID from ABPerson) "
    "and m.record_id not in (select ROWID from recovered_ABPerson where ROWID is not null) order by m.record_id";

const char kAddressPartQuery[] = "select e.parent_id,k.value,e.value from ABMultiValueEntry e "
                                 "join ABMultiValueEntryKey k on k.rowid = e.key";
const std::int64_t kPostalAddress = 5;
const char *const kAddressOrder[] = {"Street", "City", "State", "ZIP", "Country"};

// Built-in labels are stored wrapped as _$!<Mobile>!$_.
std::string Label(const char *column)
{
    if (column == nullptr)
        return std::string();
    const char *open = std::strstr(column, "_$!<");
    if (open == nullptr)
        return column;
    open += 4;
    const char *close = std::strstr(open, ">!$_");
    return close != nullptr ? std::string(open, close) : std::string(open);
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Value(const char *column)
{
    if (column == nullptr || *column == '\0')
        return std::string();
    if (IsDigitsOr(column, '-'))
        return JoinTokens(column, "-", nullptr);
    return column;
}

// A birthday is a date, the same in every zone: the device keeps it as noon
// UTC of that day, in Cocoa seconds or as ISO 8601 text.
std::string Birthday(const char *column)
{
    if (column == nullptr || *column == '\0')
        return std::string();
    char *end = nullptr;
    const double seconds = std::strtod(column, &end);
    if (end != column && *end == '\0' && std::isfinite(seconds) && std::fabs(seconds) < 1e15)
        return FormatMacDate(static_cast<std::int64_t>(std::floor(seconds)));
    const std::string_view text(column);
    const auto dateChar = [](char c) { return c == '-' || std::isdigit(static_cast<unsigned char>(c)) != 0; };
    const bool isoDate =
        text.size() >= 10 && text[4] == '-' && text[7] == '-' && std::all_of(text.begin(), text.begin() + 10, dateChar);
    return isoDate ? std::string(text.substr(0, 10)) : std::string(text);
}

} // namespace

Contact::~Contact()
{
    for (auto &entry : persons)
        VEL_DELETE(entry.second);
}

void Contact::AddPerson(Persons &into, char **columns)
{
    Person *person = VEL_NEW(new Person);
    person->recordId = static_cast<std::int32_t>(ReadInteger(columns[0]));
    person->name = JoinTokens(columns[1], " ", " ");
    person->organization = MakeString(columns[2]);
    if (person->name.empty())
        person->name = person->organization; // a business card names no person
    person->department = MakeString(columns[3]);
    person->note = MakeString(columns[4]);
    person->birthday = Birthday(columns[5]);
    person->jobTitle = MakeString(columns[6]);
    person->nickname = MakeString(columns[7]);
    if (columns[8] != nullptr && *columns[8] != '\0')
        person->creationDate = FormatMacTime(static_cast<std::int32_t>(ReadInteger(columns[8])));
    person->personLink = columns[9] != nullptr ? ReadInteger(columns[9]) : -1;
    person->preferredName = columns[10] == nullptr || ReadInteger(columns[10]) == 1;
    if (columns[11] != nullptr)
        person->recovery = ReadInteger(columns[11]) != 0 ? carve::Recovery::Partly : carve::Recovery::Whole;
    Person *&slot = into[person->recordId];
    VEL_DELETE(slot); // rowids are unique; a repeat replaces, never leaks
    slot = person;
}

void Contact::AddAddressPart(char **columns)
{
    if (columns[1] != nullptr && columns[2] != nullptr)
        addressParts[ReadInteger(columns[0])][columns[1]] = columns[2];
}

void Contact::AddProperty(Persons &of, char **columns)
{
    auto found = of.find(static_cast<std::int32_t>(ReadInteger(columns[0])));
    if (found == of.end())
        return;
    std::string value = Value(columns[2]);
    auto parts = addressParts.find(ReadInteger(columns[4]));
    if (value.empty() && ReadInteger(columns[3]) == kPostalAddress && parts != addressParts.end()) {
        for (const char *key : kAddressOrder) {
            auto part = parts->second.find(key);
            if (part != parts->second.end() && !part->second.empty())
                value += (value.empty() ? "" : ", ") + part->second;
        }
    }
    VelCheck(found->second)->properties.emplace_back(Label(columns[1]), value);
}

void Contact::Load(const Catalogue *from)
{
    manifest = from;
    DeviceDatabase db(*VelCheck(manifest), kDomain, kRelativePath);
    if (!db.IsOpen())
        return;
    if (db.Run(PersonQuery(db, "rowid", "NULL from ABPerson").c_str(), [this](char **row) { AddPerson(persons, row); })) {
        db.Run(kAddressPartQuery, [this](char **row) { AddAddressPart(row); });
        db.Run(kMultiValueQuery, [this](char **row) { AddProperty(persons, row); });
    }
    addressParts.clear();
    MergeLinkedPersons(persons);
}

std::string Contact::PersonQuery(DeviceDatabase &db, const char *id, const char *rest)
{
    const std::vector<std::string> columns = db.Columns("ABPerson");
    const bool linked = std::find(columns.begin(), columns.end(), "PersonLink") != columns.end() &&
                        std::find(columns.begin(), columns.end(), "IsPreferredName") != columns.end();
    return std::string("select ") + id + kPersonQuery + (linked ? kLinkColumns : kNoLinkColumns) + rest;
}

void Contact::LoadRecovered(Persons &into)
{
    DeviceDatabase db(*VelCheck(manifest), kDomain, kRelativePath);
    if (db.Columns("ABPerson").empty() || db.Columns("ABMultiValue").empty())
        return;
    carve::LoadRecoveredRows(db, "ABPerson");
    carve::LoadRecoveredRows(db, "ABMultiValue");
    // A person whose record id was lost is numbered below zero, apart from the others.
    db.Run(PersonQuery(db, "coalesce(ROWID,-_rowid_)", "recovered_partly from recovered_ABPerson").c_str(),
           [this, &into](char **row) { AddPerson(into, row); });
    db.Run(kAddressPartQuery, [this](char **row) { AddAddressPart(row); });
    db.Run(kRecoveredMultiValueQuery, [this, &into](char **row) { AddProperty(into, row); });
    // Numbers and addresses whose person is gone are still shown, as a
    // nameless contact of their own, partly recovered.
    db.Run(kOrphanedValuesQuery, [this, &into](char **row) {
        const auto id = static_cast<std::int32_t>(ReadInteger(row[0]));
        Person *&owner = into[id];
        if (owner == nullptr) {
            owner = VEL_NEW(new Person);
            owner->recordId = id;
            owner->recovery = carve::Recovery::Partly;
        }
        AddProperty(into, row);
    });
    addressParts.clear();
}

bool Contact::ScanTo(const Catalogue *from, std::int32_t, ResultSink &sink)
{
    if (persons.empty())
        Load(from);
    sink.BeginArray();
    PutPersons(sink, persons);
    // Deleted persons are read on every scan that asks and kept apart: they
    // name no one in calls and messages.
    if (recoveredRows && manifest != nullptr) {
        Persons recovered;
        LoadRecovered(recovered);
        PutPersons(sink, recovered);
        for (auto &entry : recovered)
            VEL_DELETE(entry.second);
    }
    sink.End();
    return true;
}

void Contact::PutPersons(ResultSink &sink, const Persons &from) const
{
    for (const auto &entry : from) {
        const Person *person = VelCheck(entry.second);
        sink.BeginDict();
        sink.Uint("id", static_cast<std::uint64_t>(std::max<std::int64_t>(person->recordId, 0)));
        sink.Text("name", person->name);
        sink.Text("organization", person->organization);
        sink.Text("department", person->department);
        sink.Text("note", person->note);
        sink.Text("birthday", person->birthday);
        sink.Text("jobTitle", person->jobTitle);
        sink.Text("nickName", person->nickname);
        sink.Text("creationDate", person->creationDate);
        sink.Key("properties");
        sink.BeginArray();
        for (const auto &property : person->properties) {
            sink.BeginDict();
            sink.Text(property.first.c_str(), property.second);
            sink.End();
        }
        sink.End();
        carve::PutRecovery(sink, person->recovery);
        sink.End();
    }
}

const std::string *Contact::NameForPhone(const Catalogue *from, const char *phone)
{
    if (phone == nullptr)
        return nullptr;
    if (persons.empty())
        Load(from);
    IndexValues();
    auto found = byValue.find(phone);
    if (found != byValue.end())
        return &VelCheck(found->second)->name;
    if (persons.empty())
        return nullptr;
    KeyValues();
    if (std::strchr(phone, '@') == nullptr) {
        const Person *person = numbers->Find(phone);
        return person != nullptr ? &VelCheck(person)->name : nullptr;
    }
    const auto match = byEmail.find(Lower(phone));
    return match != byEmail.end() ? &VelCheck(match->second)->name : nullptr;
}

void Contact::IndexValues()
{
    if (valuesIndexed)
        return;
    valuesIndexed = true;
    for (const auto &entry : persons)
        for (const auto &property : entry.second->properties)
            if (!property.second.empty())
                byValue.emplace(property.second, entry.second);
}

void Contact::KeyValues()
{
    if (numbers != nullptr)
        return;
    numbers = std::make_unique<NumberBook>(NumberMatcher::BackupRegion(*VelCheck(manifest)));
    for (const auto &entry : persons)
        for (const auto &property : entry.second->properties) {
            const std::string &value = property.second;
            if (value.find('@') != std::string::npos)
                byEmail.emplace(Lower(value), entry.second);
            else
                numbers->Add(value, entry.second);
        }
}

} // namespace br
