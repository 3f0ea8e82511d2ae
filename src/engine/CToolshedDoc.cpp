/*
 * Loads the engine library through the module loader, binds its twenty required entry points by
 * name, then the optional ones, and refuses an engine that reports another interface version.
 * Every engine call then goes through Invoke or Optional, which give a refusal value or null while
 * a slot is empty. The document steps drive the engine in a set order. A new document reloads the
 * engine, reports the changes that waited, offers newly detected plug-ins and shows the catalog's
 * change report. Saving or closing first writes the pending registry values and then has the
 * engine write its changes. UnloadEngine always writes the engine's changes before freeing the
 * library, and LoadEngine always unloads first.
 */
#include "engine/CToolshedDoc.h"

#include "engine/EngineFile.h"
#include "platform/NamedMutex.h"
#include "platform/registry/Registry.h"

// A class id in registry form is 32 hex digits, four hyphens and two braces, 38 characters, and
// the IDE mutex name is built from it.
static_assert(std::string_view(kIdeClassId).size() == 38, "registry string form of a class id");

namespace {

// Runs at compile time for TOOLSHED_ENTRY and the static_asserts, so a misspelled name gives
// size(), which those asserts reject. Example: IndexOf("bSetupLWB") is 2.
constexpr std::size_t IndexOf(std::string_view name) {
    for (std::size_t i = 0; i < kEngineEntryPoints.size(); ++i) {
        if (kEngineEntryPoints[i] == name)
            return i;
    }
    return kEngineEntryPoints.size();
}

// Lines come in table order, whatever the bit order. Example: flags 0x900 (0x800 | 0x100) gives
// the "detected changes" and "removed" lines, then the closing request. Flags with none of the
// four bits give an empty text, and no message is shown.
std::string ChangeReport(DWORD flags) {
    struct Line {
        DWORD bit;
        const char* text;
    };
    static constexpr Line kLines[] = {
        {kDbFlagChangesDetected, "Toolshed has detected changes.\n"},
        {kDbFlagRemoved, "Some components have been removed recently.\n"},
        {kDbFlagInstalled, "Some components have been installed recently.\n"},
        {kDbFlagGroupsModified, "Configuration of groups of components has been modified.\n"},
    };
    std::string text;
    for (const Line& line : kLines) {
        if (flags & line.bit)
            text += line.text;
    }
    if (!text.empty())
        text += "Please save changes when prompted.";
    return text;
}

} // namespace

// Fills Invoke's first two template arguments, so the name must match both a PFN_ alias and a
// kEngineEntryPoints entry.
#define TOOLSHED_ENTRY(name) PFN_##name, IndexOf(#name)

CToolshedDoc::CToolshedDoc(IMessageService& messages, IModuleLoader& loader)
    : CDocument(messages), m_loader(loader) {}

CToolshedDoc::~CToolshedDoc() {
    // A failed unload leaves the library loaded, because a destructor has no way to report it.
    UnloadEngine();
}

// Afterwards every Invoke returns its refusal value and every Optional returns null, the same as
// before any load.
void CToolshedDoc::ClearEngineFields() {
    m_hEngine = nullptr;
    m_entryPoints.fill(nullptr);
    m_optionalEntryPoints.fill(nullptr);
}

// An unknown name gives null, the same as an entry point the engine does not export.
template <class Fn> Fn CToolshedDoc::Optional(std::string_view name) const {
    for (std::size_t i = 0; i < kOptionalEntryPoints.size(); ++i) {
        if (kOptionalEntryPoints[i] == name)
            return reinterpret_cast<Fn>(m_optionalEntryPoints[i]);
    }
    return nullptr;
}

bool CToolshedDoc::BindOptional(HMODULE engine) {
    for (std::size_t i = 0; i < kOptionalEntryPoints.size(); ++i) {
        const std::string name(kOptionalEntryPoints[i]);
        // A missing symbol is stored as null, so callers test each optional pointer.
        m_optionalEntryPoints[i] = m_loader.Symbol(engine, name.c_str(), nullptr);
    }
    const auto version = Optional<PFN_iGetInterfaceVersion>("iGetInterfaceVersion");
    // An engine without iGetInterfaceVersion is accepted; only one that reports a different
    // version is rejected.
    return !version || version() == kEngineInterfaceVersion;
}

bool CToolshedDoc::LoadEngine() {
    // A failed unload keeps the old engine with its unsaved changes, and no other engine is
    // loaded.
    if (!UnloadEngine())
        return false;
    const std::string file = EngineFileName();
    HMODULE engine = m_loader.Load(file, nullptr);
    if (!engine) {
        Messages().MessageBox("Unable to load DLL: " + file);
        return false;
    }
    m_hEngine = engine;
    bool bound = true;
    // Stops at the first missing required symbol; the failure path below clears every slot filled
    // so far.
    for (std::size_t i = 0; bound && i < kEngineEntryPoints.size(); ++i) {
        const std::string name(kEngineEntryPoints[i]);
        m_entryPoints[i] = m_loader.Symbol(engine, name.c_str(), nullptr);
        bound = m_entryPoints[i] != nullptr;
    }
    if (bound && BindOptional(engine))
        return true;
    // The slots are cleared before Free, so that no slot points into a freed library. A missing
    // entry point and a wrong version both end in this message.
    ClearEngineFields();
    m_loader.Free(engine, nullptr);
    Messages().MessageBox("Incorrect version of DLL: " + file);
    return false;
}

bool CToolshedDoc::UnloadEngine() {
    if (!m_hEngine)
        return true;
    // Once the library is gone, nobody can hear how its last write went.
    if (WriteEngineChanges() == kChangesNotSaved)
        return false;
    // A library the system kept would come back from the next load as it is, not fresh.
    if (!m_loader.Free(m_hEngine, nullptr)) {
        Messages().MessageBox("error Free DLL");
        return false;
    }
    ClearEngineFields();
    return true;
}

// An engine without iWriteChanges writes only when it is freed, so there is nothing to hear now.
int CToolshedDoc::WriteEngineChanges() {
    const auto write = Optional<PFN_iWriteChanges>("iWriteChanges");
    if (!write)
        return kChangesNone;
    const int result = write();
    if (result == kChangesNotSaved)
        Messages().MessageBox(WriteOutcomeText(result));
    return result;
}

// kChangesNone, kChangesStored and any unknown result give an empty text.
std::string CToolshedDoc::WriteOutcomeText(int result) const {
    switch (result) {
    case kChangesNotSaved:
        return "Unable to save your changes: " + EngineErrorText() +
               "\nThey are kept until you save again or discard them.";
    case kChangesJournalled:
        return "The catalog did not take your changes yet: " + EngineErrorText() +
               "\nThey are kept and applied when the catalog is free.";
    case kChangesNoCatalog:
        return "The catalog cannot be used: " + EngineErrorText();
    case kChangesSetAside:
        return "Changes saved earlier could not be read and were not applied: " + EngineErrorText();
    default:
        return {};
    }
}

bool CToolshedDoc::ReportEngineChanges() {
    const int result = WriteEngineChanges();
    // kChangesNotSaved was already shown by WriteEngineChanges. The journal and no-catalog states
    // last, so they are told once. A set-aside journal is reported each time it happens. Any other
    // result ends a lasting state, so a later one is told again.
    switch (result) {
    case kChangesNotSaved:
        return false;
    case kChangesJournalled:
    case kChangesNoCatalog:
        TellOnce(WriteOutcomeText(result));
        return true;
    case kChangesSetAside:
        Messages().MessageBox(WriteOutcomeText(result));
        return true;
    default:
        m_strToldState.clear();
        return true;
    }
}

// The same lasting text twice in a row is shown once; a different text is shown and replaces it.
void CToolshedDoc::TellOnce(const std::string& text) {
    if (text != m_strToldState)
        Messages().MessageBox(text);
    m_strToldState = text;
}

bool CToolshedDoc::SetPendingRegValue(const std::string& keyPath, const std::string& text) {
    m_pendingRegValues[keyPath] = text;
    return true;
}

// On any failure the map is kept whole, including the values already written, so a later save
// writes them all again.
bool CToolshedDoc::SaveRegistryValues() {
    // An installer may have added keys since the file was last read.
    RegResetMachine();
    bool written = false;
    for (const auto& [keyPath, text] : m_pendingRegValues) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_SET_VALUE, &key) !=
            ERROR_SUCCESS) {
            // A missing key is skipped; a file that cannot be read hides every key, and then
            // the values are kept for a later save.
            if (const CStatus load = RegMachineLoadStatus(); !load)
                return ReportUnsavedValues(load.Why());
            continue;
        }
        if (RegSetValueA(key, nullptr, REG_SZ, text.c_str(), static_cast<DWORD>(text.size())) ==
            ERROR_SUCCESS)
            written = true;
        RegCloseKey(key);
    }
    // The values only reach the file here; losing them without a word would look like a save.
    if (const CStatus flushed = written ? RegFlushMachine() : CStatus::Ok(); !flushed) {
        // Kept here for the next save; the hive must not write them later on its own, as the
        // user may yet discard them.
        RegResetMachine();
        return ReportUnsavedValues(flushed.Why());
    } else if (flushed.HasWarning()) {
        // Saved, but not yet safe from a power cut: the user may want to save again.
        Messages().MessageBox(flushed.Warning());
    }
    // Emptied only after a successful flush, or after a run where no value was written.
    m_pendingRegValues.clear();
    return true;
}

bool CToolshedDoc::ReportUnsavedValues(const std::string& why) {
    Messages().MessageBox("Unable to save the registry changes: " + why);
    return false;
}

void CToolshedDoc::CheckIdeRunning() {
    // The mutex already existing means the IDE holds it, so a change made here will not reach it
    // until it restarts.
    const NamedMutex mutex = NamedMutex::Create(std::string(kIdeMutexPrefix) + kIdeClassId);
    if (mutex.IsValid() && mutex.AlreadyExisted())
        Messages().MessageBox("For changes to take effect, Larkspur Workbench must be restarted.");
}

BOOL CToolshedDoc::OnNewDocument() {
    // The views are built from the registry file as it is now, not as it was first read.
    RegResetMachine();
    // When the load fails the document is not renewed, and the views stay as they were.
    if (!LoadEngine())
        return FALSE;
    ReportEngineChanges();
    // A count-only call first, so the user is asked before anything is added; the answer picks the
    // mode of the second call.
    if (const int count = iDetectNewPlugIns(kDetectCountOnly); count != 0) {
        const int answer = Messages().MessageBox(
            std::to_string(count) +
                " new component(s) have been detected.\nDo you want to enable them now?",
            MB_YESNO);
        iDetectNewPlugIns(answer == IDYES ? kDetectEnable : kDetectKeepDisabled);
    }
    DWORD flags = 0;
    const BOOL changed = bGetDbUpdateFlag(&flags);
    // With a FALSE result the flags are not read, and the document starts unmodified.
    if (changed) {
        if (const std::string report = ChangeReport(flags); !report.empty())
            Messages().MessageBox(report);
    }
    // The base step clears the modified flag, so the catalog's change state must be set after it.
    if (!CDocument::OnNewDocument())
        return FALSE;
    SetModifiedFlag(changed ? TRUE : FALSE);
    return TRUE;
}

BOOL CToolshedDoc::SaveModified() {
    if (!IsModified())
        return TRUE;
    CheckIdeRunning();
    switch (Messages().MessageBox("Do you want to save changes?", MB_YESNOCANCEL)) {
    case IDYES:
        // Unsaved values or changes keep the window open and the document modified, to be
        // saved or discarded at the next question.
        return SaveRegistryValues() && ReportEngineChanges() ? TRUE : FALSE;
    case IDNO:
        // The engine drops its unwritten catalog changes, and the pending values are dropped with
        // them.
        bAbortDbUpdate();
        // What the user discarded must not be written by a later save.
        m_pendingRegValues.clear();
        return TRUE;
    default:
        return FALSE;
    }
}

void CToolshedDoc::OnFileSave() {
    // Both writes always run, so one failure does not hold back the other.
    const bool valuesSaved = SaveRegistryValues();
    // Changes that could not be saved anywhere stay with the engine, which is then not reloaded.
    const bool changesSaved = ReportEngineChanges();
    // The engine reloads only when its changes were saved. The report after the reload tells what
    // became of any journal that waited.
    if (changesSaved && LoadEngine())
        ReportEngineChanges();
    // Checked before the flag is reset, so the IDE warning follows a save that had changes.
    if (IsModified())
        CheckIdeRunning();
    // What could not be saved is still offered when the window closes.
    SetModifiedFlag(valuesSaved && changesSaved ? FALSE : TRUE);
}

template <class Fn, std::size_t Index, class Result, class... Args>
Result CToolshedDoc::Invoke(Result refused, Args... args) const {
    // Rejects an index equal to size(), meaning the name was not found in kEngineEntryPoints.
    static_assert(Index < kEngineEntryPoints.size(), "not an entry point");
    const auto entry = reinterpret_cast<Fn>(m_entryPoints[Index]);
    return entry ? entry(args...) : refused;
}

int CToolshedDoc::iDetectNewPlugIns(int mode) const {
    return Invoke<TOOLSHED_ENTRY(iDetectNewPlugIns)>(0, mode);
}

BOOL CToolshedDoc::bGetKeyLWB(const char* location, DWORD* keySize, char* key) const {
    return Invoke<TOOLSHED_ENTRY(bGetKeyLWB)>(FALSE, location, keySize, key);
}

BOOL CToolshedDoc::bSetupLWB(const char* location, const char* sdkVersion) const {
    return Invoke<TOOLSHED_ENTRY(bSetupLWB)>(FALSE, location, sdkVersion);
}

BOOL CToolshedDoc::bPrepareLWB(const char* installKey) const {
    return Invoke<TOOLSHED_ENTRY(bPrepareLWB)>(FALSE, installKey);
}

BOOL CToolshedDoc::bLinkPlugIns(const char* installKey, const char* pluginKey, int link) const {
    return Invoke<TOOLSHED_ENTRY(bLinkPlugIns)>(FALSE, installKey, pluginKey, link);
}

int CToolshedDoc::iGetCatalogCount(int kind) const {
    return Invoke<TOOLSHED_ENTRY(iGetCatalogCount)>(0, kind);
}

BOOL CToolshedDoc::bGetCatalogByNdx(int kind, int index, DWORD* keySize, char* key,
                                    CCatalogRecord* record) const {
    return Invoke<TOOLSHED_ENTRY(bGetCatalogByNdx)>(FALSE, kind, index, keySize, key, record);
}

BOOL CToolshedDoc::bGetCatalogByKey(int kind, const char* key, CCatalogRecord* record) const {
    return Invoke<TOOLSHED_ENTRY(bGetCatalogByKey)>(FALSE, kind, key, record);
}

BOOL CToolshedDoc::bInstallLWB(const char* fullPath, const char* sdkVersion, const char* cpuList,
                               const char* sku, const char* name, const char* reserved,
                               const char* registration) const {
    return Invoke<TOOLSHED_ENTRY(bInstallLWB)>(FALSE, fullPath, sdkVersion, cpuList, sku, name,
                                               reserved, registration);
}

BOOL CToolshedDoc::bUpdateLWB(const char* fullPath, const char* sdkVersion, const char* oldSku,
                              const char* newSku, const char* name) const {
    return Invoke<TOOLSHED_ENTRY(bUpdateLWB)>(FALSE, fullPath, sdkVersion, oldSku, newSku, name);
}

// Written out instead of going through Invoke, which needs a result type to return when the slot
// is empty, and this entry point returns void.
void CToolshedDoc::vUnRegAllPlgN() const {
    constexpr std::size_t index = IndexOf("vUnRegAllPlgN");
    static_assert(index < kEngineEntryPoints.size());
    if (const auto entry = reinterpret_cast<PFN_vUnRegAllPlgN>(m_entryPoints[index]))
        entry();
}

BOOL CToolshedDoc::bAbortDbUpdate() const {
    return Invoke<TOOLSHED_ENTRY(bAbortDbUpdate)>(FALSE);
}

BOOL CToolshedDoc::bGetDbUpdateFlag(DWORD* flags) const {
    return Invoke<TOOLSHED_ENTRY(bGetDbUpdateFlag)>(FALSE, flags);
}

BOOL CToolshedDoc::bWebStartup(const char* installKey, int createDefaults) const {
    return Invoke<TOOLSHED_ENTRY(bWebStartup)>(FALSE, installKey, createDefaults);
}

BOOL CToolshedDoc::bWebGetSetting(const char* installKey, BOOL* autoCheck, int* days,
                                  DWORD* urlBaseSize, char* urlBase, DWORD* sectionSize,
                                  char* section) const {
    return Invoke<TOOLSHED_ENTRY(bWebGetSetting)>(FALSE, installKey, autoCheck, days, urlBaseSize,
                                                  urlBase, sectionSize, section);
}

BOOL CToolshedDoc::bWebSetSetting(const char* installKey, BOOL autoCheck, int days,
                                  const char* urlBase, const char* section) const {
    return Invoke<TOOLSHED_ENTRY(bWebSetSetting)>(FALSE, installKey, autoCheck, days, urlBase,
                                                  section);
}

BOOL CToolshedDoc::bWebUpdate(const char* installKey) const {
    return Invoke<TOOLSHED_ENTRY(bWebUpdate)>(FALSE, installKey);
}

BOOL CToolshedDoc::bWebSupport(const char* installKey) const {
    return Invoke<TOOLSHED_ENTRY(bWebSupport)>(FALSE, installKey);
}

BOOL CToolshedDoc::bWebGetPath4Sku(const char* sku, DWORD* pathSize, char* path) const {
    return Invoke<TOOLSHED_ENTRY(bWebGetPath4Sku)>(FALSE, sku, pathSize, path);
}

BOOL CToolshedDoc::bWebRegister(const char* installKey) const {
    return Invoke<TOOLSHED_ENTRY(bWebRegister)>(FALSE, installKey);
}

std::string CToolshedDoc::EngineErrorText() const {
    const auto errorText = Optional<PFN_bGetErrorText>("bGetErrorText");
    if (!errorText)
        return {};
    // The first try uses a 256-byte buffer. Example: a 300-character text fails with size 300 or
    // more, the buffer is enlarged to that size, and the call is repeated.
    std::string text(kCatalogKeySize, '\0');
    DWORD size = static_cast<DWORD>(text.size());
    if (!errorText(&size, text.data())) {
        // Too long for the first buffer: `size` is what it needs.
        if (size <= text.size())
            return {};
        text.assign(size, '\0');
        if (!errorText(&size, text.data()))
            return {};
    }
    // On success size holds the text's length, so this drops the NUL and the unused part of the
    // buffer.
    text.resize(size);
    return text;
}
