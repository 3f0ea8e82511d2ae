#pragma once
// The engine library's interface: twenty C entry points, bound by name in the order of
// kEngineEntryPoints, and a few of our own engine's that the program looks up after them, each
// optional (kOptionalEntryPoints). Strings are UTF-8 and NUL-terminated; a BOOL result means
// success when non-zero. The program and every engine (the reference one, the test doubles)
// build from this header.

#include "engine/CCatalogRecord.h"
#include "platform/WinTypes.h"

#include <array>
#include <string_view>

// The file the program loads by bare name through the normal library search.
constexpr const char* kEngineLibraryName = "libtoolshed.so";
// Names another engine file to load instead.
constexpr const char* kEngineEnvironmentVariable = "TOOLSHED_ENGINE";

// Catalog keys are at most 255 characters; callers pass buffers of this size.
constexpr DWORD kCatalogKeySize = 256;
// Sizes of the text buffers of bWebGetSetting.
constexpr DWORD kWebSettingSize = 256;

// Web-update settings that bWebStartup(key, 1) gives an installation that has none; the Web
// Settings dialog offers the same base and section as its defaults.
constexpr const char* kDefaultWebUrlBase = "https://updates.halcyon-devices.example";
constexpr const char* kDefaultWebSection = "apps/advisor";
constexpr int kDefaultWebDays = 30;

// Modes of iDetectNewPlugIns.
constexpr int kDetectEnable = 0;
constexpr int kDetectKeepDisabled = 1;
constexpr int kDetectCountOnly = 2;

// Bits of bGetDbUpdateFlag.
constexpr DWORD kDbFlagRemoved = 0x100;
constexpr DWORD kDbFlagInstalled = 0x200;
constexpr DWORD kDbFlagGroupsModified = 0x400;
constexpr DWORD kDbFlagChangesDetected = 0x800;

extern "C" {

// mode kDetectCountOnly: the number of newly detected components; kDetectEnable: add them and
// link each to every installation it matches; kDetectKeepDisabled: add them unlinked.
using PFN_iDetectNewPlugIns = int (*)(int mode);
// Not called by the program: the installation key of the installation whose module is at
// `location`, written into `key` (size in and out as in bGetCatalogByNdx).
using PFN_bGetKeyLWB = BOOL (*)(const char* location, DWORD* keySize, char* key);
// The database check of the installation at `location` (shell display path of its module
// file); `sdkVersion` as "%.2f". TRUE when it checked an installation there.
using PFN_bSetupLWB = BOOL (*)(const char* location, const char* sdkVersion);
using PFN_bPrepareLWB = BOOL (*)(const char* installKey);
// link: 1 links, 0 unlinks.
using PFN_bLinkPlugIns = BOOL (*)(const char* installKey, const char* pluginKey, int link);
using PFN_iGetCatalogCount = int (*)(int kind);
// `*keySize` is the size of `key` on entry (kCatalogKeySize); the key is written NUL-terminated
// and `*keySize` then holds its length. A key that does not fit is refused (FALSE): nothing is
// filled, `*keySize` holds the size it needs. The texts of bWebGetSetting follow the same rule.
// A record that is filled gets every member set, so a caller may pass the one it read last.
using PFN_bGetCatalogByNdx = BOOL (*)(int kind, int index, DWORD* keySize, char* key,
                                      CCatalogRecord* record);
// Not called by the program: the record of the entry of `kind` with `key`.
using PFN_bGetCatalogByKey = BOOL (*)(int kind, const char* key, CCatalogRecord* record);
// `reserved` is always the empty string.
using PFN_bInstallLWB = BOOL (*)(const char* fullPath, const char* sdkVersion, const char* cpuList,
                                 const char* sku, const char* name, const char* reserved,
                                 const char* registration);
using PFN_bUpdateLWB = BOOL (*)(const char* fullPath, const char* sdkVersion, const char* oldSku,
                                const char* newSku, const char* name);
using PFN_vUnRegAllPlgN = void (*)();
using PFN_bAbortDbUpdate = BOOL (*)();
using PFN_bGetDbUpdateFlag = BOOL (*)(DWORD* flags);
// createDefaults: 1 gives the installation the default web settings when it has none, 0 only
// checks that the installation is known. TRUE when the installation is known.
using PFN_bWebStartup = BOOL (*)(const char* installKey, int createDefaults);
using PFN_bWebGetSetting = BOOL (*)(const char* installKey, BOOL* autoCheck, int* days,
                                    DWORD* urlBaseSize, char* urlBase, DWORD* sectionSize,
                                    char* section);
using PFN_bWebSetSetting = BOOL (*)(const char* installKey, BOOL autoCheck, int days,
                                    const char* urlBase, const char* section);
// Open the installation's update page (URL base + "/" + section) or support page (URL base +
// "/support") with its key, SKU and version as query parameters, through the desktop opener.
// Only an http: or https: URL base is opened.
using PFN_bWebUpdate = BOOL (*)(const char* installKey);
using PFN_bWebSupport = BOOL (*)(const char* installKey);
// Not called by the program: the download path of an SKU, written into `path`.
using PFN_bWebGetPath4Sku = BOOL (*)(const char* sku, DWORD* pathSize, char* path);
// Not called by the program: opens the registration page of an installation.
using PFN_bWebRegister = BOOL (*)(const char* installKey);

int iDetectNewPlugIns(int mode);
BOOL bGetKeyLWB(const char* location, DWORD* keySize, char* key);
BOOL bSetupLWB(const char* location, const char* sdkVersion);
BOOL bPrepareLWB(const char* installKey);
BOOL bLinkPlugIns(const char* installKey, const char* pluginKey, int link);
int iGetCatalogCount(int kind);
BOOL bGetCatalogByNdx(int kind, int index, DWORD* keySize, char* key, CCatalogRecord* record);
BOOL bGetCatalogByKey(int kind, const char* key, CCatalogRecord* record);
BOOL bInstallLWB(const char* fullPath, const char* sdkVersion, const char* cpuList, const char* sku,
                 const char* name, const char* reserved, const char* registration);
BOOL bUpdateLWB(const char* fullPath, const char* sdkVersion, const char* oldSku,
                const char* newSku, const char* name);
void vUnRegAllPlgN();
BOOL bAbortDbUpdate();
BOOL bGetDbUpdateFlag(DWORD* flags);
BOOL bWebStartup(const char* installKey, int createDefaults);
BOOL bWebGetSetting(const char* installKey, BOOL* autoCheck, int* days, DWORD* urlBaseSize,
                    char* urlBase, DWORD* sectionSize, char* section);
BOOL bWebSetSetting(const char* installKey, BOOL autoCheck, int days, const char* urlBase,
                    const char* section);
BOOL bWebUpdate(const char* installKey);
BOOL bWebSupport(const char* installKey);
BOOL bWebGetPath4Sku(const char* sku, DWORD* pathSize, char* path);
BOOL bWebRegister(const char* installKey);

// The optional ones.
// kEngineInterfaceVersion of the header the engine was built from: the record it fills is a C++
// object, so an engine built against another layout must not be used.
using PFN_iGetInterfaceVersion = int (*)();
// Why the last installer call (bInstallLWB, bUpdateLWB, vUnRegAllPlgN) or iWriteChanges did not
// succeed, or why the catalog cannot be used, into `text` (size in and out as in bGetCatalogByNdx).
// FALSE when there is nothing to tell (`*textSize` is then 0) or the text does not fit (`*textSize`
// is the size it needs).
using PFN_bGetErrorText = BOOL (*)(DWORD* textSize, char* text);
// The unload's write, done now so that the program hears how it went: the changes made through
// the entry points go to the catalog, or, when it does not take them, to a journal that a later
// load applies. One of the kChanges results; bGetErrorText gives the reason of the last four.
// With nothing new it tells what became of the changes found waiting at the load.
using PFN_iWriteChanges = int (*)();

int iGetInterfaceVersion();
BOOL bGetErrorText(DWORD* textSize, char* text);
int iWriteChanges();
}

// Results of iWriteChanges.
// Nothing waited to be written.
constexpr int kChangesNone = 0;
// The changes are in the catalog.
constexpr int kChangesStored = 1;
// The catalog did not take them (yet): they wait in a journal, applied when it takes them.
constexpr int kChangesJournalled = 2;
// Neither the catalog nor a journal took them: the engine still holds them.
constexpr int kChangesNotSaved = 3;
// A journal found at the load could not be read: it was moved aside, none of it applied.
constexpr int kChangesSetAside = 4;
// The catalog cannot be used at all.
constexpr int kChangesNoCatalog = 5;

// Raised whenever the record or a signature of this header changes.
constexpr int kEngineInterfaceVersion = 1;

// The binding order.
constexpr std::array<std::string_view, 20> kEngineEntryPoints = {
    "iDetectNewPlugIns", "bGetKeyLWB",       "bSetupLWB",        "bPrepareLWB",
    "bLinkPlugIns",      "iGetCatalogCount", "bGetCatalogByNdx", "bGetCatalogByKey",
    "bInstallLWB",       "bUpdateLWB",       "vUnRegAllPlgN",    "bAbortDbUpdate",
    "bGetDbUpdateFlag",  "bWebStartup",      "bWebGetSetting",   "bWebSetSetting",
    "bWebUpdate",        "bWebSupport",      "bWebGetPath4Sku",  "bWebRegister"};

// Looked up after the twenty; an engine without them still loads.
constexpr std::array<std::string_view, 3> kOptionalEntryPoints = {"iGetInterfaceVersion",
                                                                  "bGetErrorText", "iWriteChanges"};
