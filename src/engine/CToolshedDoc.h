#pragma once
// The program's only document: the loaded engine library with its twenty entry points (and the
// optional ones our engine adds), and the registry values that wait to be written on save. Every
// engine call goes through it. While no engine is loaded (none yet, or the last load failed)
// every call is refused with its failure result, so no caller can reach an empty entry point.

#include "engine/CDocument.h"
#include "engine/EngineApi.h"
#include "platform/Module.h"

#include <array>
#include <map>
#include <string>

// The IDE's automation class identifier, in registry string form.
constexpr const char* kIdeClassId = "{6D3F2B1A-0C4E-4F5A-9B7D-2E8C1A4F6B30}";
// The IDE holds this mutex, followed by kIdeClassId, while it runs.
constexpr const char* kIdeMutexPrefix = "HcGoLarkspurMutex";

class CToolshedDoc : public CDocument {
public:
    explicit CToolshedDoc(IMessageService& messages, IModuleLoader& loader = SystemModuleLoader());
    ~CToolshedDoc() override;

    // Frees the engine first; when that fails (its changes could not be saved anywhere, or the
    // system kept the library) the engine stays loaded as it was and no other is loaded.
    bool LoadEngine();
    bool UnloadEngine();
    bool IsEngineLoaded() const { return m_hEngine != nullptr; }

    // Records `text` as the default value to give the key at `keyPath` below
    // HKEY_LOCAL_MACHINE on save; a later call for the same key replaces it.
    bool SetPendingRegValue(const std::string& keyPath, const std::string& text);
    const std::map<std::string, std::string>& PendingRegValues() const {
        return m_pendingRegValues;
    }
    // Writes the pending values and empties the map; false, with the values kept, when the
    // registry file could not be read or written (the user has been told).
    bool SaveRegistryValues();
    void CheckIdeRunning();

    BOOL OnNewDocument() override;
    BOOL SaveModified() override;
    // The Save command: writes the pending values and the engine's changes and reloads the
    // engine, asking nothing.
    void OnFileSave();

    // Has the engine write its changes now and tells the user what the catalog did not take: a
    // journal that waits, a catalog that cannot be used, earlier changes set aside. Right after
    // a load there is nothing new to write, and it tells what became of the changes that waited.
    // False when the changes could not be saved anywhere (the engine keeps them).
    bool ReportEngineChanges();
    // Has the engine write its changes now and returns its kChanges result (kChangesNone for an
    // engine that writes only when freed); only a failure to save them anywhere is told here.
    int WriteEngineChanges();
    // What the user is told of a write with that result; empty when nothing needs telling.
    std::string WriteOutcomeText(int result) const;

    int iDetectNewPlugIns(int mode) const;
    BOOL bGetKeyLWB(const char* location, DWORD* keySize, char* key) const;
    BOOL bSetupLWB(const char* location, const char* sdkVersion) const;
    BOOL bPrepareLWB(const char* installKey) const;
    BOOL bLinkPlugIns(const char* installKey, const char* pluginKey, int link) const;
    int iGetCatalogCount(int kind) const;
    BOOL bGetCatalogByNdx(int kind, int index, DWORD* keySize, char* key,
                          CCatalogRecord* record) const;
    BOOL bGetCatalogByKey(int kind, const char* key, CCatalogRecord* record) const;
    BOOL bInstallLWB(const char* fullPath, const char* sdkVersion, const char* cpuList,
                     const char* sku, const char* name, const char* reserved,
                     const char* registration) const;
    BOOL bUpdateLWB(const char* fullPath, const char* sdkVersion, const char* oldSku,
                    const char* newSku, const char* name) const;
    void vUnRegAllPlgN() const;
    BOOL bAbortDbUpdate() const;
    BOOL bGetDbUpdateFlag(DWORD* flags) const;
    BOOL bWebStartup(const char* installKey, int createDefaults) const;
    BOOL bWebGetSetting(const char* installKey, BOOL* autoCheck, int* days, DWORD* urlBaseSize,
                        char* urlBase, DWORD* sectionSize, char* section) const;
    BOOL bWebSetSetting(const char* installKey, BOOL autoCheck, int days, const char* urlBase,
                        const char* section) const;
    BOOL bWebUpdate(const char* installKey) const;
    BOOL bWebSupport(const char* installKey) const;
    BOOL bWebGetPath4Sku(const char* sku, DWORD* pathSize, char* path) const;
    BOOL bWebRegister(const char* installKey) const;

    // Why the engine refused the last installer call, or why it cannot use its catalog; empty
    // when it has nothing to tell or does not say.
    std::string EngineErrorText() const;

private:
    template <class Fn, std::size_t Index, class Result, class... Args>
    Result Invoke(Result refused, Args... args) const;
    template <class Fn> Fn Optional(std::string_view name) const;
    // Looks up the optional entry points; false for an engine of another interface version.
    bool BindOptional(HMODULE engine);
    void ClearEngineFields();
    bool ReportUnsavedValues(const std::string& why);
    // Shows a lasting state once, not again while it lasts.
    void TellOnce(const std::string& text);

    IModuleLoader& m_loader;
    HMODULE m_hEngine = nullptr;
    // In the binding order of kEngineEntryPoints, then kOptionalEntryPoints (null when missing).
    std::array<void*, kEngineEntryPoints.size()> m_entryPoints{};
    std::array<void*, kOptionalEntryPoints.size()> m_optionalEntryPoints{};
    std::map<std::string, std::string> m_pendingRegValues;
    std::string m_strToldState;
};
