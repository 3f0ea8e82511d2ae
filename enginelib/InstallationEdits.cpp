/*
 * Edits an installation row in place, either from an installer's full description or from an SKU
 * update request. Lists only grow through AppendMissing, which keeps the order and skips entries
 * that are already there.
 */
#include "InstallationEdits.h"

#include "CatalogText.h"

#include <algorithm>

void MergeInstallation(CInstallation& target, const CInstallation& install) {
    // An empty key marks a row that is not yet in the catalog, so it is replaced whole, key
    // included.
    if (target.strKey.empty()) {
        target = install;
        return;
    }
    target.strFile = install.strFile;
    target.dVersion = install.dVersion;
    if (!install.strName.empty())
        target.strName = install.strName;
    AppendMissing(target.processors, install.processors);
    AppendMissing(target.registrations, install.registrations);
    // The SKU is stored as joined text, so it is split, extended and joined again. For example,
    // entries A B merged with B C give A B C.
    std::list<std::string> sku = SplitList(target.strSku);
    AppendMissing(sku, SplitList(install.strSku));
    target.strSku = JoinList(sku);
    target.nAccessTime = install.nAccessTime;
    target.strAccessEvent = install.strAccessEvent;
}

void UpdateInstallation(CInstallation& target, const CInstallationUpdate& update) {
    std::list<std::string> sku = SplitList(target.strSku);
    std::list<std::string> oldEntries = SplitList(update.strOldSku);
    const auto isOld = [&](const std::string& entry) {
        return std::find(oldEntries.begin(), oldEntries.end(), entry) != oldEntries.end();
    };
    // The new entries take the place of the first old one, or go at the end.
    auto place = std::find_if(sku.begin(), sku.end(), isOld);
    std::list<std::string> kept;
    // Example: SKU A X B, old X, new Y Z. The loop places Y Z where X was, drops X and keeps A and
    // B, giving A Y Z B.
    for (auto it = sku.begin(); it != sku.end(); ++it) {
        if (it == place)
            AppendMissing(kept, SplitList(update.strNewSku));
        // Every old entry is dropped, not only the first one, and AppendMissing also removes
        // repeats among the kept entries.
        if (!isOld(*it))
            AppendMissing(kept, {*it});
    }
    // When no old entry is found, the new ones go at the end: A B with old X and new Y gives A B
    // Y.
    if (place == sku.end())
        AppendMissing(kept, SplitList(update.strNewSku));
    target.strSku = JoinList(kept);
    target.dVersion = update.dVersion;
    if (!update.strName.empty())
        target.strName = update.strName;
    target.nAccessTime = update.nAccessTime;
    // Unlike MergeInstallation, the access event is fixed here and not taken from the request.
    target.strAccessEvent = "updated";
}
