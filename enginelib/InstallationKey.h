#pragma once

#include <string>
#include <string_view>

// The catalog key of the installation whose module is `modulePath`: "LWB_" + the module's
// directory (lexically absolute, with its trailing "/") in upper case, each "/" written as "|",
// as the installation keys of the registry are formed.
std::string InstallationKey(std::string_view modulePath);
