#pragma once
// The catalog as a load reads it, and change sets applied to it in memory with the effect the
// catalog gives them: for journals that wait because the catalog is busy, so that what the user
// chose shows and is built on.

#include "CChangeSet.h"
#include "CatalogRows.h"

struct CCatalogSnapshot {
    CKeyMap<CInstallation> installations;
    CKeyMap<CPluginInfo> plugins;
};

void ApplyToSnapshot(const CChangeSet& changes, CCatalogSnapshot& snapshot);
