#pragma once
// The plug-in registrations of the machine: one subkey per plug-in below
// HKEY_LOCAL_MACHINE\Software\Halcyon Devices\Plugins, named after its catalog key.

#include "CatalogRows.h"
#include "platform/Status.h"

#include <string>

constexpr const char* kPluginsKeyPath = "Software\\Halcyon Devices\\Plugins";

// Every registration by key (whose name fits a catalog key), with bModuleMissing set where its
// "File" names no module that exists now; missing optional values take their defaults (the key
// as the name, version 1.0, empty lists and texts). A registry that cannot be read, or that has
// no plug-ins key, is an error, never an empty list; an empty plug-ins key is one.
CStatus ReadPluginRegistrations(CKeyMap<CPluginInfo>& registrations);
