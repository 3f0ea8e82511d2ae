#pragma once
// Where the program's help page is, derived from the executable's own path.

#include <functional>
#include <string>
#include <string_view>

// The executable's path without the file name and two folder levels, then the help page below
// "docs/hlp": /a/b/c/toolshed gives /a/docs/hlp/toolshed.html. A cut with no "/" left gives
// the empty string. Paths of any length.
std::string HelpFilePathFor(std::string_view executablePath);

// The page in the installed documentation folder: /usr/bin/toolshed gives
// /usr/share/doc/toolshed/toolshed.html.
std::string InstalledHelpFilePathFor(std::string_view executablePath);

// HelpFilePathFor when that file exists, else the installed page.
std::string ChooseHelpFile(std::string_view executablePath,
                           const std::function<bool(const std::string&)>& exists);
