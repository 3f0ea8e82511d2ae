#include "InstallationKey.h"

#include "platform/FilePath.h"

std::string InstallationKey(std::string_view modulePath) {
    std::string key = "LWB_" + DirectoryOf(FullPath(modulePath));
    for (char& c : key) {
        if (c == '/')
            c = '|';
        else if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}
