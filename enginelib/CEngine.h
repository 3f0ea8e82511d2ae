#pragma once
// The engine behind the entry points: the catalog as the database holds it with the changes
// made since the load (kept as a change set until they are written, at the latest when the
// library is freed), the plug-in registrations of the registry, and what changed between the two.

#include "CCatalogStore.h"
#include "CChangeJournal.h"
#include "CChangeSet.h"
#include "CatalogRows.h"
#include "engine/CCatalogRecord.h"
#include "platform/WinTypes.h"

#include <map>
#include <string>
#include <vector>

class CEngine {
public:
    // Opens the catalog below `home`, reads it and the registrations, and compares them.
    explicit CEngine(const std::string& home);

    // Why the catalog could not be used; empty when it can.
    const std::string& Failure() const { return m_strFailure; }
    // Why the last installer call or write failed; empty when it succeeded.
    const std::string& ErrorText() const { return m_strErrorText; }

    // The unload's write: the changes made since the last write go to the catalog together with
    // the journals waiting from earlier loads, else to a journal of their own. A kChanges
    // result, the reason in ErrorText.
    int WriteChanges();
    // Whether changes were made since the last write.
    bool HasUnwrittenChanges() const { return !m_pending.IsEmpty(); }

    int DetectNewPlugIns(int mode);
    BOOL GetKeyLWB(const char* location, DWORD* keySize, char* key);
    BOOL SetupLWB(const char* location, const char* sdkVersion);
    BOOL PrepareLWB(const char* installKey);
    BOOL LinkPlugIns(const char* installKey, const char* pluginKey, int link);
    int GetCatalogCount(int kind);
    BOOL GetCatalogByNdx(int kind, int index, DWORD* keySize, char* key, CCatalogRecord* record);
    BOOL GetCatalogByKey(int kind, const char* key, CCatalogRecord* record);
    // The installer calls: each checks what it was given and stores its change at once, in a
    // transaction of its own; a refusal leaves its reason in ErrorText.
    BOOL InstallLWB(const char* fullPath, const char* sdkVersion, const char* cpuList,
                    const char* sku, const char* name, const char* registration);
    BOOL UpdateLWB(const char* fullPath, const char* sdkVersion, const char* oldSku,
                   const char* newSku, const char* name);
    void UnRegAllPlgN();
    // Drops the changes made since the last write. The catalog is read again only when a later
    // call needs it (ReloadIfDue), so an abort just before the library is freed costs nothing.
    BOOL AbortDbUpdate();
    // Reads the catalog again after an abort; a catalog that cannot be read makes Failure say why.
    void ReloadIfDue();
    BOOL GetDbUpdateFlag(DWORD* flags);

    // For the web entry points.
    CInstallation* FindInstallation(const char* key);
    void Record(CDelta delta) { m_pending.Add(std::move(delta)); }

private:
    // Applies the journals waiting beside the catalog; keeps those it cannot apply, to show
    // them and to write them with the next changes.
    void TakeJournals();
    // Reads the catalog, with the journals still waiting applied in memory.
    CStatus LoadCatalog();
    // Stores the waiting journals and the pending changes in one transaction, then forgets
    // them; nothing changes when that fails.
    CStatus CommitPending();
    // Keeps the reason of a failed installer call; TRUE when it succeeded.
    BOOL Report(const CStatus& status);
    // Compares the registrations with the catalog: removed and regrouped plug-ins change the
    // view at once and go into `changes`; new ones wait for DetectNewPlugIns.
    void CompareRegistrations(CChangeSet& changes);
    void RemovePlugin(const std::string& key, CChangeSet& changes);
    void SetLink(CInstallation& install, const std::string& pluginKey, bool link);
    // The plug-in and, when it belongs to a group, the group's other members that the
    // installation can use: the program shows a group with one check box.
    std::vector<const CPluginInfo*> GroupOf(const CPluginInfo& plugin,
                                            const CInstallation& install) const;
    void AcknowledgeDetected();
    void RebuildIndex();

    CCatalogStore m_store;
    // An abort dropped the changes; what is in memory is to be read again before use.
    bool m_bReloadDue = false;
    CChangeJournal m_journal;
    std::string m_strFailure;
    std::string m_strErrorText;
    // Journals that the catalog has not taken yet, in the order written, and why.
    std::vector<CJournal> m_journals;
    std::string m_strJournalsWaiting;
    // The journals the load set aside, until WriteChanges has told it.
    std::string m_strSetAside;
    CKeyMap<CInstallation> m_installations;
    CKeyMap<CPluginInfo> m_plugins;
    // Registrations not yet in the catalog.
    std::vector<CPluginInfo> m_newPlugins;
    DWORD m_dwUpdateFlags = 0;
    // Changes found by comparing with the registry; pending once they were reported.
    CChangeSet m_detected;
    CChangeSet m_pending;

    // Catalog order for the per-index reads, rebuilt after a change of the key sets.
    bool m_bIndexDirty = true;
    std::vector<const CInstallation*> m_installIndex;
    std::vector<const CPluginInfo*> m_pluginIndex;
    std::string m_strCurrentKey;
};
