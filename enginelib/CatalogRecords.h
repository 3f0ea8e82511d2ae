#pragma once
// How the engine's rows become the program's catalog records, and which plug-ins an
// installation can use.

#include "CatalogRows.h"
#include "engine/CCatalogRecord.h"

// Fills every field; `current` sets the flag of the installation used last.
void FillInstallationRecord(const CInstallation& install, bool current, CCatalogRecord& record);
void FillPluginRecord(const CPluginInfo& plugin, CCatalogRecord& record);

// The same test as the tree builder's: the installation's version is at least the plug-in's,
// and one list holds "*" or both name a common processor family.
bool PluginMatchesInstallation(const CPluginInfo& plugin, const CInstallation& install);

// "Last access (installed) 2026-12-12 16:03" in local time, from milliseconds since the
// epoch; empty for time 0.
std::string LastAccessText(std::int64_t time, const std::string& event);
