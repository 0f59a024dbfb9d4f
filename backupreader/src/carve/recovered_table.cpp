#include "carve/recovered_table.h"

#include <memory>
#include <unordered_map>
#include <sqlite3.h>

#include "carve/deleted_rows.h"
#include "carve/device_tables.h"
#include "carve/index_rowids.h"
#include "kind/device_database.h"

namespace br::carve {
namespace {

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)>;

// A name from the database's own schema, quoted so that it stays a name.
std::string Quoted(const std::string &name)
{
    return QuotedSql(name, '"');
}

Statement Prepare(sqlite3 *db, const std::string &sql)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    // SQLite leaves statement null when the SQL does not compile, so callers test the result
    // before using it; unique_ptr does not call the finalizer on null.
    return Statement(statement, sqlite3_finalize);
}

void Bind(sqlite3_stmt *statement, int index, const FieldValue &field)
{
    switch (field.kind) {
    case FieldValue::Kind::Integer:
        sqlite3_bind_int64(statement, index, field.integer);
        break;
    case FieldValue::Kind::Real:
        sqlite3_bind_double(statement, index, field.real);
        break;
    case FieldValue::Kind::Text:
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the binding does not depend on how
        // long the row lives. data() is not null for an empty string, so empty text stays text
        // instead of becoming NULL.
        sqlite3_bind_text(statement, index, field.bytes.data(), static_cast<int>(field.bytes.size()), SQLITE_TRANSIENT);
        break;
    case FieldValue::Kind::Blob:
        sqlite3_bind_blob(statement, index, field.bytes.data(), static_cast<int>(field.bytes.size()), SQLITE_TRANSIENT);
        break;
    default:
        // Null and Lost both become NULL; recovered_partly tells that something was lost, but not
        // which column.
        sqlite3_bind_null(statement, index);
    }
}

// Asks the live table about carved rows, each kind of question prepared once.
class LiveRows {
public:
    LiveRows(sqlite3 *db, const TableShape &shape) : db(db), shape(shape) {}

    // An earlier state of a live row shares its identity; without one known
    // (or set), its rowid; without that, all of its values.
    bool Has(const CarvedRow &row)
    {
        bool identified = !shape.Identity().empty();
        for (std::size_t i : shape.Identity())
            identified = identified && row.fields[i].kind != FieldValue::Kind::Lost &&
                         row.fields[i].kind != FieldValue::Kind::Null;
        if (identified)
            return HasValues(row, shape.Identity());
        if (row.rowidKnown)
            return HasRowid(row.rowid);
        std::vector<std::size_t> values;
        for (std::size_t i = 0; i < shape.Columns().size(); ++i)
            if (!shape.Columns()[i].rowid)
                values.push_back(i);
        return HasValues(row, values);
    }

    bool HasRowid(std::int64_t rowid)
    {
        sqlite3_stmt *statement = Question("select 1 from main." + Quoted(shape.Table()) + " where rowid = ?");
        if (statement == nullptr)
            return true;
        sqlite3_bind_int64(statement, 1, rowid);
        return sqlite3_step(statement) == SQLITE_ROW;
    }

private:
    // Whether a live row has row's values in columns (those not lost).
    bool HasValues(const CarvedRow &row, const std::vector<std::size_t> &columns)
    {
        std::string sql = "select 1 from main." + Quoted(shape.Table()) + " where 1";
        std::vector<std::size_t> used;
        for (std::size_t i : columns)
            if (row.fields[i].kind != FieldValue::Kind::Lost) {
                sql += " and " + Quoted(shape.Columns()[i].name) + " is ?";
                used.push_back(i);
            }
        sqlite3_stmt *statement = Question(sql + " limit 1");
        if (statement == nullptr)
            return true; // cannot tell: the row is not shown
        for (std::size_t k = 0; k < used.size(); ++k)
            Bind(statement, static_cast<int>(k + 1), row.fields[used[k]]);
        return sqlite3_step(statement) == SQLITE_ROW;
    }

    // The statement of sql, reset for new values; null when it cannot be prepared.
    sqlite3_stmt *Question(const std::string &sql)
    {
        auto found = asked.find(sql);
        if (found == asked.end())
            found = asked.emplace(sql, Prepare(db, sql)).first;
        sqlite3_stmt *statement = found->second.get();
        if (statement != nullptr) {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
        return statement;
    }

    sqlite3 *db;
    const TableShape &shape;
    std::unordered_map<std::string, Statement> asked;
};

} // namespace

std::string RecoveredTableName(const std::string &table)
{
    return "recovered_" + table;
}

namespace {

// Puts rows carved for shape's table that are no live row into its temporary table.
std::size_t LoadRows(DeviceDatabase &db, const TableShape &shape, std::vector<CarvedRow> carved)
{
    sqlite3 *connection = db.Connection();
    if (connection == nullptr || shape.Columns().empty())
        return 0;
    std::string columns, marks;
    for (const ColumnShape &column : shape.Columns()) {
        columns += Quoted(column.name) + ",";
        marks += "?,";
    }
    const std::string name = "temp." + Quoted(RecoveredTableName(shape.Table()));
    // In memory: nothing goes to a file, beside the backup or elsewhere.
    const std::string create = "pragma temp_store = memory; drop table if exists " + name + "; create table " + name +
                               " (" + columns + "recovered_partly)";
    if (sqlite3_exec(connection, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return 0;
    const Statement insert = Prepare(connection, "insert into " + name + " values (" + marks + "?)");
    if (!insert)
        return 0;
    std::size_t count = 0;
    LiveRows live(connection, shape);
    for (CarvedRow &row : carved) {
        if (live.Has(row))
            continue;
        // A rowid read elsewhere that a live row holds now was given again.
        if (row.rowidFound && live.HasRowid(row.rowid))
            ForgetRowid(row, shape);
        for (std::size_t i = 0; i < row.fields.size(); ++i)
            Bind(insert.get(), static_cast<int>(i + 1), row.fields[i]);
        sqlite3_bind_int(insert.get(), static_cast<int>(row.fields.size() + 1), row.partly ? 1 : 0);
        count += sqlite3_step(insert.get()) == SQLITE_DONE;
        sqlite3_reset(insert.get());
    }
    return count;
}

} // namespace

std::size_t LoadRecoveredRows(DeviceDatabase &db, const TableShape &shape)
{
    if (db.Connection() == nullptr || shape.Columns().empty())
        return 0;
    const DatabaseImage image(db.MainPath(), db.WalPath());
    return LoadRows(db, shape, CarveRows(image, shape));
}

std::size_t LoadRecoveredRows(DeviceDatabase &db, const char *table)
{
    return LoadRecoveredRows(db, DeviceTableShape(db, table));
}

CarvingAhead::CarvingAhead(DeviceDatabase &db, const char *table) : shape(DeviceTableShape(db, table))
{
    // Where a thread cannot be had, the carving runs when its rows are asked for.
    rows = std::async(std::launch::async | std::launch::deferred,
                      [main = db.MainPath(), wal = db.WalPath(), &shape = shape] {
                          const DatabaseImage image(main, wal);
                          return CarveRows(image, shape);
                      });
}

std::size_t CarvingAhead::Load(DeviceDatabase &db)
{
    return rows.valid() ? LoadRows(db, shape, rows.get()) : 0;
}

bool SelectRecovered(DeviceDatabase &db, const char *table, const std::vector<const char *> &columns,
                     const char *rest, const std::function<void(const DeviceDatabase::Row &row)> &row)
{
    LoadRecoveredRows(db, table);
    return db.Select(RecoveredTableName(table).c_str(), columns, rest, row);
}

} // namespace br::carve
