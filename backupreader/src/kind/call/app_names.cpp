#include "kind/call/app_names.h"

#include <cstdlib>
#include <memory>

#include "plist/plist_file.h"

namespace br {
namespace {

struct KnownApp {
    const char *bundleId, *name;
};

const KnownApp kCallingApps[] = {
    {"net.whatsapp.WhatsApp", "WhatsApp"},
    {"net.whatsapp.WhatsAppSMB", "WhatsApp Business"},
    {"com.skype.skype", "Skype"},
    {"com.skype.SkypeForiPad", "Skype"},
    {"ph.telegra.Telegraph", "Telegram"},
    {"org.whispersystems.signal", "Signal"},
    {"com.facebook.Messenger", "Messenger"},
    {"com.viber", "Viber"},
    {"com.microsoft.skype.teams", "Microsoft Teams"},
    {"us.zoom.videomeetings", "Zoom"},
    {"com.google.Duo", "Google Meet"},
    {"jp.naver.line", "LINE"},
    {"com.tencent.xin", "WeChat"},
    {"com.hammerandchisel.discord", "Discord"},
    {"com.burbn.instagram", "Instagram"},
    {"com.apple.FaceTime", "FaceTime"},
    {"com.apple.Telephony", "Phone"},
};

// "/var/containers/Bundle/Application/<UUID>/WhatsApp.app" names "WhatsApp".
std::string BundleName(plist_t app)
{
    const std::optional<std::string> path = PlistText(plist_dict_get_item(app, "Path"));
    if (!path)
        return std::string();
    std::string_view name(*path);
    while (!name.empty() && name.back() == '/')
        name.remove_suffix(1);
    name.remove_prefix(name.rfind('/') == std::string_view::npos ? 0 : name.rfind('/') + 1);
    const std::string_view suffix = ".app";
    if (name.size() <= suffix.size() || name.substr(name.size() - suffix.size()) != suffix)
        return std::string();
    return std::string(name.substr(0, name.size() - suffix.size()));
}

} // namespace

void AppNames::Load()
{
    loaded = true;
    std::unique_ptr<void, void (*)(plist_t)> manifest(ReadPlistFile(folder + "Manifest.plist", kMostFactsPlistBytes),
                                                      plist_free);
    plist_t apps = manifest && plist_get_node_type(manifest.get()) == PLIST_DICT
                       ? plist_dict_get_item(manifest.get(), "Applications")
                       : nullptr;
    if (apps == nullptr || plist_get_node_type(apps) != PLIST_DICT)
        return;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(apps, &it);
    std::unique_ptr<void, void (*)(void *)> ownIter(it, std::free);
    for (;;) {
        char *key = nullptr;
        plist_t app = nullptr;
        plist_dict_next_item(apps, it, &key, &app);
        if (key == nullptr)
            break;
        std::unique_ptr<char, void (*)(void *)> owned(key, std::free);
        if (plist_get_node_type(app) != PLIST_DICT)
            continue;
        std::string name = BundleName(app);
        if (!name.empty())
            names.emplace(key, std::move(name));
    }
}

const std::string &AppNames::NameOf(std::string_view bundleId)
{
    if (!loaded)
        Load();
    auto found = names.find(bundleId);
    if (found != names.end())
        return found->second;
    std::string name(bundleId);
    for (const KnownApp &app : kCallingApps)
        if (bundleId == app.bundleId)
            name = app.name;
    return names.emplace(std::string(bundleId), std::move(name)).first->second;
}

} // namespace br
