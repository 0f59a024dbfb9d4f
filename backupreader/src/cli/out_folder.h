/*
** What extract and decrypt share: the folder they write into, which must be
** new or empty so that nothing of anyone else's is overwritten or mixed in,
** and outside the backup, which is never written; and a line on standard
** error telling how far the copy is.
*/
#ifndef OUT_FOLDER_H
#define OUT_FOLDER_H

#include <cstddef>
#include <string>

#include "catalogue/catalogue.h"

// out made new with its owner's rights alone, or an empty folder already
// that may be written, neither inside backupFolder; false otherwise, with
// the cause said on standard error (no parent folder, a file, not empty,
// cannot be written).
bool MakeOutFolder(const std::string &out, const std::string &backupFolder);

// Makes the folders of relative below out (ending in "/") that are missing;
// false when one cannot be made or is no folder.
bool MakeFoldersBelow(const std::string &out, const std::string &relative);

// Removes the folders of relative below out that are empty, deepest first:
// those MakeFoldersBelow made for a file that was then not copied.
void RemoveEmptyFoldersBelow(const std::string &out, const std::string &relative);

// Why record index could not be copied: not in the backup, unreadable (and
// why), cannot be decrypted, or (its bytes being there) cannot be written.
std::string WhyNotCopied(const br::Catalogue &catalogue, std::size_t index);

// Says on standard error that file was not copied, and why.
void SayNotCopied(const br::CatalogueFile &file, const std::string &why);

// One line rewritten in place while files are copied, on standard error when
// that is a terminal (scripts that capture it get nothing).
class ProgressLine {
public:
    ProgressLine(const char *doing, std::size_t total);
    ~ProgressLine();
    ProgressLine(const ProgressLine &) = delete;
    ProgressLine &operator=(const ProgressLine &) = delete;

    // done of the total are copied.
    void Show(std::size_t done);

private:
    const char *doing;
    std::size_t total;
    bool shown;
    int percent = -1;
};

#endif
