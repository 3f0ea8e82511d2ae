#pragma once
// The one HKEY_LOCAL_MACHINE of this process: the registry file named by the environment, read
// on first use, and the changes this process made to it, which Flush writes.

#include "platform/registry/RegistryFile.h"
#include "platform/registry/RegistrySaver.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>

struct RegKey;

class MachineHive {
public:
    static MachineHive& Instance();

    // The root key, reading the file first if needed. A failed read is tried again at the next
    // call.
    CResult<RegistryKey*> Root();
    // Why the file could not be read; success when it was read or not tried.
    const CStatus& LoadStatus() const { return m_loadStatus; }
    const RegistryFile* File() const { return m_file.get(); }

    // Sets a value in memory and remembers it for Flush.
    void SetValue(RegistryKey& key, std::u16string_view name, DWORD type, std::string data);
    // Writes the remembered changes; kept for another try when that fails. A success may warn
    // of what can still undo it.
    CStatus Flush();
    // Forgets the file and the unsaved changes; keys opened before become invalid.
    void Reset();
    // Prepares every saver that Flush makes, until called again with nothing; it outlives Reset,
    // so that a test can stand in for a wine server's folder or a failing sync.
    void SetSaverSetup(std::function<void(RegistrySaver&)> setup) {
        m_saverSetup = std::move(setup);
    }

    // Handles: HKEYs this hive gave out, so that a stale or foreign handle is refused.
    unsigned Generation() const { return m_generation; }
    void AddHandle(RegKey* handle) { m_handles.insert(handle); }
    bool HasHandle(RegKey* handle) const { return m_handles.count(handle) != 0; }
    void RemoveHandle(RegKey* handle) { m_handles.erase(handle); }

private:
    MachineHive() = default;

    std::string m_strPath;
    std::unique_ptr<RegistryFile> m_file;
    CStatus m_loadStatus = CStatus::Ok();
    std::map<std::u16string, RegistryChange> m_pending;
    unsigned m_generation = 1;
    std::unordered_set<RegKey*> m_handles;
    std::function<void(RegistrySaver&)> m_saverSetup;
};
