#pragma once
// The plug-in registrations of the machine: one subkey per plug-in below
// HKEY_LOCAL_MACHINE\Software\Halcyon Devices\Plugins, named after its catalog key.

#include "CatalogRows.h"
#include "platform/Status.h"

#include <map>
#include <string>

constexpr const char* kPluginsKeyPath = "Software\\Halcyon Devices\\Plugins";

// Every usable registration by key. A registration counts only when its key fits a catalog key
// and its "File" names a module that exists; missing optional values take their defaults (the
// key as the name, version 1.0, empty lists and texts). A registry that cannot be read, or that
// has no plug-ins key, is an error, never an empty list; an empty plug-ins key is one.
CStatus ReadPluginRegistrations(std::map<std::string, CPluginInfo>& registrations);
