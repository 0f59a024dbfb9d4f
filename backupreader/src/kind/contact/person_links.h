/*
** One person, several rows: each account store keeps its own copy of a
** contact, and the copies share ABPerson.PersonLink (> -1).
*/
#ifndef PERSON_LINKS_H
#define PERSON_LINKS_H

#include <cstdint>
#include <map>

namespace br {

class Person;

// Makes each set of linked persons one: the row marked IsPreferredName (else
// the lowest record id) keeps its name and place and gets the values of all
// the rows in record-id order, each label and value pair once; the other rows
// are deleted.
void MergeLinkedPersons(std::map<std::int32_t, Person *> &persons);

} // namespace br

#endif
