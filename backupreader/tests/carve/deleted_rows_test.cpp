// Deleted rows carved out of database files built with the device's schema:
// each pattern deletes rows in its own way, and every row recovered must be
// one that was deleted, with its values.
#include <gtest/gtest.h>
#include <cstring>
#include <fstream>
#include <map>

#include "carve/btree_page.h"
#include "carve/deleted_rows.h"
#include "carve/device_tables.h"
#include "carve/recovered_table.h"
#include "ib/backup_list.h"
#include "catalogue/catalogue.h"
#include "kind/device_database.h"
#include "support/scan_fixture.h"

namespace {

const long long kMessageDate = 700000000000000000LL; // 2023, in nanoseconds

std::string Message(int id, const std::string &text)
{
    return "INSERT INTO message (ROWID, guid, text, handle_id, service, date, is_from_me) VALUES (" +
           std::to_string(id) + ", 'guid-" + std::to_string(id) + "', " + test::Sql(text) + ", 1, 'iMessage', " +
           std::to_string(kMessageDate + id * 1000000000LL) + ", " + std::to_string(id % 2) + ");";
}

std::string Messages(int first, int last, const std::string &text)
{
    std::string sql;
    for (int id = first; id <= last; ++id)
        sql += Message(id, text + " " + std::to_string(id));
    return sql;
}

const std::string kLongText(9000, 'x');
const std::string kSmallTable = "written while the table still fitted its root page, with words enough to fill it";

struct Pattern {
    const char *name;
    std::string base;  // rows, then the deletion, in the main file
    std::string inWal; // what comes after, left in the -wal
    int first, last;   // the deleted ids
    std::string text;  // their text before " <id>", or the whole text when long
    int partlyFrom;    // the first deleted id whose text cannot be whole, or 0

    std::string TextOf(int id) const { return text.size() > 1000 ? text : text + " " + std::to_string(id); }
};

void PrintTo(const Pattern &pattern, std::ostream *out)
{
    *out << pattern.name;
}

const Pattern kPatterns[] = {
    {"a row in a freeblock", Messages(1, 40, "hello there, this is message") + "DELETE FROM message WHERE ROWID = 20;",
     "", 20, 20, "hello there, this is message", 0},
    {"a short row whose record header was overwritten", Messages(1, 40, "hi") + "DELETE FROM message WHERE ROWID = 7;",
     "", 7, 7, "hi", 0},
    {"whole pages on the freelist",
     Messages(1, 400, "a longer message that fills pages quickly") + "DELETE FROM message WHERE ROWID BETWEEN 100 AND 300;",
     "", 100, 300, "a longer message that fills pages quickly", 0},
    // The first page freed becomes the freelist's trunk, which keeps no content.
    {"texts that overflowed", Messages(1, 10, "short") + Message(11, kLongText) + Message(12, kLongText) +
                                  Messages(13, 20, "short") + "DELETE FROM message WHERE ROWID IN (11, 12);",
     "", 11, 12, kLongText, 11},
    // The table's root was a leaf when the row went; as the table grew the
    // root became an interior page, whose unallocated space still holds it.
    {"an old row in a root page turned interior",
     Messages(1, 25, kSmallTable) + "DELETE FROM message WHERE ROWID = 3;" + Message(26, std::string(2000, 'y')), "",
     3, 3, kSmallTable, 0},
    {"a page superseded in the WAL", Messages(1, 40, "kept in the main file"),
     "DELETE FROM message WHERE ROWID BETWEEN 5 AND 8;", 5, 8, "kept in the main file", 0},
};

struct Recovered {
    std::string text;
    long long date, fromMe, rowid;
    bool rowidKnown, partly;
};

class DeletedRows : public test::ScanFixture, public testing::WithParamInterface<Pattern> {
protected:
    // The rows of sms.db's message table that LoadRecoveredRows keeps, by guid.
    std::map<std::string, Recovered> Recover(const std::string &main, const std::string &wal)
    {
        Backup().AddFile("HomeDomain", "Library/SMS/sms.db", main);
        if (!wal.empty())
            Backup().AddFile("HomeDomain", "Library/SMS/sms.db-wal", wal);
        br::DeviceDatabase db(br::EntryCatalogue(*Entry()), "HomeDomain", "Library/SMS/sms.db");
        br::carve::LoadRecoveredRows(db, "message");
        std::map<std::string, Recovered> rows;
        db.Query("select guid,text,date,is_from_me,ROWID,recovered_partly from " +
                     br::carve::RecoveredTableName("message"),
                 {"guid", "text", "date", "is_from_me", "ROWID", "recovered_partly"}, [&](const br::DeviceDatabase::Row &row) {
                     rows[row.Text("guid")] = {row.Text("text"), row.Integer("date"), row.Integer("is_from_me"),
                                               row.Integer("ROWID"), !row.IsNull("ROWID"), row.Integer("recovered_partly") != 0};
                 });
        return rows;
    }
};

TEST_P(DeletedRows, GivesBackTheDeletedRowsWithTheirValues)
{
    const Pattern &pattern = GetParam();
    const std::string schema = std::string("PRAGMA secure_delete=OFF;") + test::kSmsSchemaModern;
    std::string main, wal;
    if (pattern.inWal.empty())
        main = test::DatabaseBytes(schema + pattern.base);
    else
        std::tie(main, wal) = test::DatabaseWithWal(schema + pattern.base, "PRAGMA secure_delete=OFF;" + pattern.inWal);
    const std::map<std::string, Recovered> rows = Recover(main, wal);
    std::size_t present = 0; // deleted rows whose text the files still hold
    for (int id = pattern.first; id <= pattern.last; ++id)
        present += (main + wal).find(pattern.TextOf(id)) != std::string::npos;
    for (const auto &[guid, row] : rows) {
        const int id = std::stoi(guid.substr(5));
        ASSERT_TRUE(id >= pattern.first && id <= pattern.last) << guid << " was not deleted";
        EXPECT_EQ(row.partly, id == pattern.partlyFrom) << guid;
        if (!row.partly) {
            EXPECT_TRUE(row.text == pattern.TextOf(id)) << guid << ": " << row.text.substr(0, 80);
            EXPECT_EQ(row.date, kMessageDate + id * 1000000000LL) << guid;
            EXPECT_EQ(row.fromMe, id % 2) << guid;
        }
        if (row.rowidKnown) {
            EXPECT_EQ(row.rowid, id) << guid;
        }
    }
    EXPECT_GE(rows.size(), present * 95 / 100) << rows.size() << " of " << present << " still in the file";
    EXPECT_GT(rows.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Patterns, DeletedRows, testing::ValuesIn(kPatterns));

// The WAL's running checksum over bytes, continuing from sum; its words in
// this machine's order, as its SQLite writes them (the magic says which).
void WalChecksum(const std::string &bytes, std::size_t from, std::size_t length, std::uint32_t sum[2])
{
    for (std::size_t i = from; i + 8 <= from + length; i += 8) {
        std::uint32_t x[2];
        std::memcpy(x, bytes.data() + i, 8);
        sum[0] += x[0] + sum[1];
        sum[1] += x[1] + sum[0];
    }
}

void Put32(std::string &bytes, std::size_t at, std::uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        bytes[at + k] = static_cast<char>(value >> (24 - 8 * k));
}

// A WAL whose commit claims four billion pages is believed only as far as
// pages exist: carving ends, with what the file holds.
TEST(DeletedRowsHostile, ACommitClaimingHugeSizeIsBelievedOnlyAsFarAsPagesExist)
{
    auto [main, wal] = test::DatabaseWithWal(std::string("PRAGMA secure_delete=OFF;") + test::kSmsSchemaModern +
                                                 Messages(1, 30, "a message"),
                                             "PRAGMA secure_delete=OFF;DELETE FROM message WHERE ROWID = 9;");
    ASSERT_EQ(wal.size() % 8, 0u);
    const std::size_t pageSize = 4096, frame = 24 + pageSize;
    ASSERT_GT(wal.size(), 32 + frame);
    std::uint32_t sum[2] = {0, 0};
    WalChecksum(wal, 0, 24, sum);
    for (std::size_t at = 32; at + frame <= wal.size(); at += frame) {
        if (wal.compare(at + 4, 4, std::string(4, '\0')) != 0)
            Put32(wal, at + 4, 0xFFFFFFFF);
        WalChecksum(wal, at, 8, sum);
        WalChecksum(wal, at + 24, pageSize, sum);
        Put32(wal, at + 16, sum[0]); // stored big-endian, whatever the words' order
        Put32(wal, at + 20, sum[1]);
    }
    test::TempDir dir;
    std::ofstream(dir.Path() + "db", std::ios::binary) << main;
    std::ofstream(dir.Path() + "db-wal", std::ios::binary) << wal;
    const br::carve::DatabaseImage image(dir.Path() + "db", dir.Path() + "db-wal");
    EXPECT_LE(image.PageCount(), main.size() / pageSize + (wal.size() - 32) / frame);
    br::DeviceDatabase db(dir.Path() + "db");
    bool nine = false;
    for (const br::carve::CarvedRow &row : br::carve::CarveRows(image, br::carve::DeviceTableShape(db, "message")))
        nine = nine || row.fields[1].bytes == "guid-9";
    EXPECT_TRUE(nine);
}

// The pages that may hold old rows: a table's leaves (their cells, freeblocks
// and unallocated space) and its interior pages, whose cells point to
// children and whose unallocated space keeps the rows of the leaf the page
// was; an index's pages, whose cells are all entries; any other page has
// none of them.
TEST(BtreePages, LeavesAndInteriorPagesGiveTheirFreeSpace)
{
    auto page = [](std::uint8_t type, std::size_t header) {
        std::string bytes(4096, '\0');
        bytes[0] = static_cast<char>(type);
        bytes[4] = 1;                                  // one cell
        bytes[5] = 0x0F, bytes[6] = 0xA0;              // content from 4000
        bytes[header] = 0x0F, bytes[header + 1] = 0xA0; // the cell at 4000
        return bytes;
    };
    const std::string leaf = page(13, 8), interior = page(5, 12), index = page(10, 8);
    const br::carve::BtreePage asLeaf(br::carve::Bytes(reinterpret_cast<const std::uint8_t *>(leaf.data()), leaf.size()),
                                      2, 4096);
    const br::carve::BtreePage asInterior(
        br::carve::Bytes(reinterpret_cast<const std::uint8_t *>(interior.data()), interior.size()), 2, 4096);
    const br::carve::BtreePage asIndex(
        br::carve::Bytes(reinterpret_cast<const std::uint8_t *>(index.data()), index.size()), 2, 4096);
    EXPECT_TRUE(asLeaf.IsTable());
    EXPECT_EQ(asLeaf.Cells(), std::vector<std::size_t>({4000}));
    ASSERT_EQ(asLeaf.FreeRegions().size(), 1u);
    EXPECT_EQ(asLeaf.FreeRegions()[0].begin, 10u);
    EXPECT_TRUE(asInterior.IsTable());
    EXPECT_TRUE(asInterior.Cells().empty()) << "an interior cell is no row";
    ASSERT_EQ(asInterior.FreeRegions().size(), 1u);
    EXPECT_EQ(asInterior.FreeRegions()[0].begin, 14u);
    EXPECT_EQ(asInterior.FreeRegions()[0].end, 4000u);
    EXPECT_FALSE(asIndex.IsTable());
    EXPECT_TRUE(asIndex.IsIndex());
    EXPECT_EQ(asIndex.Cells(), std::vector<std::size_t>({4000})) << "an index's cells are its entries";
    ASSERT_EQ(asIndex.FreeRegions().size(), 1u);
    const std::string indexInterior = page(2, 12), other = page(7, 8);
    const br::carve::BtreePage asIndexInterior(
        br::carve::Bytes(reinterpret_cast<const std::uint8_t *>(indexInterior.data()), indexInterior.size()), 2, 4096);
    EXPECT_EQ(asIndexInterior.Cells(), std::vector<std::size_t>({4004})) << "past the child's number";
    EXPECT_EQ(asIndexInterior.Children().size(), 2u);
    const br::carve::BtreePage asOther(br::carve::Bytes(reinterpret_cast<const std::uint8_t *>(other.data()), other.size()),
                                       2, 4096);
    EXPECT_FALSE(asOther.IsTable() || asOther.IsIndex());
    EXPECT_TRUE(asOther.FreeRegions().empty());
}

} // namespace
