#include "carve/index_rowids.h"

#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "carve/btree_page.h"

namespace br::carve {
namespace {

const std::int64_t kConflict = std::numeric_limits<std::int64_t>::min();
const std::size_t kAnchor = 8; // bytes of a key looked up at each place of free space

// The serial type SQLite writes an integer with: the fewest bytes that hold it.
std::int64_t IntegerType(std::int64_t value)
{
    if (value == 0 || value == 1)
        return 8 + value;
    const std::uint64_t u = static_cast<std::uint64_t>(value < 0 ? ~value : value);
    return u <= 127 ? 1 : u <= 32767 ? 2 : u <= 8388607 ? 3 : u <= 2147483647 ? 4 : u <= 140737488355327ULL ? 5 : 6;
}

// The type of an integer that takes length bytes, or -1.
std::int64_t TypeOfLength(std::size_t length)
{
    static const std::int64_t types[] = {9, 1, 2, 3, 4, -1, 5, -1, 6};
    return length < 9 ? types[length] : -1;
}

class EntryReader {
public:
    explicit EntryReader(const std::vector<std::string> &keys)
    {
        for (std::size_t k = 0; k < keys.size(); ++k)
            if (keys[k].size() >= kAnchor)
                anchors[Prefix(reinterpret_cast<const std::uint8_t *>(keys[k].data()))].push_back(k);
        this->keys = &keys;
    }

    // An entry listed on a page: payload length, then the record.
    void Listed(Bytes page, std::size_t at)
    {
        std::int64_t payload;
        if (const std::size_t a = GetVarint(page.substr(at), payload); a != 0)
            Record(page, at + a, page.size());
    }

    // Entries in free space, found by the keys of the carved rows.
    void Free(Bytes page, FreeRegion region)
    {
        std::vector<std::pair<std::size_t, std::size_t>> hits; // place, key
        for (std::size_t at = region.begin; at + kAnchor <= region.end; ++at) {
            auto found = anchors.find(Prefix(page.data() + at));
            if (found == anchors.end())
                continue;
            for (std::size_t k : found->second) {
                const std::string &key = (*keys)[k];
                if (at + key.size() <= region.end && std::memcmp(page.data() + at, key.data(), key.size()) == 0) {
                    hits.emplace_back(at, k);
                    break;
                }
            }
        }
        for (std::size_t i = 0; i < hits.size(); ++i) {
            const auto [at, k] = hits[i];
            const std::size_t keyEnd = at + (*keys)[k].size();
            const std::size_t entryEnd = i + 1 < hits.size() ? hits[i + 1].first - 4 : region.end;
            if (!Intact(page, at, region.end) && entryEnd >= keyEnd)
                Overwritten(page.substr(keyEnd, entryEnd - keyEnd), k);
        }
    }

    std::unordered_map<std::string, std::int64_t> rowids;

private:
    static std::uint64_t Prefix(const std::uint8_t *at)
    {
        std::uint64_t prefix;
        std::memcpy(&prefix, at, sizeof prefix);
        return prefix;
    }

    void Add(std::string key, std::int64_t rowid)
    {
        auto [it, added] = rowids.emplace(std::move(key), rowid);
        if (!added && it->second != rowid)
            it->second = kConflict;
    }

    // A record of a text key and an integer rowid at header; false when the
    // bytes are not one.
    bool Record(Bytes page, std::size_t header, std::size_t end)
    {
        const Bytes from = page.substr(0, end);
        std::int64_t size, keyType, rowidType;
        const std::size_t a = GetVarint(from.substr(header), size);
        const std::size_t b = a == 0 ? 0 : GetVarint(from.substr(header + a), keyType);
        const std::size_t c = b == 0 ? 0 : GetVarint(from.substr(header + a + b), rowidType);
        if (c == 0 || size != static_cast<std::int64_t>(a + b + c) || keyType < 13 || keyType % 2 == 0 ||
            rowidType < 1 || rowidType > 9 || rowidType == 7)
            return false;
        const std::size_t keyAt = header + a + b + c, keyLength = static_cast<std::size_t>(SerialLength(keyType));
        const std::size_t rowidLength = static_cast<std::size_t>(SerialLength(rowidType));
        if (keyAt + keyLength + rowidLength > end)
            return false;
        const FieldValue rowid = DecodeField(rowidType, page.substr(keyAt + keyLength, rowidLength));
        if (rowid.kind != FieldValue::Kind::Integer)
            return false;
        Add(std::string(reinterpret_cast<const char *>(page.data() + keyAt), keyLength), rowid.integer);
        return true;
    }

    // An entry whose header before the key at at was left as it was.
    bool Intact(Bytes page, std::size_t at, std::size_t end)
    {
        for (std::size_t header = at >= 4 ? at - 4 : 0; header + 3 <= at; ++header) {
            std::int64_t size;
            if (GetVarint(page.substr(header, at - header), size) != 0 && header + static_cast<std::size_t>(size) == at &&
                Record(page, header, end))
                return true;
        }
        return false;
    }

    // The rowid of an entry whose header was overwritten: all the bytes
    // between its key and its end, in the fewest bytes SQLite writes it with.
    void Overwritten(Bytes rest, std::size_t k)
    {
        const std::int64_t type = TypeOfLength(rest.size());
        if (type < 0)
            return;
        const FieldValue rowid = DecodeField(type, rest);
        if (rowid.kind == FieldValue::Kind::Integer && rowid.integer > 0 && IntegerType(rowid.integer) == type)
            Add((*keys)[k], rowid.integer);
    }

    const std::vector<std::string> *keys;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> anchors;
};

// The pages of the index's b-tree now, from its root.
std::unordered_set<std::uint32_t> TreePages(const DatabaseImage &image, std::uint32_t root)
{
    std::unordered_set<std::uint32_t> pages;
    std::vector<std::uint32_t> next{root};
    while (!next.empty()) {
        const std::uint32_t number = next.back();
        next.pop_back();
        if (number < 1 || number > image.PageCount() || !pages.insert(number).second)
            continue;
        const BtreePage page(image.Page(number), number, image.UsableSize());
        if (page.IsIndex())
            for (std::uint32_t child : page.Children())
                next.push_back(child);
    }
    return pages;
}

std::unordered_map<std::string, std::int64_t> IndexEntries(const DatabaseImage &image, const IndexShape &index,
                                                           const std::vector<std::string> &keys)
{
    EntryReader reader(keys);
    auto read = [&](std::uint32_t number, Bytes bytes, bool cellsToo) {
        const BtreePage page(bytes, number, image.UsableSize());
        if (!page.IsIndex())
            return;
        if (cellsToo)
            for (std::size_t cell : page.Cells())
                reader.Listed(page.Content(), cell);
        for (const FreeRegion &region : page.FreeRegions())
            reader.Free(page.Content(), region);
    };
    const std::unordered_set<std::uint32_t> tree = TreePages(image, index.root);
    for (std::uint32_t number = 1; number <= image.PageCount(); ++number)
        if (tree.count(number) != 0 || image.IsFreelistLeaf(number))
            read(number, image.Page(number), image.IsFreelistLeaf(number));
    image.ForEachOlderPage([&](std::uint32_t number, Bytes page) {
        if (tree.count(number) != 0)
            read(number, page, true);
    });
    return std::move(reader.rowids);
}

} // namespace

void SetRowid(CarvedRow &row, std::int64_t rowid, const TableShape &shape)
{
    row.rowidKnown = true;
    row.rowid = rowid;
    for (std::size_t i = 0; i < shape.Columns().size(); ++i)
        if (shape.Columns()[i].rowid) {
            row.fields[i].kind = FieldValue::Kind::Integer;
            row.fields[i].integer = rowid;
        }
}

void ForgetRowid(CarvedRow &row, const TableShape &shape)
{
    row.rowidKnown = row.rowidFound = false;
    for (std::size_t i = 0; i < shape.Columns().size(); ++i)
        if (shape.Columns()[i].rowid)
            row.fields[i] = FieldValue{};
}

void FindRowidsInIndex(const DatabaseImage &image, const TableShape &shape, std::vector<CarvedRow> &rows)
{
    const IndexShape *index = shape.IdentityIndex();
    if (index == nullptr)
        return;
    const std::size_t column = shape.Identity().front();
    // Every carved key marks where an entry begins; those without a rowid are looked up.
    std::vector<std::string> keys;
    std::unordered_set<std::int64_t> taken;
    bool wanted = false;
    for (const CarvedRow &row : rows) {
        if (row.rowidKnown)
            taken.insert(row.rowid);
        if (row.fields[column].kind == FieldValue::Kind::Text)
            keys.push_back(row.fields[column].bytes);
        wanted = wanted || (!row.rowidKnown && row.fields[column].kind == FieldValue::Kind::Text);
    }
    if (!wanted)
        return;
    const std::unordered_map<std::string, std::int64_t> rowids = IndexEntries(image, *index, keys);
    for (CarvedRow &row : rows) {
        if (row.rowidKnown || row.fields[column].kind != FieldValue::Kind::Text)
            continue;
        auto found = rowids.find(row.fields[column].bytes);
        if (found == rowids.end() || found->second == kConflict || !taken.insert(found->second).second)
            continue;
        SetRowid(row, found->second, shape);
        row.rowidFound = true;
    }
}

} // namespace br::carve
