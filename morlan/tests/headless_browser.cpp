/*
 * Finds a Chromium and has it write the DOM that a page's scripts leave to a file beside the page,
 * whose bytes are the result.
 */
#include "headless_browser.h"

#include <cstdlib>
#include <wx/filefn.h>

#include "support/backup_builder.h"

std::string Browser()
{
    const char *browser = std::getenv("CHROMIUM") != nullptr ? std::getenv("CHROMIUM") : "/usr/bin/chromium";
    return wxFileExists(browser) ? browser : "";
}

std::string DumpDom(const std::string &browser, const std::string &path)
{
    // Each call gets a fresh profile, so no run sees browser state left by another.
    test::TempDir profile;
    const std::string dump = path + ".dom";
    const std::string command = browser +
                                " --headless --no-sandbox --disable-gpu --disable-background-networking"
                                " --disable-component-update --disable-sync --no-first-run --user-data-dir=" +
                                profile.Path() + " --virtual-time-budget=3000 --dump-dom 'file://" + path + "' > " +
                                dump + " 2>/dev/null";
    // A failed run gives an empty string.
    if (std::system(command.c_str()) != 0)
        return "";
    return test::ReadFileBytes(dump);
}
