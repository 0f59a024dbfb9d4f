#include "carve/record_reader.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace br::carve {
namespace {

// No row of these tables comes near a gigabyte; a larger length is noise.
const std::int64_t kLargestPayload = 1 << 30;
const std::int64_t kLeastBody = 4;

// SQLite writes an integer in the fewest bytes (0 and 1 in none), and a
// whole number given to a column of numeric affinity as an integer: any
// other encoding is stale bytes that happen to parse.
bool AsSQLiteWritesIt(std::int64_t type, const FieldValue &field, char affinity)
{
    if (field.kind == FieldValue::Kind::Real)
        return affinity == 'B' || affinity == 'T' || field.real != std::trunc(field.real) ||
               std::fabs(field.real) >= 9.2e18;
    if (field.kind != FieldValue::Kind::Integer || type >= 8)
        return true;
    if (field.integer == 0 || field.integer == 1)
        return false;
    const std::uint64_t magnitude = static_cast<std::uint64_t>(field.integer < 0 ? ~field.integer : field.integer);
    const std::int64_t fewest = magnitude < 0x80 ? 1 : magnitude < 0x8000 ? 2 : magnitude < 0x800000 ? 3
                                : magnitude < 0x80000000ULL ? 4 : magnitude < 0x800000000000ULL ? 5 : 6;
    return type == fewest;
}

} // namespace

std::size_t RecordReader::LocalSize(std::int64_t payload) const
{
    // The file format's rule for table leaf cells.
    const std::int64_t usable = image.UsableSize(), most = usable - 35, least = (usable - 12) * 32 / 255 - 23;
    if (payload <= most)
        return static_cast<std::size_t>(payload);
    const std::int64_t local = least + (payload - least) % (usable - 4);
    return static_cast<std::size_t>(local <= most ? local : least);
}

std::string RecordReader::Overflow(std::uint32_t first, std::size_t wanted) const
{
    std::string bytes;
    std::unordered_set<std::uint32_t> seen;
    // An overflow page: the next page's number, then content.
    for (std::uint32_t number = first; bytes.size() < wanted && image.IsFreelistLeaf(number) && seen.insert(number).second;) {
        const Bytes page = image.Page(number).substr(0, image.UsableSize());
        if (page.size() < 4)
            break;
        const Bytes content = page.substr(4, wanted - bytes.size());
        bytes.append(reinterpret_cast<const char *>(content.data()), content.size());
        number = Get32(page.data());
    }
    return bytes;
}

bool RecordReader::Record(Bytes page, const Layout &layout, std::size_t end, CarvedRow &row, std::size_t &cellEnd) const
{
    const std::vector<ColumnShape> &columns = shape.Columns();
    // Outside listed cells a record has a type per column, of 1 to 9 bytes:
    // most places fail this before a type is read.
    const std::int64_t typeBytes = layout.headerSize - static_cast<std::int64_t>(layout.typesAt - layout.headerAt);
    const std::int64_t wanted = static_cast<std::int64_t>(columns.size() - layout.lostTypes);
    if (layout.headerSize >= 0 && !layout.listed && (typeBytes < wanted || typeBytes > 9 * wanted))
        return false;
    std::vector<std::int64_t> &types = this->types;
    types.assign(layout.lostTypes, 0);
    if (layout.lostTypes > 0 && (layout.lostTypes > 1 || !columns.front().rowid))
        return false;
    const std::size_t headerEnd = layout.headerSize >= 0 ? layout.headerAt + static_cast<std::size_t>(layout.headerSize) : end;
    std::size_t at = layout.typesAt;
    while (layout.headerSize >= 0 ? at < headerEnd : types.size() < columns.size()) {
        std::int64_t type;
        const std::size_t length =
            types.size() < columns.size() && at < end ? GetVarint(page.substr(at, std::min(end, headerEnd) - at), type) : 0;
        if (length == 0 || !shape.Allows(types.size(), type))
            return false;
        types.push_back(type);
        at += length;
    }
    std::int64_t headerSize = layout.headerSize;
    if (headerSize < 0) {
        headerSize = static_cast<std::int64_t>(at - layout.headerAt);
        if (VarintLength(headerSize) != layout.typesAt - layout.lostTypes - layout.headerAt)
            return false;
    } else if (at != headerEnd || types.size() < (layout.listed ? shape.LeastColumns() : columns.size())) {
        return false;
    }
    std::int64_t payload = headerSize;
    for (std::int64_t type : types)
        payload += SerialLength(type);
    // Rows of these tables hold several values; a record of one value in a
    // few bytes is what stale bytes read as most often.
    if (payload - headerSize < kLeastBody || payload > kLargestPayload || (layout.payload >= 0 && payload != layout.payload) ||
        std::count_if(types.begin(), types.end(), [](std::int64_t type) { return type != 0; }) < 2)
        return false;
    const std::size_t local = LocalSize(payload);
    const bool spills = static_cast<std::size_t>(payload) > local;
    if (layout.headerAt + local + (spills ? 4 : 0) > end)
        return false;
    std::string bytes(reinterpret_cast<const char *>(page.data() + layout.headerAt), local);
    if (spills) {
        // Whatever became of the chain, its first page was one of this file.
        const std::uint32_t first = Get32(page.data() + layout.headerAt + local);
        if (first < 2 || first > image.PageCount())
            return false;
        bytes += Overflow(first, static_cast<std::size_t>(payload) - local);
    }
    if (!Fields(bytes, static_cast<std::size_t>(headerSize), row))
        return false;
    cellEnd = layout.headerAt + local + (spills ? 4 : 0);
    return true;
}

bool RecordReader::Fields(const std::string &bytes, std::size_t offset, CarvedRow &row) const
{
    const std::vector<ColumnShape> &columns = shape.Columns();
    row.fields.assign(columns.size(), FieldValue{});
    row.partly = false;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        FieldValue &field = row.fields[i];
        if (columns[i].rowid) {
            if (row.rowidKnown) {
                field.kind = FieldValue::Kind::Integer;
                field.integer = row.rowid;
            }
            continue;
        }
        if (i >= types.size()) {
            field.kind = FieldValue::Kind::Null; // a column added after the row was written
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(SerialLength(types[i]));
        if (offset + length > bytes.size()) {
            row.partly = true; // its overflow pages are gone
            offset += length;
            continue;
        }
        field = DecodeField(types[i], {reinterpret_cast<const std::uint8_t *>(bytes.data()) + offset, length});
        if (!AsSQLiteWritesIt(types[i], field, columns[i].affinity) || !shape.Plausible(i, field))
            return false;
        offset += length;
    }
    return shape.Dated(row.fields);
}

RecordReader::RecordReader(const DatabaseImage &image, const TableShape &shape)
    : image(image), shape(shape), leastFreeCell(3 + shape.Columns().size() + static_cast<std::size_t>(kLeastBody))
{
}

bool RecordReader::WholeCell(Bytes page, std::size_t at, std::size_t end, bool listed, CarvedRow &row,
                             std::size_t &cellEnd) const
{
    std::int64_t payload, rowid, headerSize;
    const Bytes from = page.substr(0, end);
    const std::size_t a = GetVarint(from.substr(at), payload);
    const std::size_t b = a == 0 ? 0 : GetVarint(from.substr(at + a), rowid);
    const std::size_t h = b == 0 ? 0 : GetVarint(from.substr(at + a + b), headerSize);
    if (h == 0 || payload <= 0 || headerSize < static_cast<std::int64_t>(h) || headerSize > payload)
        return false;
    row.rowidKnown = true;
    row.rowid = rowid;
    return Record(page, {at + a + b, at + a + b + h, 0, headerSize, payload, listed}, end, row, cellEnd);
}

bool RecordReader::OverwrittenCell(Bytes page, std::size_t at, std::size_t end, CarvedRow &row, std::size_t &cellEnd) const
{
    const std::size_t lostEnd = at + 4;
    // The payload length (1-3 bytes for any row here) and the rowid (1-9)
    // came before the record; where it began is found by trying each place.
    std::vector<CarvedRow> readings;
    std::size_t readingEnd = 0;
    for (std::size_t headerAt = at + 2; headerAt <= at + 12 && headerAt < end; ++headerAt)
        for (std::size_t sizeLength = 1; sizeLength <= 2; ++sizeLength) {
            Layout layout{headerAt, headerAt + sizeLength, 0, -1, -1, false};
            if (headerAt >= lostEnd) {
                std::int64_t headerSize;
                if (GetVarint(page.substr(0, end).substr(headerAt), headerSize) != sizeLength)
                    continue;
                layout.headerSize = headerSize;
            } else if (layout.typesAt < lostEnd) {
                layout.lostTypes = lostEnd - layout.typesAt;
                layout.typesAt = lostEnd;
            }
            CarvedRow reading;
            std::size_t readEnd;
            if (!Record(page, layout, end, reading, readEnd))
                continue;
            bool known = false;
            for (const CarvedRow &other : readings)
                known = known || other.SameValues(reading);
            if (!known)
                readings.push_back(std::move(reading));
            readingEnd = std::max(readingEnd, readEnd);
        }
    if (readings.size() != 1)
        return false; // nothing fits, or more than one reading does
    row = std::move(readings.front());
    cellEnd = readingEnd;
    return true;
}

} // namespace br::carve
