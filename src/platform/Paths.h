#pragma once
// Where this machine's Toolshed data lives, from the environment.

#include <string>

// The value of the environment variable `name`; empty when it is not set.
std::string EnvironmentValue(const char* name);

// $TOOLSHED_HOME, else $XDG_DATA_HOME/toolshed, else ~/.local/share/toolshed (HOME from the
// environment, else the password database). Empty only when no home folder can be found.
std::string ToolshedHome();

// $TOOLSHED_REGISTRY, else ToolshedHome() + "/system.reg".
std::string RegistryFilePath();
