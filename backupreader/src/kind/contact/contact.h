/*
** The address book scanner (KIND_CONTACTS), and the phone book that the
** call-history and messages scanners of the same backup ask for names.
*/
#ifndef CONTACT_H
#define CONTACT_H

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/kind.h"
#include "carve/recovery_marks.h"
#include "kind/contact/number_book.h"

namespace br {

class Person : public VelBase {
public:
    std::int32_t recordId = 0;
    std::string name;
    std::string organization;
    std::string department;
    std::string note;
    std::string birthday;
    std::string jobTitle;
    std::string nickname;
    std::string creationDate;
    std::vector<std::pair<std::string, std::string>> properties; // (label, value), in row order
    std::int64_t personLink = -1; // rows of one person in several account stores share a link
    bool preferredName = true;    // the row of the linked ones whose name shows
    carve::Recovery recovery = carve::Recovery::Live;
};

class Contact : public StreamedKind {
public:
    ~Contact() override;

    // An array with one dictionary per person, ascending record id; empty,
    // never null, when there is no address book.  "properties" is an array of
    // one-entry dictionaries {label: value}, so that two values under one
    // label both survive.
    bool ScanTo(const Catalogue *manifest, std::int32_t flag, ResultSink &sink) override;

    // The name of the first person, by ascending record id, with a value equal
    // to phone; failing that, with the same phone number in another form
    // (NumberMatcher) or the same e-mail address in any case.  Null when
    // there is none.  The text belongs to the scanner.
    const std::string *NameForPhone(const Catalogue *manifest, const char *phone);

private:
    void Load(const Catalogue *manifest);
    using Persons = std::map<std::int32_t, Person *>;
    // The person query: id its record id, then its columns, then rest (the
    // partly-recovered column and the table).
    static std::string PersonQuery(DeviceDatabase &db, const char *id, const char *rest);
    // The persons deleted from the file that it still holds, with their values.
    void LoadRecovered(Persons &into);
    void PutPersons(ResultSink &sink, const Persons &from) const;
    void AddPerson(Persons &into, char **columns);
    void AddAddressPart(char **columns);
    void AddProperty(Persons &of, char **columns);
    // Fills byValue, once: only names for numbers need it.
    void IndexValues();
    // Fills numbers and byEmail, once: only a value that is not found as it is needs them.
    void KeyValues();

    Persons persons;
    std::unordered_map<std::string, const Person *> byValue; // value -> lowest record id
    bool valuesIndexed = false;
    std::unique_ptr<NumberBook> numbers; // in ascending record id
    std::unordered_map<std::string, const Person *> byEmail;  // lower-case address -> lowest record id
    std::map<std::int64_t, std::map<std::string, std::string>> addressParts; // ABMultiValue UID -> key -> part
    const Catalogue *manifest = nullptr;
};

} // namespace br

#endif
