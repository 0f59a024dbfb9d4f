/*
** The process-wide allocation tracker: a hash table of the live objects, so
** that each registration and release costs the same however many objects
** live.  A released address leaves the table; a second release of it finds
** nothing and is ignored, as is the release of an address never registered.
*/
#include "base/vel_base.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Where an object was made; its text is formatted only when reported, since
// scanners register hundreds of thousands of records.
struct Entry {
    const char *file = nullptr;
    const char *label = nullptr;
    int line = 0;
    int flag = 0;
};

struct Registry {
    std::unordered_map<std::uintptr_t, Entry> entries;
    long live = 0;
};

Registry &TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

long VelTrack(const char *file, int line, const char *label, int flag, const void *address)
{
    Registry &registry = TheRegistry();
    const auto key = reinterpret_cast<std::uintptr_t>(address);
    if (flag != 0) {
        registry.entries[key] = Entry{file, label, line, flag};
        ++registry.live;
    } else {
        if (registry.entries.erase(key) == 0)
            return 0;
        --registry.live;
    }
    return registry.live;
}

void VelReportLeaks()
{
    const Registry &registry = TheRegistry();
    std::printf("leak obj num %ld\n", registry.live);
    std::vector<std::pair<std::uintptr_t, Entry>> live(registry.entries.begin(), registry.entries.end());
    std::sort(live.begin(), live.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[address, entry] : live)
        std::printf("%s:%d:%s:%d:%" PRIdPTR "\n", entry.file, entry.line, entry.label, entry.flag,
                    static_cast<std::intptr_t>(address));
}
