#include "carve/deleted_rows.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "carve/btree_page.h"
#include "carve/index_rowids.h"

namespace br::carve {
namespace {

const std::size_t kZeros = 13;
// Pages of a pass over the file kept in memory at most (4 MB of 4 KB pages).
const std::uint32_t kReleaseEvery = 1024;

// A cell read at at of page, whole or with its first four bytes overwritten.
bool AnyCell(const RecordReader &reader, Bytes page, std::size_t at, std::size_t end, CarvedRow &row, std::size_t &cellEnd)
{
    return reader.WholeCell(page, at, end, false, row, cellEnd) || reader.OverwrittenCell(page, at, end, row, cellEnd);
}

// Where a cell that begins inside (at, end) of page can be read, whole or
// reaching past end, or end: a later cell written over the tail of a
// deleted one leaves its header readable above values that are not its own.
std::size_t OverwrittenAt(const RecordReader &reader, Bytes page, std::size_t at, std::size_t end, std::size_t regionEnd)
{
    const std::size_t last = std::min(end, regionEnd - std::min(regionEnd, reader.LeastFreeCell() - 1));
    for (std::size_t inside = at + 1; inside < last; ++inside) {
        CarvedRow other;
        std::size_t otherEnd;
        // An overwritten cell's record begins up to 12 bytes on: it must begin
        // inside too, and it can reach past end only where the space goes on.
        if (reader.WholeCell(page, inside, regionEnd, false, other, otherEnd) ||
            (inside + 12 < end && end < regionEnd && reader.OverwrittenCell(page, inside, regionEnd, other, otherEnd) &&
             otherEnd > end))
            return inside;
    }
    return end;
}

// Reads cells out of free space: a whole cell where one begins, else one
// whose first four bytes a freeblock header overwrote.  A whole cell that
// begins inside a reading wins over it: it is the same row read with its
// rowid, or a later row over its tail.
void CarveRegion(const RecordReader &reader, Bytes page, FreeRegion region, std::vector<CarvedRow> &rows)
{
    for (std::size_t at = region.begin; at + reader.LeastFreeCell() <= region.end;) {
        // No cell begins in zeros: its payload length or record header size
        // would stand within these bytes (free space is often zeroed).
        if (at + kZeros <= region.end &&
            std::all_of(page.begin() + at, page.begin() + at + kZeros, [](std::uint8_t b) { return b == 0; })) {
            ++at;
            continue;
        }
        CarvedRow row;
        std::size_t end = 0;
        if (!AnyCell(reader, page, at, region.end, row, end)) {
            ++at;
            continue;
        }
        if (const std::size_t other = OverwrittenAt(reader, page, at, end, region.end); other != end) {
            at = other;
            continue;
        }
        rows.push_back(std::move(row));
        at = end;
    }
}

std::size_t Hash(const CarvedRow &row, const TableShape &shape, const std::vector<std::size_t> &columns)
{
    std::size_t hash = 0;
    for (std::size_t i : columns) {
        const FieldValue &field = row.fields[i];
        if (shape.Columns()[i].rowid)
            continue;
        std::size_t part = std::hash<std::string>()(field.bytes) ^ std::hash<std::int64_t>()(field.integer) ^
                           std::hash<double>()(field.real) ^ static_cast<std::size_t>(field.kind);
        hash = hash * 1000003 ^ part;
    }
    return hash;
}

bool SameOn(const CarvedRow &a, const CarvedRow &b, const TableShape &shape, const std::vector<std::size_t> &columns)
{
    for (std::size_t i : columns)
        if (!shape.Columns()[i].rowid && !(a.fields[i] == b.fields[i]))
            return false;
    return true;
}

bool Better(const CarvedRow &a, const CarvedRow &b)
{
    return (!a.partly && b.partly) || (a.partly == b.partly && a.rowidKnown && !b.rowidKnown);
}

// Whether row's identity is known: every column of it read (a rowid among
// them only where the cell kept it).
bool Keyed(const CarvedRow &row, const TableShape &shape)
{
    if (shape.Identity().empty())
        return false;
    for (std::size_t i : shape.Identity()) {
        const FieldValue::Kind kind = row.fields[i].kind;
        if (shape.Columns()[i].rowid ? !row.rowidKnown : kind == FieldValue::Kind::Lost || kind == FieldValue::Kind::Null)
            return false;
    }
    return true;
}

// One reading per row: rows with the same identity are two states of one
// row, rows with the same values one row found twice.
std::vector<CarvedRow> Distinct(std::vector<CarvedRow> rows, const TableShape &shape)
{
    std::vector<std::size_t> all(shape.Columns().size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    std::unordered_multimap<std::size_t, std::size_t> byKey, byValues;
    std::vector<CarvedRow> distinct;
    std::vector<bool> inKey;
    auto find = [&](std::unordered_multimap<std::size_t, std::size_t> &in, std::size_t hash, const CarvedRow &row,
                    const std::vector<std::size_t> &on) -> std::size_t {
        for (auto [it, end] = in.equal_range(hash); it != end; ++it) {
            const CarvedRow &other = distinct[it->second];
            if (SameOn(row, other, shape, on) && !(row.rowidKnown && other.rowidKnown && row.rowid != other.rowid))
                return it->second;
        }
        return distinct.size();
    };
    for (CarvedRow &row : rows) {
        const bool keyed = Keyed(row, shape);
        const std::size_t keyHash = keyed ? Hash(row, shape, shape.Identity()) : 0, valueHash = Hash(row, shape, all);
        std::size_t at = keyed ? find(byKey, keyHash, row, shape.Identity()) : distinct.size();
        if (at == distinct.size())
            at = find(byValues, valueHash, row, all);
        if (at == distinct.size()) {
            byValues.emplace(valueHash, at);
            if (keyed)
                byKey.emplace(keyHash, at);
            inKey.push_back(keyed);
            distinct.push_back(std::move(row));
            continue;
        }
        CarvedRow &other = distinct[at];
        if (Better(row, other))
            std::swap(row, other);
        // A stale copy of the row may still know the rowid its best reading lost.
        if (!other.rowidKnown && row.rowidKnown) {
            SetRowid(other, row.rowid, shape);
            other.rowidFound = true;
        }
        if (!inKey[at] && Keyed(other, shape)) {
            byKey.emplace(Hash(other, shape, shape.Identity()), at);
            inKey[at] = true;
        }
    }
    return distinct;
}

} // namespace

std::vector<CarvedRow> CarveRows(const DatabaseImage &image, const TableShape &shape)
{
    std::vector<CarvedRow> rows;
    if (!image.IsValid() || !image.IsUtf8() || shape.Columns().empty())
        return rows;
    const RecordReader reader(image, shape);
    // Cells listed on a page in use are live rows; on any other page they
    // are what the page held before.
    auto carve = [&](std::uint32_t number, Bytes bytes, bool cellsToo) {
        const BtreePage page(bytes, number, image.UsableSize());
        if (!page.IsTable())
            return;
        for (std::size_t cell : cellsToo ? page.Cells() : std::vector<std::size_t>()) {
            CarvedRow row;
            std::size_t end;
            if (reader.WholeCell(page.Content(), cell, page.Content().size(), true, row, end))
                rows.push_back(std::move(row));
        }
        for (const FreeRegion &region : page.FreeRegions())
            CarveRegion(reader, page.Content(), region, rows);
    };
    for (std::uint32_t number = 1; number <= image.PageCount(); ++number) {
        const Bytes page = image.Page(number);
        if (!image.IsFreelistTrunk(number)) {
            carve(number, page, image.IsFreelistLeaf(number));
        } else if (page.size() >= 8) {
            // A trunk overwrote only its start (next trunk, count, leaf numbers).
            const std::size_t listed = 8 + 4 * std::min<std::size_t>(Get32(page.data() + 4), image.UsableSize() / 4 - 2);
            CarveRegion(reader, page.substr(0, image.UsableSize()), {listed, image.UsableSize()}, rows);
        }
        if (number % kReleaseEvery == 0)
            image.Release(number);
    }
    image.ForEachOlderPage([&](std::uint32_t number, Bytes page) { carve(number, page, true); });
    rows = Distinct(std::move(rows), shape);
    FindRowidsInIndex(image, shape, rows);
    return rows;
}

} // namespace br::carve
