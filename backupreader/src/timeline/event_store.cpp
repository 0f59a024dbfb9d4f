#include "timeline/event_store.h"

#include <algorithm>
#include <cstring>
#include <climits>
#include <queue>
#include <set>
#include <utility>

namespace br {
namespace {

// A run's size in memory before it goes to its file.
const std::size_t kRunBytes = 2 << 20;

// An event packed as a run keeps it: its second, its order, its length,
// then the category, the meaning (a constant of this process) and the texts.
void PutText(std::string &out, const std::string &text)
{
    const std::uint32_t length = static_cast<std::uint32_t>(text.size());
    out.append(reinterpret_cast<const char *>(&length), sizeof length).append(text);
}

void Pack(std::string &out, KindSelector category, const TimelineEvent &event)
{
    out.append(reinterpret_cast<const char *>(&category), sizeof category);
    out.append(reinterpret_cast<const char *>(&event.meaning), sizeof event.meaning);
    for (const std::string *text : {&event.message, &event.person, &event.id, &event.deleted, &event.once})
        PutText(out, *text);
}

bool Unpack(const char *from, std::size_t size, KindSelector &category, TimelineEvent &event)
{
    const char *end = from + size;
    if (size < sizeof category + sizeof event.meaning)
        return false;
    std::memcpy(&category, from, sizeof category);
    std::memcpy(&event.meaning, from + sizeof category, sizeof event.meaning);
    from += sizeof category + sizeof event.meaning;
    for (std::string *text : {&event.message, &event.person, &event.id, &event.deleted, &event.once}) {
        std::uint32_t length = 0;
        if (end - from < static_cast<std::ptrdiff_t>(sizeof length))
            return false;
        std::memcpy(&length, from, sizeof length);
        from += sizeof length;
        if (end - from < static_cast<std::ptrdiff_t>(length))
            return false;
        text->assign(from, length);
        from += length;
    }
    return from == end;
}

// One run read back, an event at a time.
struct Reader {
    std::FILE *file = nullptr;
    std::int64_t seconds = 0;
    std::uint64_t added = 0;
    KindSelector category = 0;
    TimelineEvent event;
    std::string packed;

    // False at the run's end, and with broken set where it ends short.
    bool Next(bool &broken)
    {
        std::uint32_t length = 0;
        if (std::fread(&seconds, sizeof seconds, 1, file) != 1)
            return false;
        broken = std::fread(&added, sizeof added, 1, file) != 1 || std::fread(&length, sizeof length, 1, file) != 1;
        packed.resize(length);
        broken = broken || std::fread(packed.data(), 1, length, file) != length ||
                 !Unpack(packed.data(), packed.size(), category, event);
        event.seconds = seconds;
        return !broken;
    }
};

} // namespace

bool EventStore::Add(KindSelector category, const TimelineEvent &event)
{
    if (event.seconds < first || event.seconds > last)
        return true;
    const std::size_t at = bytes.size();
    Pack(bytes, category, event);
    kept.push_back({event.seconds, ++added, at, bytes.size() - at});
    return bytes.size() < kRunBytes || Spill();
}

void EventStore::SortKept()
{
    std::sort(kept.begin(), kept.end(), [](const Kept &a, const Kept &b) {
        return a.seconds != b.seconds ? a.seconds < b.seconds : a.added < b.added;
    });
}

bool EventStore::Spill()
{
    File file(std::tmpfile(), std::fclose);
    if (!file)
        return false;
    SortKept();
    bool written = true;
    for (const Kept &event : kept) {
        const std::uint32_t length = static_cast<std::uint32_t>(event.length);
        written = written && std::fwrite(&event.seconds, sizeof event.seconds, 1, file.get()) == 1 &&
                  std::fwrite(&event.added, sizeof event.added, 1, file.get()) == 1 &&
                  std::fwrite(&length, sizeof length, 1, file.get()) == 1 &&
                  std::fwrite(bytes.data() + event.at, 1, event.length, file.get()) == event.length;
    }
    kept.clear();
    bytes.clear();
    written = written && std::fflush(file.get()) == 0;
    std::rewind(file.get());
    runs.push_back(std::move(file));
    return written;
}

bool EventStore::ForEach(const EventVisitor &visit)
{
    // A message shown in two conversations has one moment: its second showing is met within that second.
    std::int64_t second = INT64_MIN;
    std::set<std::pair<KindSelector, std::string>> shown;
    auto put = [&](KindSelector category, const TimelineEvent &event) {
        if (event.seconds != second) {
            second = event.seconds;
            shown.clear();
        }
        if (event.once.empty() || shown.emplace(category, event.once).second)
            visit(category, event);
    };
    if (runs.empty()) {
        SortKept();
        KindSelector category = 0;
        TimelineEvent event;
        for (const Kept &k : kept) {
            if (!Unpack(bytes.data() + k.at, k.length, category, event))
                return false;
            event.seconds = k.seconds;
            put(category, event);
        }
        return true;
    }
    if (!kept.empty() && !Spill())
        return false;
    std::vector<Reader> readers;
    for (const File &run : runs) {
        readers.emplace_back();
        readers.back().file = run.get();
    }
    auto later = [&readers](std::size_t a, std::size_t b) {
        const Reader &x = readers[a], &y = readers[b];
        return x.seconds != y.seconds ? x.seconds > y.seconds : x.added > y.added;
    };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> next(later);
    bool broken = false;
    for (std::size_t i = 0; i < readers.size(); ++i)
        if (readers[i].Next(broken))
            next.push(i);
    while (!next.empty() && !broken) {
        const std::size_t i = next.top();
        next.pop();
        put(readers[i].category, readers[i].event);
        if (readers[i].Next(broken))
            next.push(i);
    }
    return !broken;
}

} // namespace br
