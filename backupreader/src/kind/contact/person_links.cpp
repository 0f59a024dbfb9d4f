/*
 * Folds the rows that share a person link into one row that carries all their values. The rows are
 * grouped first and merged afterwards, so that erasing from persons cannot disturb the walk over
 * it; the map's ascending keys put each group in record-id order.
 */
#include "kind/contact/person_links.h"

#include <algorithm>
#include <vector>

#include "kind/contact/contact.h"

namespace br {
namespace {

void Merge(std::map<std::int32_t, Person *> &persons, const std::vector<Person *> &rows)
{
    // rows are in record-id order, so the first preferred one, else the first, keeps.
    auto preferred = std::find_if(rows.begin(), rows.end(), [](const Person *row) { return row->preferredName; });
    Person *keeper = preferred != rows.end() ? *preferred : rows.front();
    std::vector<std::pair<std::string, std::string>> values;
    for (const Person *row : rows)
        for (const auto &value : row->properties)
            if (std::find(values.begin(), values.end(), value) == values.end())
                values.push_back(value);
    // The keeper is itself one of the rows read above, so its own list is replaced only after that
    // loop.
    keeper->properties = std::move(values);
    for (Person *row : rows) {
        if (row == keeper)
            continue;
        // The record id is read from the row, so the map entry has to go before the row is
        // deleted.
        persons.erase(row->recordId);
        VEL_DELETE(row);
    }
}

} // namespace

void MergeLinkedPersons(std::map<std::int32_t, Person *> &persons)
{
    std::map<std::int64_t, std::vector<Person *>> links;
    for (const auto &entry : persons)
        if (VelCheck(entry.second)->personLink > -1)
            links[entry.second->personLink].push_back(entry.second);
    for (const auto &link : links)
        if (link.second.size() > 1)
            Merge(persons, link.second);
}

} // namespace br
