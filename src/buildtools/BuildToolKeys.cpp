/*
 * These are string helpers over registry key names. They test the name prefixes and map between
 * directories and "|"-separated key names. They also search upward through a directory's parents
 * for a known installation key.
 */
#include "buildtools/BuildToolKeys.h"

#include "platform/AsciiCase.h"

#include <algorithm>

BOOL IsInstallationKey(std::string_view name) {
    // The test is case-sensitive, and a name without "_" gives npos and fails.
    return name.find('_') == 3 && name.substr(0, 3) == "LWB";
}

BOOL IsFamilyKey(std::string_view name) {
    return StartsWithIgnoringAsciiCase(name, "ZPX");
}

std::string KeyNameToDirectory(std::string_view name) {
    const std::size_t underscore = name.find('_');
    std::string directory(underscore == std::string_view::npos ? name
                                                               : name.substr(underscore + 1));
    std::replace(directory.begin(), directory.end(), '|', '/');
    // An empty result stays empty: "", "CGT_" and "_" all give "".
    if (!directory.empty() && directory.back() != '/')
        directory += '/';
    return directory;
}

std::string DirectoryToToolsetKeyName(std::string_view directory) {
    std::string name = "CGT_" + std::string(directory);
    std::replace(name.begin(), name.end(), '/', '|');
    return name;
}

int ReplaceCharNoCase(std::string& text, char find, char replacement) {
    if (find == replacement)
        return 0;
    // Example: find 'a' with replacement '-' turns "aAb" into "--b" and returns 2.
    const char wanted = AsciiToUpper(find);
    int count = 0;
    for (char& c : text) {
        // Lead and continuation bytes of UTF-8 sequences are all above 0x7F.
        if (static_cast<unsigned char>(c) < 0x80 && AsciiToUpper(c) == wanted) {
            c = replacement;
            ++count;
        }
    }
    return count;
}

namespace {

bool Contains(const std::vector<std::string>& keys, const std::string& candidate) {
    return std::find(keys.begin(), keys.end(), candidate) != keys.end();
}

} // namespace

BOOL ResolveInstallationKey(std::string& key, const std::vector<std::string>& installationKeys) {
    std::string candidate = "LWB_" + key;
    ReplaceCharNoCase(candidate, '/', '|');
    candidate = AsciiUppered(candidate);
    bool found = Contains(installationKeys, candidate);
    // Each pass drops the last character, then cuts back to just after the previous "|". So
    // "LWB_|OPT|LWB|" becomes "LWB_|OPT|", and "LWB_|" becomes empty, which ends the loop. A
    // directory without a trailing "/" is tried whole first: "/opt/lwb" tries "LWB_|OPT|LWB", then
    // "LWB_|OPT|".
    while (!found && !candidate.empty()) {
        candidate.pop_back();
        const std::size_t bar = candidate.rfind('|');
        candidate.resize(bar == std::string::npos ? 0 : bar + 1);
        found = Contains(installationKeys, candidate);
    }
    if (!found)
        return FALSE;
    key = std::move(candidate);
    return TRUE;
}

std::string WithoutMakerKeyPath(std::string_view selection) {
    const std::string prefix = std::string(kMakerKeyPath) + "\\";
    if (StartsWithIgnoringAsciiCase(selection, prefix))
        selection.remove_prefix(prefix.size());
    return std::string(selection);
}
