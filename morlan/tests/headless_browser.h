/*
** Chromium without a window, for the tests that open exported pages the
** way their readers do.
*/
#ifndef HEADLESS_BROWSER_H
#define HEADLESS_BROWSER_H

#include <string>

// The browser the page tests open exported pages with, or "" when there is none.
std::string Browser();

// The page at path as a headless browser leaves it after its scripts ran.
std::string DumpDom(const std::string &browser, const std::string &path);

#endif
