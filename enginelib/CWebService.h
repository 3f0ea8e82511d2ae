#pragma once
// The web entry points: each installation's update settings, and its update, support and
// registration pages opened with the desktop opener.

#include "CEngine.h"

#include <string>

class CWebService {
public:
    explicit CWebService(CEngine& engine) : m_engine(engine) {}

    BOOL Startup(const char* installKey, int createDefaults);
    BOOL GetSetting(const char* installKey, BOOL* autoCheck, int* days, DWORD* urlBaseSize,
                    char* urlBase, DWORD* sectionSize, char* section);
    BOOL SetSetting(const char* installKey, BOOL autoCheck, int days, const char* urlBase,
                    const char* section);
    BOOL Update(const char* installKey);
    BOOL Support(const char* installKey);
    BOOL Register(const char* installKey);
    BOOL GetPath4Sku(const char* sku, DWORD* pathSize, char* path);

    // The page below the URL base, with the installation's key, SKU and version as query
    // parameters; empty when the URL base is not an http: or https: URL.
    static std::string PageUrl(const CWebSettings& settings, const std::string& page,
                               const CInstallation& install);

private:
    BOOL OpenPage(const char* installKey, const std::string* page);

    CEngine& m_engine;
};
