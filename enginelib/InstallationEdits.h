#pragma once
// The changes the installer modes make to an installation. The same steps run on the engine's
// view when the call is made and on the stored row when the change set is applied, so that an
// installer run that committed in between is merged, not overwritten.

#include "CatalogRows.h"

#include <string>

// `install` as an installer describes it (key, file, name, version, processors, SKU,
// registrations, access). A new installation becomes `install`; an existing one gains its
// processors, registration numbers and SKU entries and takes its file, version, name and access.
void MergeInstallation(CInstallation& target, const CInstallation& install);

struct CInstallationUpdate {
    std::string strKey;
    double dVersion = 1.0;
    std::string strOldSku;
    std::string strNewSku;
    std::string strName;
    std::int64_t nAccessTime = 0;
};

// Replaces the old SKU entry by the new one (appends it when the old one is not there) and sets
// version, name and access.
void UpdateInstallation(CInstallation& target, const CInstallationUpdate& update);
