/*
** The process-wide allocation tracker.  Entries are never erased: a released
** address keeps an entry without text, so a second release of the same
** address is recognised and ignored.
*/
#include "base/vel_base.h"

#include <cinttypes>
#include <cstdio>
#include <map>
#include <string>

namespace {

struct Registry {
    std::map<std::uintptr_t, std::string> texts; // empty text: released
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
    std::string &text = registry.texts[reinterpret_cast<std::uintptr_t>(address)];
    if (flag != 0) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, ":%d:%s:%d:%" PRIdPTR, line, label, flag,
                      reinterpret_cast<std::intptr_t>(address));
        text = std::string(file) + buffer;
        ++registry.live;
    } else {
        if (text.empty())
            return 0;
        text.clear();
        --registry.live;
    }
    return registry.live;
}

void VelReportLeaks()
{
    const Registry &registry = TheRegistry();
    std::printf("leak obj num %ld\n", registry.live);
    for (const auto &entry : registry.texts)
        if (!entry.second.empty())
            std::puts(entry.second.c_str());
}
