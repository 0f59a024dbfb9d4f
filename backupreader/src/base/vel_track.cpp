/*
** The process-wide allocation tracker.  Entries are never erased: a released
** address keeps an entry marked released, so a second release of the same
** address is recognised and ignored.
*/
#include "base/vel_base.h"

#include <cinttypes>
#include <cstdio>
#include <map>

namespace {

// Where an object was made; its text is formatted only when reported, since
// scanners register hundreds of thousands of records.
struct Entry {
    const char *file = nullptr; // null: released
    const char *label = nullptr;
    int line = 0;
    int flag = 0;
};

struct Registry {
    std::map<std::uintptr_t, Entry> entries;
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
    Entry &entry = registry.entries[reinterpret_cast<std::uintptr_t>(address)];
    if (flag != 0) {
        entry = Entry{file, label, line, flag};
        ++registry.live;
    } else {
        if (entry.file == nullptr)
            return 0;
        entry.file = nullptr;
        --registry.live;
    }
    return registry.live;
}

void VelReportLeaks()
{
    const Registry &registry = TheRegistry();
    std::printf("leak obj num %ld\n", registry.live);
    for (const auto &[address, entry] : registry.entries)
        if (entry.file != nullptr)
            std::printf("%s:%d:%s:%d:%" PRIdPTR "\n", entry.file, entry.line, entry.label, entry.flag,
                        static_cast<std::intptr_t>(address));
}
