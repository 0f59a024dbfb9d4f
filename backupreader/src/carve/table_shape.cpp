#include "carve/table_shape.h"

#include <strings.h>

#include "kind/device_database.h"

namespace br::carve {
namespace {

// SQLite's rules for a declared type's affinity (type in upper case), in their order.
char Affinity(const std::string &type)
{
    auto has = [&type](const char *part) { return type.find(part) != std::string::npos; };
    // The order decides: a type such as "POINT" contains INT and is therefore 'I', whatever
    // follows.
    if (has("INT"))
        return 'I';
    if (has("CHAR") || has("CLOB") || has("TEXT"))
        return 'T';
    if (type.empty() || has("BLOB"))
        return 'B';
    if (has("REAL") || has("FLOA") || has("DOUB"))
        return 'R';
    return 'N';
}

} // namespace

std::string QuotedSql(const std::string &text, char quote)
{
    std::string quoted(1, quote);
    // A quote inside is appended twice, so it's in single quotes becomes 'it''s'.
    for (char c : text)
        quoted.append(c == quote ? 2 : 1, c);
    return quoted + quote;
}

TableShape::TableShape(DeviceDatabase &db, const char *name) : table(name)
{
    int keys = 0;
    db.Query("select name,upper(type),\"notnull\",pk from pragma_table_info(" + QuotedSql(table, '\'') + ")",
             {"name", "type", "notnull", "pk"}, [&](const DeviceDatabase::Row &row) {
                 ColumnShape column;
                 const std::string type = row.Text("type");
                 column.name = row.Text("name");
                 column.affinity = Affinity(type);
                 column.notNull = row.Integer("notnull") != 0;
                 column.rowid = row.Integer("pk") != 0 && type == "INTEGER";
                 keys += row.Integer("pk") != 0;
                 columns.push_back(column);
             });
    // Only a lone INTEGER PRIMARY KEY stands for the rowid.
    if (keys != 1)
        for (ColumnShape &column : columns)
            column.rowid = false;
    ReadIndexes(db);
}

void TableShape::ReadIndexes(DeviceDatabase &db)
{
    std::vector<std::string> names;
    db.Query("select l.name,m.rootpage from pragma_index_list(" + QuotedSql(table, '\'') +
                 ") l join sqlite_master m on m.type = 'index' and m.name = l.name",
             {"name", "rootpage"}, [&](const DeviceDatabase::Row &row) {
                 names.push_back(row.Text("name"));
                 indexes.push_back({{}, static_cast<std::uint32_t>(row.Integer("rootpage"))});
             });
    for (std::size_t k = 0; k < names.size(); ++k)
        db.Query("select name from pragma_index_info(" + QuotedSql(names[k], '\'') + ") order by seqno", {"name"},
                 [&](const DeviceDatabase::Row &row) { indexes[k].columns.push_back(Index(row.Text("name").c_str())); });
}

const IndexShape *TableShape::IdentityIndex() const
{
    if (identity.size() != 1 || columns[identity.front()].affinity != 'T')
        return nullptr;
    for (const IndexShape &index : indexes)
        if (index.columns == identity && index.root > 1)
            return &index;
    return nullptr;
}

std::size_t TableShape::Index(const char *name) const
{
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (strcasecmp(columns[i].name.c_str(), name) == 0) // SQL names ignore case
            return i;
    return columns.size();
}

TableShape &TableShape::Range(const char *column, std::int64_t least, std::int64_t most)
{
    const std::size_t i = Index(column);
    if (i < columns.size()) {
        columns[i].least = least;
        columns[i].most = most;
    }
    return *this;
}

TableShape &TableShape::Date(const char *column, std::int64_t least, std::int64_t most)
{
    Range(column, least, most);
    if (const std::size_t i = Index(column); i < columns.size())
        columns[i].date = true;
    return *this;
}

TableShape &TableShape::Require(const std::vector<const char *> &names)
{
    for (const char *name : names)
        if (const std::size_t i = Index(name); i < columns.size())
            columns[i].notNull = true;
    return *this;
}

TableShape &TableShape::Identify(const std::vector<const char *> &names)
{
    identity.clear();
    // Names the table lacks are skipped, so the identity may come out shorter, or empty.
    for (const char *name : names)
        if (const std::size_t i = Index(name); i < columns.size())
            identity.push_back(i);
    return *this;
}

bool TableShape::Allows(std::size_t column, std::int64_t type) const
{
    const ColumnShape &shape = columns[column];
    // Tested before NOT NULL, because the record holds NULL here even when the column is declared
    // NOT NULL.
    if (shape.rowid)
        return type == 0;
    if (type == 0)
        return !shape.notNull;
    if (SerialLength(type) < 0)
        return false;
    switch (shape.affinity) {
    case 'T':
        // Odd types from 13 up are text; NULL was dealt with above, and even types, being blobs,
        // are refused.
        return type >= 13 && type % 2 == 1; // numbers turn into text here
    case 'B':
        return true;
    default:
        return type <= 9; // integral reals are stored as integers
    }
}

bool TableShape::Plausible(std::size_t column, const FieldValue &value) const
{
    const ColumnShape &shape = columns[column];
    switch (value.kind) {
    case FieldValue::Kind::Integer:
        // Zero passes whatever the range. A column without a range keeps the full 64-bit limits,
        // so any integer passes.
        return value.integer == 0 || (value.integer >= shape.least && value.integer <= shape.most);
    // A NaN fails every comparison here and so is not plausible.
    case FieldValue::Kind::Real:
        return value.real == 0 || (value.real >= static_cast<double>(shape.least) &&
                                   value.real <= static_cast<double>(shape.most));
    case FieldValue::Kind::Text:
        return IsCleanText({reinterpret_cast<const std::uint8_t *>(value.bytes.data()), value.bytes.size()});
    default:
        return true;
    }
}

bool TableShape::Dated(const std::vector<FieldValue> &fields) const
{
    bool dated = false;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!columns[i].date)
            continue;
        dated = true;
        const FieldValue &field = fields[i];
        if ((field.kind == FieldValue::Kind::Integer && field.integer != 0) ||
            (field.kind == FieldValue::Kind::Real && field.real != 0) || field.kind == FieldValue::Kind::Lost)
            return true;
    }
    return !dated;
}

} // namespace br::carve
