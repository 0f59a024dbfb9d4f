/*
 * Passes results on to another sink, remembering from each key whether the next text is a path
 * that must name an existing regular file.
 */
#include "cli/existing_paths.h"

#include <string>
#include <sys/stat.h>

void ExistingPathsSink::PutKey(const char *key, std::size_t length)
{
    path = std::string_view(key, length) == "path";
    out.Key(key);
}

void ExistingPathsSink::PutText(std::string_view text)
{
    struct stat status;
    const bool gone =
        path && !text.empty() && (lstat(std::string(text).c_str(), &status) != 0 || !S_ISREG(status.st_mode));
    path = false;
    out.Text(gone ? std::string_view() : text);
}
