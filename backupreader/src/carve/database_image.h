/*
** A SQLite database file and its -wal as they lie on disk, page by page,
** read without SQLite (https://www.sqlite.org/fileformat2.html,
** https://www.sqlite.org/walformat.html).  The current version of a page is
** the last frame of it that a valid commit of the WAL covers, else the main
** file's; every other version (the main file's page that the WAL
** superseded, earlier frames, frames of an older WAL generation or after the
** last commit) is an older state of the page, where rows since deleted may
** still stand.  Nothing is written; a damaged header reads as no database.
*/
#ifndef DATABASE_IMAGE_H
#define DATABASE_IMAGE_H

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "carve/sqlite_bytes.h"
#include "util/mapped_file.h"

namespace br::carve {

class DatabaseImage {
public:
    // walPath may be "" (no WAL).
    DatabaseImage(const std::string &path, const std::string &walPath);

    bool IsValid() const { return pageSize != 0; }
    std::uint32_t PageSize() const { return pageSize; }
    // The page size less the bytes each page reserves at its end.
    std::uint32_t UsableSize() const { return usableSize; }
    std::uint32_t PageCount() const { return pageCount; }
    // Text is UTF-8 (header bytes 56-59: text encoding 1).
    bool IsUtf8() const { return utf8; }

    // The current version of page number (1-based), or empty.
    Bytes Page(std::uint32_t number) const;

    // Lets the main file's pages 1 to number go from memory (MappedFile::Release).
    void Release(std::uint32_t number) const { file.Release(static_cast<std::size_t>(number) * pageSize); }

    // Hands every older version of a page to visit, newest first.
    void ForEachOlderPage(const std::function<void(std::uint32_t number, Bytes page)> &visit) const;

    // The pages of the freelist now: trunks list other free pages and keep
    // nothing else; leaves keep what they held when they were freed.
    bool IsFreelistTrunk(std::uint32_t number) const { return trunks.count(number) != 0; }
    bool IsFreelistLeaf(std::uint32_t number) const { return leaves.count(number) != 0; }

private:
    void ReadWal(Bytes wal);
    void ReadFreelist();

    MappedFile file, walFile;
    std::uint32_t pageSize = 0, usableSize = 0, pageCount = 0;
    bool utf8 = false;
    std::vector<Bytes> frames;                         // every WAL frame's page, in file order
    std::vector<std::uint32_t> framePages;             // their page numbers
    std::unordered_map<std::uint32_t, std::size_t> current; // page number → frame index of its current version
    std::unordered_set<std::uint32_t> trunks, leaves;
};

} // namespace br::carve

#endif
