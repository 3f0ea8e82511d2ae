/*
 * Holds the catalog in memory and queues each change made through the entry points as a delta in a
 * pending set. WriteChanges commits that set together with any waiting journals, or saves it as a
 * new journal when the commit fails. At construction the store is opened, waiting journals are
 * applied, and the catalog is loaded with the refused journals replayed in memory, then compared
 * with the registry. Differences found that way wait in a separate set until they are reported.
 * The installer calls edit the database directly and mirror the row in memory only after the store
 * accepted it.
 */
#include "CEngine.h"

#include "CatalogRecords.h"
#include "CatalogText.h"
#include "Clock.h"
#include "InstallationEdits.h"
#include "InstallationKey.h"
#include "InstallerInput.h"
#include "PluginRegistrations.h"
#include "engine/EngineApi.h"
#include "platform/FilePath.h"

#include <cstdio>
#include <utility>

CEngine::CEngine(const std::string& home) : m_journal(home) {
    // When the store cannot be opened, nothing is loaded and every WriteChanges reports that there
    // is no catalog.
    if (CStatus status = m_store.Open(home); !status) {
        m_strFailure = status.Why();
        return;
    }
    // Journals are taken before the load so that those the store accepts show up in the rows read;
    // those it refuses stay in m_journals for LoadCatalog to replay in memory.
    TakeJournals();
    if (CStatus status = LoadCatalog(); !status)
        m_strFailure = m_store.Path() + ": " + status.Why();
}

void CEngine::TakeJournals() {
    m_journals = m_journal.ReadAll(m_strSetAside);
    // An installer run may be the one to find it, with nobody to ask WriteChanges.
    if (!m_strSetAside.empty())
        std::fprintf(stderr, "toolshed engine: %s\n", m_strSetAside.c_str());
    // m_pending is still empty here, so only the journals are committed; on failure they stay
    // listed and the reason is kept for WriteChanges.
    if (CStatus status = CommitPending(); !status)
        m_strJournalsWaiting = status.Why();
}

CStatus CEngine::CommitPending() {
    if (CStatus status = m_store.Apply(m_journals, m_pending); !status)
        return status;
    // Files are deleted only after the transaction succeeded; a file left behind by a failed
    // delete carries an id the catalog has already recorded, so it is not applied twice.
    for (const CJournal& journal : m_journals)
        CChangeJournal::Remove(journal);
    m_journals.clear();
    m_pending.Clear();
    return CStatus::Ok();
}

int CEngine::WriteChanges() {
    if (!m_strFailure.empty())
        return kChangesNoCatalog;
    // With nothing pending, set-aside journals are reported first and only once (exchange empties
    // the text), then waiting journals, else nothing.
    if (m_pending.IsEmpty()) {
        m_strErrorText.clear();
        if (!m_strSetAside.empty()) {
            m_strErrorText = std::exchange(m_strSetAside, {});
            return kChangesSetAside;
        }
        if (m_journals.empty())
            return kChangesNone;
        m_strErrorText = m_strJournalsWaiting;
        return kChangesJournalled;
    }
    const CStatus stored = CommitPending();
    if (stored) {
        m_strErrorText.clear();
        return kChangesStored;
    }
    // The new journal holds only m_pending, since earlier waiting journals have files of their
    // own. It joins them so that the next commit applies all of them in the order written.
    CJournal journal;
    if (CStatus kept = m_journal.Write(m_pending, journal); !kept) {
        m_strErrorText = stored.Why() + "; nor could they be kept in a journal: " + kept.Why();
        return kChangesNotSaved;
    }
    m_journals.push_back(std::move(journal));
    m_pending.Clear();
    m_strJournalsWaiting = m_strErrorText = stored.Why();
    return kChangesJournalled;
}

CStatus CEngine::LoadCatalog() {
    CCatalogSnapshot snapshot;
    if (CStatus status = m_store.Load(snapshot); !status)
        return status;
    // Replaying the waiting journals over the snapshot makes the view show what will be written,
    // although the rows do not hold it yet.
    for (const CJournal& journal : m_journals)
        ApplyToSnapshot(journal.changes, snapshot);
    m_installations = std::move(snapshot.installations);
    m_plugins = std::move(snapshot.plugins);
    m_newPlugins.clear();
    m_dwUpdateFlags = 0;
    m_detected.Clear();
    // Reset before comparing, so the flags and detected changes describe this load only.
    m_pending.Clear();
    CompareRegistrations(m_detected);
    m_bIndexDirty = true;
    return CStatus::Ok();
}

void CEngine::CompareRegistrations(CChangeSet& changes) {
    CKeyMap<CPluginInfo> registrations;
    // Without the registrations every plug-in would look removed: keep the catalog as it is.
    if (CStatus status = ReadPluginRegistrations(registrations); !status) {
        if (!m_plugins.empty())
            std::fprintf(stderr, "toolshed engine: %s; the catalog's plug-ins are kept\n",
                         status.Why().c_str());
        return;
    }
    // Only a registration that is gone removes a plug-in: a module file missing for a while
    // must not cost the user the plug-in's links.
    std::vector<std::string> removed;
    // Keys to remove are collected and removed after the loop, because RemovePlugin erases from
    // m_plugins and would invalidate this iteration.
    for (auto& [key, plugin] : m_plugins) {
        auto registration = registrations.find(key);
        if (registration == registrations.end()) {
            removed.push_back(key);
            continue;
        }
        // The catalog's spelling stays; the registry may spell the key in another case.
        registration->second.strKey = plugin.strKey;
        if (plugin.SameRegistration(registration->second))
            continue;
        if (plugin.groups != registration->second.groups)
            m_dwUpdateFlags |= kDbFlagGroupsModified;
        // The registry's data replaces the catalog's, except the new mark, which only the catalog
        // holds.
        bool isNew = plugin.bNew;
        plugin = registration->second;
        plugin.bNew = isNew;
        changes.Add(CPutPluginDelta{plugin});
    }
    for (const std::string& key : removed)
        RemovePlugin(key, changes);
    if (!removed.empty())
        m_dwUpdateFlags |= kDbFlagRemoved;

    m_newPlugins.clear();
    // Registrations whose module file is missing are not offered as new. Entries are moved out, so
    // `registrations` is not read afterwards.
    for (auto& [key, registration] : registrations)
        if (!m_plugins.contains(key) && !registration.bModuleMissing)
            m_newPlugins.push_back(std::move(registration));
    if (!m_newPlugins.empty())
        m_dwUpdateFlags |= kDbFlagInstalled;
    // Any specific flag also raises kDbFlagChangesDetected; with none, the flags stay zero.
    if (m_dwUpdateFlags)
        m_dwUpdateFlags |= kDbFlagChangesDetected;
}

void CEngine::RemovePlugin(const std::string& key, CChangeSet& changes) {
    // Links are dropped from the view without link deltas; only the removal delta is recorded.
    for (auto& [installKey, install] : m_installations)
        install.links.erase(key);
    m_plugins.erase(key);
    changes.Add(CRemovePluginDelta{key});
    m_bIndexDirty = true;
}

void CEngine::AcknowledgeDetected() {
    // Detected changes are written only once they were reported, through GetDbUpdateFlag or
    // SetupLWB.
    m_pending.Append(m_detected);
    m_detected.Clear();
}

int CEngine::DetectNewPlugIns(int mode) {
    // Counting changes nothing; an unknown mode returns 0 and also changes nothing.
    if (mode == kDetectCountOnly)
        return static_cast<int>(m_newPlugins.size());
    if (mode != kDetectEnable && mode != kDetectKeepDisabled)
        return 0;
    int added = 0;
    for (CPluginInfo& registration : m_newPlugins) {
        registration.bNew = true;
        // The key is copied first: in an assignment the right side is evaluated first, so
        // registration.strKey would already be moved from when the subscript runs.
        std::string key = registration.strKey;
        CPluginInfo& plugin = m_plugins[key] = std::move(registration);
        m_pending.Add(CPutPluginDelta{plugin});
        ++added;
        if (mode != kDetectEnable)
            continue;
        for (auto& [installKey, install] : m_installations)
            if (PluginMatchesInstallation(plugin, install))
                SetLink(install, plugin.strKey, true);
    }
    m_newPlugins.clear();
    m_bIndexDirty = true;
    return added;
}

BOOL CEngine::GetKeyLWB(const char* location, DWORD* keySize, char* key) {
    if (!location)
        return FALSE;
    // A key is returned only for an installation already in the catalog.
    std::string installKey = InstallationKey(location);
    if (!m_installations.contains(installKey))
        return FALSE;
    return CopyToBuffer(installKey, keySize, key) ? TRUE : FALSE;
}

BOOL CEngine::SetupLWB(const char* location, const char* sdkVersion) {
    if (!location || !sdkVersion)
        return FALSE;
    CInstallation* install = FindInstallation(InstallationKey(location).c_str());
    if (!install)
        return FALSE;
    AcknowledgeDetected();
    // Reads the registry again into m_pending, catching plug-ins registered or removed since the
    // load; the earlier detected changes are acknowledged first so they enter the pending set
    // before the new ones.
    CompareRegistrations(m_pending);
    // Links to plug-ins no longer in the catalog are dropped and recorded as unlinks.
    for (auto link = install->links.begin(); link != install->links.end();) {
        if (m_plugins.contains(*link)) {
            ++link;
            continue;
        }
        m_pending.Add(CLinkDelta{install->strKey, *link, false});
        link = install->links.erase(link);
    }
    // A version that does not parse yields -1 and is ignored; one equal to the stored version,
    // such as 2 against 2, records nothing.
    double version = ParseVersion(sdkVersion, -1.0);
    if (version >= 0 && version != install->dVersion) {
        install->dVersion = version;
        m_pending.Add(CSetVersionDelta{install->strKey, version});
    }
    return TRUE;
}

BOOL CEngine::PrepareLWB(const char* installKey) {
    CInstallation* install = FindInstallation(installKey);
    if (!install)
        return FALSE;
    for (const auto& [key, plugin] : m_plugins)
        if (!install->links.contains(key) && PluginMatchesInstallation(plugin, *install))
            SetLink(*install, key, true);
    // The latest access time wins in RebuildIndex, so this installation becomes the current one.
    install->nAccessTime = NowMilliseconds();
    install->strAccessEvent = "prepared";
    m_pending.Add(CTouchInstallationDelta{install->strKey, install->nAccessTime, "prepared"});
    m_bIndexDirty = true;
    // Committed at once. On failure the deltas stay pending for WriteChanges, and the view keeps
    // the new links.
    return CommitPending() ? TRUE : FALSE;
}

void CEngine::SetLink(CInstallation& install, const std::string& pluginKey, bool link) {
    if (link)
        install.links.insert(pluginKey);
    else
        install.links.erase(pluginKey);
    // A delta is recorded even when the link already was in that state.
    m_pending.Add(CLinkDelta{install.strKey, pluginKey, link});
}

std::vector<const CPluginInfo*> CEngine::GroupOf(const CPluginInfo& plugin,
                                                 const CInstallation& install) const {
    std::vector<const CPluginInfo*> members{&plugin};
    if (plugin.groups.empty())
        return members;
    // Members are matched on the first group name only, and members the installation cannot use
    // are left out.
    for (const auto& [key, other] : m_plugins)
        if (&other != &plugin && !other.groups.empty() &&
            other.groups.front() == plugin.groups.front() &&
            PluginMatchesInstallation(other, install))
            members.push_back(&other);
    return members;
}

BOOL CEngine::LinkPlugIns(const char* installKey, const char* pluginKey, int link) {
    CInstallation* install = FindInstallation(installKey);
    if (!install || !pluginKey)
        return FALSE;
    auto plugin = m_plugins.find(pluginKey);
    if (plugin == m_plugins.end())
        return FALSE;
    for (const CPluginInfo* member : GroupOf(plugin->second, *install))
        SetLink(*install, member->strKey, link != 0);
    return TRUE;
}

int CEngine::GetCatalogCount(int kind) {
    if (kind == kCatalogInstallations)
        return static_cast<int>(m_installations.size());
    if (kind == kCatalogPlugins)
        return static_cast<int>(m_plugins.size());
    return 0;
}

void CEngine::RebuildIndex() {
    m_installIndex.clear();
    m_pluginIndex.clear();
    m_strCurrentKey.clear();
    std::int64_t latest = 0;
    for (const auto& [key, install] : m_installations) {
        m_installIndex.push_back(&install);
        // Strictly greater: the first installation in map order wins a tie, and with all times
        // zero none is current. Times 0, 5, 5 make the second current.
        if (install.nAccessTime > latest) {
            latest = install.nAccessTime;
            m_strCurrentKey = key;
        }
    }
    for (const auto& [key, plugin] : m_plugins)
        m_pluginIndex.push_back(&plugin);
    m_bIndexDirty = false;
}

BOOL CEngine::GetCatalogByNdx(int kind, int index, DWORD* keySize, char* key,
                              CCatalogRecord* record) {
    if (!record || index < 0 || index >= GetCatalogCount(kind))
        return FALSE;
    if (m_bIndexDirty)
        RebuildIndex();
    const auto position = static_cast<std::size_t>(index);
    if (kind == kCatalogInstallations) {
        const CInstallation& install = *m_installIndex[position];
        if (!CopyToBuffer(install.strKey, keySize, key))
            return FALSE;
        FillInstallationRecord(install, install.strKey == m_strCurrentKey, *record);
    } else {
        const CPluginInfo& plugin = *m_pluginIndex[position];
        if (!CopyToBuffer(plugin.strKey, keySize, key))
            return FALSE;
        FillPluginRecord(plugin, *record);
    }
    return TRUE;
}

BOOL CEngine::GetCatalogByKey(int kind, const char* key, CCatalogRecord* record) {
    if (!key || !record)
        return FALSE;
    if (m_bIndexDirty)
        RebuildIndex();
    if (kind == kCatalogInstallations) {
        const CInstallation* install = FindInstallation(key);
        if (!install)
            return FALSE;
        FillInstallationRecord(*install, install->strKey == m_strCurrentKey, *record);
        return TRUE;
    }
    auto plugin = m_plugins.find(key);
    // The lookup runs before the kind check, but any kind other than plug-ins is refused either
    // way.
    if (kind != kCatalogPlugins || plugin == m_plugins.end())
        return FALSE;
    FillPluginRecord(plugin->second, *record);
    return TRUE;
}

BOOL CEngine::Report(const CStatus& status) {
    m_strErrorText = status ? std::string() : status.Why();
    return status ? TRUE : FALSE;
}

BOOL CEngine::InstallLWB(const char* fullPath, const char* sdkVersion, const char* cpuList,
                         const char* sku, const char* name, const char* registration) {
    if (!cpuList || !sku || !name || !registration)
        return Report(CStatus::Error("an argument of the installation is missing"));
    CInstallation install;
    CStatus status = CheckProgramFile(fullPath, install.strFile, install.strKey);
    if (status)
        status = CheckVersion(sdkVersion, install.dVersion);
    if (!status)
        return Report(status);
    install.strName = name;
    install.processors = SplitList(cpuList);
    install.strSku = JoinList(SplitList(sku));
    install.registrations = SplitList(registration);
    install.nAccessTime = NowMilliseconds();
    install.strAccessEvent = "installed";
    const std::string directory = DirectoryOf(install.strFile);
    status = m_store.EditInstallation(install.strKey, [&](CInstallation& row, bool found) {
        // An existing row with the same key but in another directory belongs to a different
        // installation and is refused; otherwise the new data is merged into it.
        if (found && DirectoryOf(row.strFile) != directory)
            return KeyTakenError(directory, DirectoryOf(row.strFile), install.strKey);
        MergeInstallation(row, install);
        return CStatus::Ok();
    });
    if (status) {
        // Memory follows only after the store committed; operator[] creates the entry when this
        // process did not know the installation yet.
        MergeInstallation(m_installations[install.strKey], install);
        m_bIndexDirty = true;
    }
    return Report(status);
}

BOOL CEngine::UpdateLWB(const char* fullPath, const char* sdkVersion, const char* oldSku,
                        const char* newSku, const char* name) {
    if (!oldSku || !newSku || !name)
        return Report(CStatus::Error("an argument of the update is missing"));
    CInstallationUpdate update{{}, 0, oldSku, newSku, name, NowMilliseconds()};
    std::string file;
    CStatus status = CheckProgramFile(fullPath, file, update.strKey);
    if (status)
        status = CheckVersion(sdkVersion, update.dVersion);
    if (!status)
        return Report(status);
    const std::string directory = DirectoryOf(file);
    status = m_store.EditInstallation(update.strKey, [&](CInstallation& row, bool found) {
        if (!found)
            return CStatus::Error("no installation is registered at " + directory);
        if (DirectoryOf(row.strFile) != directory)
            return KeyTakenError(directory, DirectoryOf(row.strFile), update.strKey);
        UpdateInstallation(row, update);
        return CStatus::Ok();
    });
    // The row may be in the store but not in memory, written by another process after the load;
    // then only the store is updated.
    if (CInstallation* install = FindInstallation(update.strKey.c_str()); status && install) {
        UpdateInstallation(*install, update);
        m_bIndexDirty = true;
    }
    return Report(status);
}

void CEngine::UnRegAllPlgN() {
    // Every link goes, also those of plug-ins whose registration is missing just now.
    CStatus status = m_store.UnlinkAll();
    if (status) {
        for (auto& [key, install] : m_installations)
            install.links.clear();
        // Pending link deltas would bring links back at the next write, so they are dropped along
        // with the links.
        m_pending.DropLinkDeltas();
    }
    Report(status);
}

BOOL CEngine::AbortDbUpdate() {
    // Nothing dropped may be applied later; what shows is read again before the next call.
    m_pending.Clear();
    m_bReloadDue = true;
    return TRUE;
}

void CEngine::ReloadIfDue() {
    if (!m_bReloadDue)
        return;
    // The flag is cleared before loading, so a failed load is not retried; Failure then makes
    // WriteChanges report no catalog.
    m_bReloadDue = false;
    if (CStatus status = LoadCatalog(); !status)
        m_strFailure = m_store.Path() + ": " + status.Why();
}

BOOL CEngine::GetDbUpdateFlag(DWORD* flags) {
    if (!flags)
        return FALSE;
    *flags = m_dwUpdateFlags;
    // Reading the flags counts as reporting them: detected changes join the pending ones, while
    // the flags themselves stay set.
    AcknowledgeDetected();
    return m_dwUpdateFlags != 0 ? TRUE : FALSE;
}

CInstallation* CEngine::FindInstallation(const char* key) {
    if (!key)
        return nullptr;
    auto install = m_installations.find(key);
    return install == m_installations.end() ? nullptr : &install->second;
}
