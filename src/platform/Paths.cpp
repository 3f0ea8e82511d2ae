/*
 * Resolves Toolshed's folders from environment overrides, falling back step by step to XDG and
 * home-folder defaults.
 */
#include "platform/Paths.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

std::string HomeFolder() {
    std::string home = EnvironmentValue("HOME");
    if (!home.empty())
        return home;
    // Without HOME, the password database entry for the real user id supplies the home folder; a
    // missing entry or field gives empty.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return {};
}

} // namespace

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string ToolshedHome() {
    if (std::string home = EnvironmentValue("TOOLSHED_HOME"); !home.empty())
        return home;
    if (std::string data = EnvironmentValue("XDG_DATA_HOME"); !data.empty())
        return data + "/toolshed";
    std::string home = HomeFolder();
    // An empty home is passed on as empty instead of turning into a path under the root.
    return home.empty() ? std::string() : home + "/.local/share/toolshed";
}

std::string RegistryFilePath() {
    if (std::string path = EnvironmentValue("TOOLSHED_REGISTRY"); !path.empty())
        return path;
    std::string home = ToolshedHome();
    return home.empty() ? std::string() : home + "/system.reg";
}
