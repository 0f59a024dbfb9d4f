#include "kind/whatsapp/message_kind.h"

namespace br {
namespace {

struct KindName {
    std::int64_t type;
    const char *name;
    bool file;
};

const KindName kKinds[] = {
    {1, "picture", true},     {2, "video", true},        {3, "audio", true},      {4, "contact", false},
    {5, "location", false},   {6, "group event", false}, {7, "link", false},      {8, "document", true},
    {10, "system notice", false}, {11, "GIF", true},     {14, "deleted", false},  {15, "sticker", true},
    {28, "disappearing messages", false}, {38, "view once", true}, {39, "view once", true},
    {46, "poll", false},      {53, "view once", true},   {54, "round video", true}, {59, "call", false},
};

const KindName *Find(std::int64_t type)
{
    for (const KindName &kind : kKinds)
        if (kind.type == type)
            return &kind;
    return nullptr;
}

} // namespace

std::string WhatsAppKind(std::int64_t type)
{
    if (type == kWhatsAppText)
        return std::string();
    const KindName *kind = Find(type);
    return kind != nullptr ? kind->name : "unsupported " + std::to_string(type);
}

bool CarriesFile(std::int64_t type)
{
    const KindName *kind = Find(type);
    return kind != nullptr && kind->file;
}

} // namespace br
