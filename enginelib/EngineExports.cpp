// The twenty entry points and our optional ones. They are the library's only exported symbols
// (see engine.map): every other symbol stays inside, so that freeing the library really unloads
// it and a new load starts a fresh engine.

#include "CEngine.h"
#include "CWebService.h"
#include "CatalogText.h"
#include "engine/CCatalogRecord.h"
#include "platform/Paths.h"
#include "platform/WinTypes.h"

#include <array>
#include <cstdio>
#include <string_view>

#pragma GCC visibility push(default)
#include "engine/EngineApi.h"
#pragma GCC visibility pop

namespace {

// The one engine of this load. Engine() creates it, and only OnLibraryUnload deletes it and sets
// it back to null.
CEngine* g_pEngine = nullptr;

// The engine, created on the first call of this load. Why it cannot use the catalog is told
// through bGetErrorText.
CEngine* Engine() {
    // If the constructor throws, g_pEngine stays null, the caller's catch turns that into its
    // failure value, and the next call tries to create the engine again.
    if (!g_pEngine)
        g_pEngine = new CEngine(ToolshedHome());
    return g_pEngine;
}

// Runs `body` on a usable engine; `failure` when there is none or the body throws.
template <typename Result, typename Body> Result Call(Result failure, Body body) noexcept {
    try {
        CEngine* engine = Engine();
        // The reload runs before the Failure check, so the check sees the engine's state after any
        // reload.
        engine->ReloadIfDue();
        // While Failure is set, every entry point routed through here returns its failure value
        // without running the body. bGetErrorText skips Call, so it can still report the failure.
        if (!engine->Failure().empty())
            return failure;
        return body(*engine);
    } catch (...) {
        return failure;
    }
}

// Works like Call with FALSE, but builds a CWebService on the engine for this one call only.
template <typename Body> BOOL CallWeb(Body body) noexcept {
    return Call(FALSE, [&](CEngine& engine) {
        CWebService web(engine);
        return body(web);
    });
}

// The unload step: freeing the library writes what was not written yet. A program that called
// iWriteChanges first has heard how that went; for any other, only stderr can tell.
__attribute__((destructor)) void OnLibraryUnload() {
    // Nothing is written when no entry point was called during this load.
    if (!g_pEngine)
        return;
    if (g_pEngine->HasUnwrittenChanges()) {
        const int result = g_pEngine->WriteChanges();
        // Read after WriteChanges, so the text explains this write.
        const char* why = g_pEngine->ErrorText().c_str();
        // Any other result of the write prints nothing.
        if (result == kChangesJournalled)
            std::fprintf(stderr,
                         "toolshed engine: the catalog did not take the changes (%s); they are "
                         "kept in a journal beside it and applied at a later load\n",
                         why);
        else if (result == kChangesNotSaved)
            std::fprintf(stderr, "toolshed engine: changes not saved: %s\n", why);
    }
    // Because the pointer goes back to null, any later Engine() call would build a fresh engine.
    delete g_pEngine;
    g_pEngine = nullptr;
}

} // namespace

// Each entry point below forwards to the engine method of the same meaning through Call. Its
// failure value, 0 or FALSE, is also what the caller gets when the engine cannot be used.
int iDetectNewPlugIns(int mode) {
    return Call(0, [&](CEngine& e) { return e.DetectNewPlugIns(mode); });
}

BOOL bGetKeyLWB(const char* location, DWORD* keySize, char* key) {
    return Call(FALSE, [&](CEngine& e) { return e.GetKeyLWB(location, keySize, key); });
}

BOOL bSetupLWB(const char* location, const char* sdkVersion) {
    return Call(FALSE, [&](CEngine& e) { return e.SetupLWB(location, sdkVersion); });
}

BOOL bPrepareLWB(const char* installKey) {
    return Call(FALSE, [&](CEngine& e) { return e.PrepareLWB(installKey); });
}

BOOL bLinkPlugIns(const char* installKey, const char* pluginKey, int link) {
    return Call(FALSE, [&](CEngine& e) { return e.LinkPlugIns(installKey, pluginKey, link); });
}

int iGetCatalogCount(int kind) {
    return Call(0, [&](CEngine& e) { return e.GetCatalogCount(kind); });
}

BOOL bGetCatalogByNdx(int kind, int index, DWORD* keySize, char* key, CCatalogRecord* record) {
    return Call(FALSE,
                [&](CEngine& e) { return e.GetCatalogByNdx(kind, index, keySize, key, record); });
}

BOOL bGetCatalogByKey(int kind, const char* key, CCatalogRecord* record) {
    return Call(FALSE, [&](CEngine& e) { return e.GetCatalogByKey(kind, key, record); });
}

// The sixth argument is unnamed and is not passed on to the engine.
BOOL bInstallLWB(const char* fullPath, const char* sdkVersion, const char* cpuList, const char* sku,
                 const char* name, const char*, const char* registration) {
    return Call(FALSE, [&](CEngine& e) {
        return e.InstallLWB(fullPath, sdkVersion, cpuList, sku, name, registration);
    });
}

BOOL bUpdateLWB(const char* fullPath, const char* sdkVersion, const char* oldSku,
                const char* newSku, const char* name) {
    return Call(
        FALSE, [&](CEngine& e) { return e.UpdateLWB(fullPath, sdkVersion, oldSku, newSku, name); });
}

void vUnRegAllPlgN() {
    // Call needs a result type, so this void body returns a 0 that is thrown away.
    Call(0, [](CEngine& e) {
        e.UnRegAllPlgN();
        return 0;
    });
}

BOOL bAbortDbUpdate() {
    return Call(FALSE, [](CEngine& e) { return e.AbortDbUpdate(); });
}

BOOL bGetDbUpdateFlag(DWORD* flags) {
    return Call(FALSE, [&](CEngine& e) { return e.GetDbUpdateFlag(flags); });
}

BOOL bWebStartup(const char* installKey, int createDefaults) {
    return CallWeb([&](CWebService& w) { return w.Startup(installKey, createDefaults); });
}

BOOL bWebGetSetting(const char* installKey, BOOL* autoCheck, int* days, DWORD* urlBaseSize,
                    char* urlBase, DWORD* sectionSize, char* section) {
    return CallWeb([&](CWebService& w) {
        return w.GetSetting(installKey, autoCheck, days, urlBaseSize, urlBase, sectionSize,
                            section);
    });
}

BOOL bWebSetSetting(const char* installKey, BOOL autoCheck, int days, const char* urlBase,
                    const char* section) {
    return CallWeb([&](CWebService& w) {
        return w.SetSetting(installKey, autoCheck, days, urlBase, section);
    });
}

BOOL bWebUpdate(const char* installKey) {
    return CallWeb([&](CWebService& w) { return w.Update(installKey); });
}

BOOL bWebSupport(const char* installKey) {
    return CallWeb([&](CWebService& w) { return w.Support(installKey); });
}

BOOL bWebGetPath4Sku(const char* sku, DWORD* pathSize, char* path) {
    return CallWeb([&](CWebService& w) { return w.GetPath4Sku(sku, pathSize, path); });
}

BOOL bWebRegister(const char* installKey) {
    return CallWeb([&](CWebService& w) { return w.Register(installKey); });
}

// Answered without touching Engine(), so it works even when the engine cannot be created.
int iGetInterfaceVersion() {
    return kEngineInterfaceVersion;
}

// Skips Call: no reload runs first, and the write is tried even while Failure is set. A throw,
// including one from creating the engine, gives kChangesNotSaved.
int iWriteChanges() {
    try {
        return Engine()->WriteChanges();
    } catch (...) {
        return kChangesNotSaved;
    }
}

BOOL bGetErrorText(DWORD* textSize, char* text) {
    try {
        const CEngine& engine = *Engine();
        // Failure comes before ErrorText, so an engine that cannot use the catalog explains that
        // first.
        const std::string& why = engine.Failure().empty() ? engine.ErrorText() : engine.Failure();
        // With nothing to report, an empty string is stored where there is room, the size becomes
        // 0 and the result is FALSE.
        if (why.empty()) {
            if (textSize && text && *textSize > 0)
                text[0] = '\0';
            if (textSize)
                *textSize = 0;
            return FALSE;
        }
        // CopyToBuffer alone decides the result, including what happens when the buffer is too
        // small.
        return CopyToBuffer(why, textSize, text) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}
