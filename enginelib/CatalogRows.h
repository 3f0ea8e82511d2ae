#pragma once
// What the engine keeps about installations and plug-ins, in memory and in the catalog.

#include "platform/AsciiCase.h"

#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>

// Catalog keys compare without letter case, like the registry keys they come from.
using CKeySet = std::set<std::string, CLessIgnoringAsciiCase>;
template <typename Row> using CKeyMap = std::map<std::string, Row, CLessIgnoringAsciiCase>;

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
    CKeySet links;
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
    // A registration whose module file is not there now (an unmounted share, a module being
    // replaced): it keeps a catalog plug-in but is not offered as a new one.
    bool bModuleMissing = false;

    // The registration as stored; bNew and bModuleMissing are not part of it.
    bool SameRegistration(const CPluginInfo& other) const {
        return EqualsIgnoringAsciiCase(strKey, other.strKey) && strFile == other.strFile &&
               strName == other.strName && dVersion == other.dVersion &&
               processors == other.processors && groups == other.groups &&
               strHelpFile == other.strHelpFile && strDescription == other.strDescription &&
               strSku == other.strSku;
    }
};
