/*
 * Serves the web entry points for installations looked up by key through m_engine. Settings live
 * in install->web, and each change to them is also passed to m_engine.Record as a
 * CWebSettingsDelta. The page openers build a URL with PageUrl from the stored base, a page name
 * and the installation's key, SKU and version, then hand it to OpenUrl. Strings go out through
 * CopyToBuffer, which reports the size needed when a buffer is too small.
 */
#include "CWebService.h"

#include "CatalogText.h"
#include "engine/EngineApi.h"
#include "platform/AsciiCase.h"
#include "platform/Opener.h"

#include <charconv>
#include <cstring>

namespace {

bool IsWebUrlBase(const std::string& base) {
    return IsOpenableUrl(base) && (StartsWithIgnoringAsciiCase(base, "http://") ||
                                   StartsWithIgnoringAsciiCase(base, "https://"));
}

} // namespace

std::string CWebService::PageUrl(const CWebSettings& settings, const std::string& page,
                                 const CInstallation& install) {
    if (!IsWebUrlBase(settings.strUrlBase))
        return {};
    // With a point, whatever locale the program runs in.
    char version[32];
    // Fixed notation with two decimals: a version of 1.5 is written as "1.50". A failed conversion
    // gives an empty URL rather than a wrong version.
    const auto written = std::to_chars(version, version + sizeof version, install.dVersion,
                                       std::chars_format::fixed, 2);
    if (written.ec != std::errc())
        return {};
    // Gives base/page?key=…&sku=…&version=1.50, with each text part percent-encoded.
    return settings.strUrlBase + "/" + PercentEncode(page, true) +
           "?key=" + PercentEncode(install.strKey) + "&sku=" + PercentEncode(install.strSku) +
           "&version=" + std::string(version, written.ptr);
}

BOOL CWebService::Startup(const char* installKey, int createDefaults) {
    CInstallation* install = m_engine.FindInstallation(installKey);
    if (!install)
        return FALSE;
    // Defaults are created only when asked for and when no settings exist yet. The delta is marked
    // only-if-missing, so replaying it later cannot overwrite settings chosen meanwhile.
    if (createDefaults && !install->web) {
        install->web = CWebSettings{false, kDefaultWebDays, kDefaultWebUrlBase, kDefaultWebSection};
        m_engine.Record(CWebSettingsDelta{install->strKey, *install->web, true});
    }
    return TRUE;
}

BOOL CWebService::GetSetting(const char* installKey, BOOL* autoCheck, int* days, DWORD* urlBaseSize,
                             char* urlBase, DWORD* sectionSize, char* section) {
    CInstallation* install = m_engine.FindInstallation(installKey);
    // Every output pointer is required, and an installation without web settings is a failure.
    if (!install || !install->web || !autoCheck || !days || !urlBaseSize || !urlBase ||
        !sectionSize || !section)
        return FALSE;
    const CWebSettings& web = *install->web;
    // The capacity is saved because CopyToBuffer overwrites *urlBaseSize with a length or the size
    // needed.
    DWORD urlBaseLimit = *urlBaseSize;
    if (!CopyToBuffer(web.strUrlBase, urlBaseSize, urlBase) ||
        !CopyToBuffer(web.strSection, sectionSize, section)) {
        // If the URL base fit but the section did not, the copied base is blanked so no
        // half-filled result remains. autoCheck and days stay untouched.
        if (urlBaseLimit > 0)
            urlBase[0] = '\0';
        return FALSE;
    }
    *autoCheck = web.bAutoLaunch ? TRUE : FALSE;
    *days = web.nDays;
    return TRUE;
}

BOOL CWebService::SetSetting(const char* installKey, BOOL autoCheck, int days, const char* urlBase,
                             const char* section) {
    CInstallation* install = m_engine.FindInstallation(installKey);
    // Settings longer than the program's buffers could never be read back.
    if (!install || !urlBase || !section || std::strlen(urlBase) >= kWebSettingSize ||
        std::strlen(section) >= kWebSettingSize)
        return FALSE;
    install->web = CWebSettings{autoCheck != FALSE, days, urlBase, section};
    // Unlike the defaults from Startup, this delta always overwrites when applied.
    m_engine.Record(CWebSettingsDelta{install->strKey, *install->web, false});
    return TRUE;
}

BOOL CWebService::OpenPage(const char* installKey, const std::string* page) {
    CInstallation* install = m_engine.FindInstallation(installKey);
    if (!install || !install->web)
        return FALSE;
    // Without a page, the installation's own section is the page opened.
    std::string url = PageUrl(*install->web, page ? *page : install->web->strSection, *install);
    if (url.empty())
        return FALSE;
    return OpenUrl(url) ? TRUE : FALSE;
}

BOOL CWebService::Update(const char* installKey) {
    return OpenPage(installKey, nullptr);
}

BOOL CWebService::Support(const char* installKey) {
    // Static, so the pointer passed to OpenPage stays valid.
    static const std::string kSupport = "support";
    return OpenPage(installKey, &kSupport);
}

BOOL CWebService::Register(const char* installKey) {
    static const std::string kRegister = "register";
    return OpenPage(installKey, &kRegister);
}

BOOL CWebService::GetPath4Sku(const char* sku, DWORD* pathSize, char* path) {
    if (!sku || !pathSize || !path)
        return FALSE;
    // The download path always uses the default URL base, whatever any installation has stored.
    std::string download = std::string(kDefaultWebUrlBase) + "/downloads?sku=" + PercentEncode(sku);
    return CopyToBuffer(download, pathSize, path) ? TRUE : FALSE;
}
