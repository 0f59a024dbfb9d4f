#include "carve/database_image.h"

#include <algorithm>
#include <cstring>

namespace br::carve {
namespace {

const char kMagic[] = "SQLite format 3";
const std::size_t kWalHeader = 32, kFrameHeader = 24;

// Page sizes are powers of two from 512 to 65536; 1 stands for 65536.
std::uint32_t PageSizeField(std::uint32_t field)
{
    const std::uint32_t size = field == 1 ? 65536 : field;
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0 ? size : 0;
}

// The WAL's running checksum over words (pairs of 32-bit integers, big-endian
// when bigEndian, else little-endian), continuing from sum.
void Checksum(Bytes words, bool bigEndian, std::uint32_t sum[2])
{
    for (std::size_t i = 0; i + 8 <= words.size(); i += 8) {
        std::uint32_t x[2];
        for (int k = 0; k < 2; ++k) {
            const std::uint8_t *at = words.data() + i + 4 * k;
            x[k] = bigEndian ? Get32(at)
                             : static_cast<std::uint32_t>(at[3]) << 24 | static_cast<std::uint32_t>(at[2]) << 16 |
                                   static_cast<std::uint32_t>(at[1]) << 8 | at[0];
        }
        sum[0] += x[0] + sum[1];
        sum[1] += x[1] + sum[0];
    }
}

} // namespace

DatabaseImage::DatabaseImage(const std::string &path, const std::string &walPath)
    : file(path), walFile(walPath.empty() ? std::string() : walPath)
{
    const Bytes bytes = file.Bytes();
    // Header: bytes 16-17 page size, 20 reserved bytes per page, 56-59 text encoding.
    if (bytes.size() < 100 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return;
    const std::uint32_t size = PageSizeField(Get16(bytes.data() + 16));
    if (size == 0 || bytes[20] >= size - 480)
        return;
    pageSize = size;
    usableSize = size - bytes[20];
    utf8 = Get32(bytes.data() + 56) <= 1;
    pageCount = static_cast<std::uint32_t>(std::min<std::size_t>(bytes.size() / size, UINT32_MAX));
    ReadWal(walFile.Bytes());
    ReadFreelist();
}

void DatabaseImage::ReadWal(Bytes wal)
{
    // Header: magic (bit 0: checksums big-endian), format, page size,
    // checkpoint sequence, salt-1, salt-2, checksum-1, checksum-2.
    if (wal.size() < kWalHeader || (Get32(wal.data()) & ~1u) != 0x377F0682 || PageSizeField(Get32(wal.data() + 8)) != pageSize)
        return;
    const bool bigEndian = (Get32(wal.data()) & 1) != 0;
    std::uint32_t sum[2] = {0, 0};
    Checksum(wal.substr(0, 24), bigEndian, sum);
    bool valid = sum[0] == Get32(wal.data() + 24) && sum[1] == Get32(wal.data() + 28);
    std::unordered_map<std::uint32_t, std::size_t> pending;
    // A commit's database size is believed up to the pages that exist.
    const std::uint32_t filePages = pageCount;
    std::uint32_t largest = 0;
    for (std::size_t at = kWalHeader; at + kFrameHeader + pageSize <= wal.size(); at += kFrameHeader + pageSize) {
        // Frame header: page number, database size after a commit (else 0),
        // salt-1, salt-2, checksum-1, checksum-2.
        const std::uint8_t *head = wal.data() + at;
        const std::uint32_t number = Get32(head);
        framePages.push_back(number);
        frames.push_back(wal.substr(at + kFrameHeader, pageSize));
        // A frame counts while the chain of checksums and salts holds; past it
        // frames are leftovers of an older WAL generation.
        valid = valid && number != 0 && std::memcmp(head + 8, wal.data() + 16, 8) == 0;
        if (valid) {
            Checksum(wal.substr(at, 8), bigEndian, sum);
            Checksum(frames.back(), bigEndian, sum);
            valid = sum[0] == Get32(head + 16) && sum[1] == Get32(head + 20);
        }
        if (!valid)
            continue;
        pending[number] = frames.size() - 1;
        largest = std::max(largest, number);
        if (const std::uint32_t committed = Get32(head + 4); committed != 0) {
            for (const auto &[page, frame] : pending)
                current[page] = frame;
            pending.clear();
            pageCount = std::min(committed, std::max(filePages, largest));
        }
    }
}

Bytes DatabaseImage::Page(std::uint32_t number) const
{
    if (number == 0 || number > pageCount)
        return {};
    auto inWal = current.find(number);
    if (inWal != current.end())
        return frames[inWal->second];
    const Bytes bytes = file.Bytes();
    const std::size_t at = static_cast<std::size_t>(number - 1) * pageSize;
    return at + pageSize <= bytes.size() ? bytes.substr(at, pageSize) : Bytes();
}

void DatabaseImage::ForEachOlderPage(const std::function<void(std::uint32_t, Bytes)> &visit) const
{
    for (std::size_t frame = frames.size(); frame-- > 0;) {
        auto found = current.find(framePages[frame]);
        if (found == current.end() || found->second != frame)
            visit(framePages[frame], frames[frame]);
    }
    const Bytes bytes = file.Bytes();
    for (const auto &[number, frame] : current) {
        const std::size_t at = static_cast<std::size_t>(number - 1) * pageSize;
        if (at + pageSize <= bytes.size())
            visit(number, bytes.substr(at, pageSize));
    }
}

void DatabaseImage::ReadFreelist()
{
    // Header bytes 32-35: the first trunk page, 36-39: how many free pages.
    const Bytes first = Page(1);
    if (first.empty())
        return;
    std::uint32_t trunk = Get32(first.data() + 32);
    const std::uint32_t total = Get32(first.data() + 36);
    // A trunk: the next trunk, a count, then that many leaf page numbers.
    while (trunk != 0 && trunks.size() + leaves.size() < total && trunks.insert(trunk).second) {
        const Bytes page = Page(trunk);
        if (page.empty())
            break;
        const std::uint32_t count = std::min(Get32(page.data() + 4), usableSize / 4 - 2);
        for (std::uint32_t i = 0; i < count && leaves.size() < pageCount; ++i)
            leaves.insert(Get32(page.data() + 8 + 4 * i));
        trunk = Get32(page.data());
    }
}

} // namespace br::carve
