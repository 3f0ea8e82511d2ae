#pragma once
// What the engine keeps about installations and plug-ins, in memory and in the catalog.

#include <cstdint>
#include <list>
#include <optional>
#include <set>
#include <string>

struct CWebSettings {
    bool bAutoLaunch = false;
    int nDays = 0;
    std::string strUrlBase;
    std::string strSection;

    bool operator==(const CWebSettings&) const = default;
};

struct CInstallation {
    std::string strKey;
    std::string strFile;
    std::string strName;
    double dVersion = 1.0;
    std::list<std::string> processors;
    // Comma-separated entries, as the installer gave them.
    std::string strSku;
    std::list<std::string> registrations;
    std::string strHelpFile;
    std::string strDescription;
    // Milliseconds since the epoch of the last install, update or prepare, and which one it was.
    std::int64_t nAccessTime = 0;
    std::string strAccessEvent;
    std::set<std::string> links;
    std::optional<CWebSettings> web;
};

struct CPluginInfo {
    std::string strKey;
    std::string strFile;
    std::string strName;
    double dVersion = 1.0;
    std::list<std::string> processors;
    std::list<std::string> groups;
    std::string strHelpFile;
    std::string strDescription;
    std::string strSku;
    // Detected and added in this load.
    bool bNew = false;

    // The registration as stored; bNew is not part of it.
    bool SameRegistration(const CPluginInfo& other) const {
        return strKey == other.strKey && strFile == other.strFile && strName == other.strName &&
               dVersion == other.dVersion && processors == other.processors &&
               groups == other.groups && strHelpFile == other.strHelpFile &&
               strDescription == other.strDescription && strSku == other.strSku;
    }
};
