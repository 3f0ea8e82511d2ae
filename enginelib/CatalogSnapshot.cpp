/*
 * Replays a change set's deltas in order on an in-memory snapshot, using std::visit with
 * SnapshotVisitor. Each handler edits the installations or plugins map. Keys are looked up without
 * letter case through CKeyMap. A delta that names an installation missing from the snapshot is
 * dropped, while plug-in puts and removes always take effect.
 */
#include "CatalogSnapshot.h"

namespace {

struct SnapshotVisitor {
    CCatalogSnapshot& snapshot;

    CInstallation* Installation(const std::string& key) const {
        auto install = snapshot.installations.find(key);
        return install == snapshot.installations.end() ? nullptr : &install->second;
    }

    void operator()(const CSetVersionDelta& d) const {
        if (CInstallation* install = Installation(d.strKey))
            install->dVersion = d.dVersion;
    }
    void operator()(const CTouchInstallationDelta& d) const {
        if (CInstallation* install = Installation(d.strKey)) {
            install->nAccessTime = d.nAccessTime;
            install->strAccessEvent = d.strEvent;
        }
    }
    void operator()(const CLinkDelta& d) const {
        CInstallation* install = Installation(d.strInstallKey);
        auto plugin = snapshot.plugins.find(d.strPluginKey);
        // The installation is looked up first; without it neither linking nor unlinking happens.
        if (!install)
            return;
        // Unlinking needs no plug-in. Linking happens only when the plug-in exists, and it inserts
        // the plug-in's stored spelling of the key.
        if (!d.bLink)
            install->links.erase(d.strPluginKey);
        else if (plugin != snapshot.plugins.end())
            install->links.insert(plugin->second.strKey);
    }
    void operator()(const CPutPluginDelta& d) const {
        // try_emplace inserts a copy only when no key equal to it, ignoring case, exists yet.
        auto [plugin, added] = snapshot.plugins.try_emplace(d.plugin.strKey, d.plugin);
        if (added)
            return;
        // A stored key keeps its spelling.
        const std::string key = plugin->second.strKey;
        // The whole row is replaced and then the old key is restored: with "Foo" stored, a put of
        // "FOO" keeps the key "Foo".
        plugin->second = d.plugin;
        plugin->second.strKey = key;
    }
    void operator()(const CRemovePluginDelta& d) const {
        // Removing a plug-in also drops every installation's link to it.
        snapshot.plugins.erase(d.strKey);
        for (auto& [key, install] : snapshot.installations)
            install.links.erase(d.strKey);
    }
    void operator()(const CWebSettingsDelta& d) const {
        CInstallation* install = Installation(d.strKey);
        // An only-if-missing delta fills in settings only when there are none; otherwise settings
        // are always replaced.
        if (install && !(d.bOnlyIfMissing && install->web))
            install->web = d.settings;
    }
};

} // namespace

void ApplyToSnapshot(const CChangeSet& changes, CCatalogSnapshot& snapshot) {
    for (const CDelta& delta : changes.Deltas())
        std::visit(SnapshotVisitor{snapshot}, delta);
}
