/*
** The names of the apps that place calls.  A call made by an app records the
** app's bundle identifier; users know the app by its name: the name of the
** bundle in the backup's Manifest.plist "Applications" ("…/WhatsApp.app"),
** else that of a well-known calling app, else the identifier itself.
*/
#ifndef APP_NAMES_H
#define APP_NAMES_H

#include <map>
#include <string>
#include <string_view>

namespace br {

class AppNames {
public:
    // Manifest.plist of the backup at folder (ending in "/") is read when a
    // name is first asked for.
    explicit AppNames(std::string folder) : folder(std::move(folder)) {}

    const std::string &NameOf(std::string_view bundleId);

private:
    void Load();

    std::string folder;
    bool loaded = false;
    std::map<std::string, std::string, std::less<>> names; // by bundle id: installed apps, then every one asked
};

} // namespace br

#endif
