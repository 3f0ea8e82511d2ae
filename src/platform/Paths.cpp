#include "platform/Paths.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFolder() {
    std::string home = Environment("HOME");
    if (!home.empty())
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return {};
}

} // namespace

std::string ToolshedHome() {
    if (std::string home = Environment("TOOLSHED_HOME"); !home.empty())
        return home;
    if (std::string data = Environment("XDG_DATA_HOME"); !data.empty())
        return data + "/toolshed";
    std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.local/share/toolshed";
}

std::string RegistryFilePath() {
    if (std::string path = Environment("TOOLSHED_REGISTRY"); !path.empty())
        return path;
    std::string home = ToolshedHome();
    return home.empty() ? std::string() : home + "/system.reg";
}
