#include "PluginRegistrations.h"

#include "CatalogText.h"
#include "engine/EngineApi.h"
#include "platform/Paths.h"
#include "platform/registry/Registry.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Closes a key when it goes out of scope.
class CKeyHolder {
public:
    CKeyHolder() = default;
    CKeyHolder(const CKeyHolder&) = delete;
    CKeyHolder& operator=(const CKeyHolder&) = delete;
    ~CKeyHolder() {
        if (m_key)
            RegCloseKey(m_key);
    }
    HKEY* Address() { return &m_key; }
    HKEY Get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

// A value as text; empty when it is missing. `data` is the reading's storage, kept from one
// value to the next.
std::string QueryText(HKEY key, const char* name, std::vector<BYTE>& data) {
    if (data.size() < 512)
        data.resize(512);
    for (int attempt = 0; attempt < 2; ++attempt) {
        DWORD size = static_cast<DWORD>(data.size());
        LONG rc = RegQueryValueExA(key, name, nullptr, nullptr, data.data(), &size);
        if (rc == ERROR_MORE_DATA && size > data.size()) {
            data.resize(size);
            continue;
        }
        if (rc != ERROR_SUCCESS)
            return {};
        std::string text(reinterpret_cast<const char*>(data.data()), size);
        while (!text.empty() && text.back() == '\0')
            text.pop_back();
        return text;
    }
    return {};
}

bool ModuleExists(const std::string& file) {
    std::error_code error;
    return !file.empty() && std::filesystem::is_regular_file(file, error);
}

bool ReadRegistration(HKEY plugins, const std::string& key, CPluginInfo& plugin,
                      std::vector<BYTE>& buffer) {
    CKeyHolder subKey;
    if (RegOpenKeyExA(plugins, key.c_str(), 0, KEY_READ, subKey.Address()) != ERROR_SUCCESS)
        return false;
    const auto text = [&](const char* name) { return QueryText(subKey.Get(), name, buffer); };
    plugin.strKey = key;
    plugin.strFile = text("File");
    plugin.bModuleMissing = !ModuleExists(plugin.strFile);
    plugin.strName = text("DisplayName");
    if (plugin.strName.empty())
        plugin.strName = key;
    plugin.dVersion = ParseVersion(text("Version"), 1.0);
    plugin.processors = SplitList(text("Processors"));
    plugin.groups = SplitList(text("Groups"));
    plugin.strHelpFile = text("HelpFile");
    plugin.strDescription = text("Description");
    plugin.strSku = text("Sku");
    return true;
}

CStatus ReadError(LONG code) {
    const CStatus load = RegMachineLoadStatus();
    const std::string why =
        load ? std::string(kPluginsKeyPath) + ": error " + std::to_string(code) : load.Why();
    return CStatus::Error("plug-in registrations not read: " + why);
}

CStatus ReadFromMachine(CKeyMap<CPluginInfo>& registrations) {
    registrations.clear();
    CKeyHolder plugins;
    LONG rc = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPluginsKeyPath, 0, KEY_READ, plugins.Address());
    // Without the key the registry does not hold the registrations at all (a missing or wrong
    // registry file): that is not the same as none being registered.
    if (rc == ERROR_FILE_NOT_FOUND && RegMachineLoadStatus())
        return CStatus::Error("plug-in registrations not read: " + RegistryFilePath() +
                              " has no key " + kPluginsKeyPath);
    if (rc != ERROR_SUCCESS)
        return ReadError(rc);
    // A name too long for a catalog key is skipped, not the end of the list.
    char name[4096];
    std::vector<BYTE> buffer;
    for (DWORD index = 0;; ++index) {
        rc = RegEnumKeyA(plugins.Get(), index, name, sizeof name);
        if (rc == ERROR_MORE_DATA)
            continue;
        if (rc == ERROR_NO_MORE_ITEMS)
            return CStatus::Ok();
        if (rc != ERROR_SUCCESS)
            return ReadError(rc);
        std::string key(name);
        if (key.empty() || key.size() >= kCatalogKeySize)
            continue;
        CPluginInfo plugin;
        if (ReadRegistration(plugins.Get(), key, plugin, buffer))
            registrations.emplace(key, std::move(plugin));
    }
}

} // namespace

CStatus ReadPluginRegistrations(CKeyMap<CPluginInfo>& registrations) {
    CStatus status = ReadFromMachine(registrations);
    // The engine only reads the registry, and whole: no parsed copy is kept between reads, so
    // the next one sees the file as it is then and the memory is the build's meanwhile.
    RegResetMachine();
    return status;
}
