/*
 * Builds help page paths by cutting trailing components off the executable's path, then prefers
 * the development page over the installed one.
 */
#include "engine/HelpPath.h"

namespace {

// Cuts at the last '/', so "/a" gives the empty view, and a path with no '/' gives the empty view
// as well.
std::string_view CutAtLastSeparator(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

// Each pass drops one trailing component: "/a/b/c/toolshed" cut three times gives "/a", and once a
// cut is empty, later cuts stay empty.
std::string_view CutTimes(std::string_view path, int times) {
    for (int i = 0; i < times; ++i)
        path = CutAtLastSeparator(path);
    return path;
}

} // namespace

std::string HelpFilePathFor(std::string_view executablePath) {
    return std::string(CutTimes(executablePath, 3)) + "/docs/hlp/toolshed.html";
}

std::string InstalledHelpFilePathFor(std::string_view executablePath) {
    return std::string(CutTimes(executablePath, 2)) + "/share/doc/toolshed/toolshed.html";
}

std::string ChooseHelpFile(std::string_view executablePath,
                           const std::function<bool(const std::string&)>& exists) {
    std::string derived = HelpFilePathFor(executablePath);
    // Only the development page is probed; the installed page is returned without checking that it
    // exists.
    return exists(derived) ? derived : InstalledHelpFilePathFor(executablePath);
}
