#pragma once
// The catalog record of one installation or plug-in. The engine fills it in place through
// bGetCatalogByNdx, so its members are part of the engine interface: the program and every
// engine are built from this header with the same compiler and standard library.

#include "platform/WinTypes.h"
#include "platform/version/CVersionCacheScope.h"

#include <list>
#include <map>
#include <memory>
#include <string>

constexpr int kCatalogInstallations = 0;
constexpr int kCatalogPlugins = 1;

// Bits of m_dwFlags.
constexpr DWORD kRecordFlagSelect = 1;    // installation to expand and select after a build
constexpr DWORD kRecordFlagNewPlugin = 2; // plug-in detected in this load

class CCatalogRecord {
public:
    CCatalogRecord() = default;
    CCatalogRecord(const CCatalogRecord&) = default;
    CCatalogRecord(CCatalogRecord&&) = default;
    CCatalogRecord& operator=(const CCatalogRecord&) = default;
    CCatalogRecord& operator=(CCatalogRecord&&) = default;
    virtual ~CCatalogRecord() = default;
    // Field by field: whether two reads gave the same record.
    bool operator==(const CCatalogRecord&) const = default;

    // The value texts of the information pages. "Not Available" stands for a missing record
    // value, "Not available" for unreadable version information.
    std::string GetDisplayName() const;
    std::string GetLastAccessDate() const;
    std::string GetLocation() const;
    std::string GetDirectory() const;
    std::string GetSdkVersion() const;
    std::string GetProcessors() const;
    std::string GetSku() const;
    std::string GetProductInfo() const;
    std::string GetHelpFile() const;
    std::string GetRegistration() const;
    std::string GetRegistrationNumbers() const;
    std::string GetWebUrl() const;
    std::string GetUpdateFrequency() const;
    std::string GetAutoLaunch() const;
    // Strings of translation 0x040904B0 of m_strFile's version resource, read anew each time
    // (once per unchanged file while a CVersionCacheScope lives).
    std::string GetCompanyName() const;
    std::string GetFileDescription() const;
    std::string GetFileVersion() const;
    std::string GetInternalName() const;
    std::string GetLegalCopyright() const;
    std::string GetOriginalFilename() const;
    std::string GetProductName() const;
    std::string GetProductVersion() const;
    // One read of m_strFile's version information, for several of those strings from it.
    std::shared_ptr<const COpenedVersion> OpenVersion() const;
    // The string of that index (CVersionStringInfo) as the getters above give it.
    static std::string VersionString(const COpenedVersion& version, int index);

    // FALSE without looking when there are no properties; otherwise whether key is there.
    BOOL LookupProperty(const std::string& key, std::string& value) const;

    // Instruction-set names of the supported processor families; "*" stands for all.
    std::list<std::string> m_processors;
    // Installation: keys of the linked plug-ins. Plug-in: its plug-in groups (the first is used).
    std::list<std::string> m_links;
    std::string m_strFile;
    std::string m_strDisplayName;
    // The date stands after the first ")" or, without one, after the first ":".
    std::string m_strLastAccess;
    // Entries separated by ",", fields of an entry by "-".
    std::string m_strSku;
    // Relative to the module's directory.
    std::string m_strHelpFile;
    std::string m_strDescription;
    // SDK version; for a plug-in the lowest installation SDK version it accepts.
    double m_dVersion = 1.0;
    DWORD m_dwFlags = 0;
    // "UrlBase", "Section", "AutoLaunch", "Frequency", "Registration".
    std::map<std::string, std::string> m_properties;

private:
    std::string VersionString(int index) const;
};

// A record with the catalog key the engine returned with it.
class CCatalogEntry : public CCatalogRecord {
public:
    CCatalogEntry() = default;
    CCatalogEntry(const CCatalogRecord& record, std::string key)
        : CCatalogRecord(record), m_strKey(std::move(key)) {}
    CCatalogEntry(CCatalogRecord&& record, std::string key)
        : CCatalogRecord(std::move(record)), m_strKey(std::move(key)) {}

    // The module's file version and company as a plug-in node shows and files them.
    struct CNodeTexts {
        std::string strFileVersion;
        std::string strCompany;
    };

    // From one look at the module now; worked out again only when that gives another version.
    // The look is remembered between calls in one version cache scope: a build asks once for
    // every installation that shows the plug-in.
    std::shared_ptr<const CNodeTexts> NodeTexts() const;

    std::string m_strKey;

private:
    mutable CVersionCacheScope::CMemo m_versionMemo;
    mutable std::shared_ptr<const COpenedVersion> m_pTextsVersion;
    mutable std::shared_ptr<const CNodeTexts> m_pNodeTexts;
};
