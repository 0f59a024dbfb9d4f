/*
** The process-wide allocation tracker: an open-addressing hash table of the
** live objects, so that each registration and release costs the same however
** many objects live, and costs no allocation of its own beyond the table's
** occasional growth.  A released address leaves the table; a second release
** of it finds nothing and is ignored, as is the release of an address never
** registered.
*/
#include "base/vel_base.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <vector>

namespace {

// Where an object was made; its text is formatted only when reported, since
// scanners register hundreds of thousands of records.
struct Entry {
    std::uintptr_t address = 0; // 0: a free slot
    const char *file = nullptr;
    const char *label = nullptr;
    int line = 0;
    int flag = 0;
};

// Linear probing; a removal moves later entries of the run back, so that no
// lookup has to pass over removed slots.
class Registry {
public:
    long live = 0;

    void Put(const Entry &entry)
    {
        if (static_cast<std::size_t>(live + 1) * 4 > slots.size() * 3)
            Grow();
        Entry &slot = slots[Find(entry.address)];
        if (slot.address == 0)
            ++live;
        slot = entry;
    }

    bool Remove(std::uintptr_t address)
    {
        if (slots.empty())
            return false;
        std::size_t hole = Find(address);
        if (slots[hole].address == 0)
            return false;
        slots[hole] = Entry();
        --live;
        for (std::size_t next = Next(hole); slots[next].address != 0; next = Next(next)) {
            const std::size_t home = Home(slots[next].address);
            // Move back the entries whose home is not between the hole and them.
            if ((next > hole && (home <= hole || home > next)) || (next < hole && home <= hole && home > next)) {
                slots[hole] = slots[next];
                slots[next] = Entry();
                hole = next;
            }
        }
        return true;
    }

    std::vector<Entry> Sorted() const
    {
        std::vector<Entry> entries;
        for (const Entry &slot : slots)
            if (slot.address != 0)
                entries.push_back(slot);
        std::sort(entries.begin(), entries.end(),
                  [](const Entry &a, const Entry &b) { return a.address < b.address; });
        return entries;
    }

private:
    // Fibonacci hashing: the high bits of the product mix every bit of the address.
    std::size_t Home(std::uintptr_t address) const
    {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(address) * 0x9E3779B97F4A7C15ull) >> shift);
    }
    std::size_t Next(std::size_t slot) const { return (slot + 1) & (slots.size() - 1); }

    // The slot of address, or the free slot where it would go.
    std::size_t Find(std::uintptr_t address) const
    {
        std::size_t slot = Home(address);
        while (slots[slot].address != 0 && slots[slot].address != address)
            slot = Next(slot);
        return slot;
    }

    void Grow()
    {
        std::vector<Entry> old(std::max<std::size_t>(1024, slots.size() * 2));
        old.swap(slots);
        shift = 64;
        for (std::size_t size = slots.size(); size > 1; size /= 2)
            --shift;
        for (const Entry &entry : old)
            if (entry.address != 0)
                slots[Find(entry.address)] = entry;
    }

    std::vector<Entry> slots; // a power of two in size, at most three quarters full: every page of it is touched
    unsigned shift = 64;      // 64 - log2 of the size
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
    // A null address is never an object: registering it does nothing.
    if (flag != 0) {
        if (key != 0)
            registry.Put(Entry{key, file, label, line, flag});
    } else if (key == 0 || !registry.Remove(key)) {
        return 0;
    }
    return registry.live;
}

void VelReportLeaks()
{
    const Registry &registry = TheRegistry();
    std::printf("leak obj num %ld\n", registry.live);
    for (const Entry &entry : registry.Sorted())
        std::printf("%s:%d:%s:%d:%" PRIdPTR "\n", entry.file, entry.line, entry.label, entry.flag,
                    static_cast<std::intptr_t>(entry.address));
}
