/*
 * Maps a module path to its catalog key: /opt/tool/x.so gives LWB_|OPT|TOOL|.
 */
#include "InstallationKey.h"

#include "platform/AsciiCase.h"
#include "platform/FilePath.h"

std::string InstallationKey(std::string_view modulePath) {
    std::string key = "LWB_" + DirectoryOf(FullPath(modulePath));
    for (char& c : key)
        c = c == '/' ? '|' : AsciiToUpper(c);
    return key;
}
