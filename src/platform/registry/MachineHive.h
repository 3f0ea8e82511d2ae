#pragma once
// The one HKEY_LOCAL_MACHINE of this process: the registry file named by the environment, read
// on first use, and the changes this process made to it, which Flush writes.

#include "platform/registry/RegistryFile.h"
#include "platform/registry/RegistrySaver.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_set>

struct RegKey;

class MachineHive {
public:
    static MachineHive& Instance();

    // The root key, reading the file first if needed; null after a failed read, with the code.
    // A failed read is tried again at the next call.
    RegistryKey* Root(LONG& code);
    const RegistryError& LoadError() const { return m_loadError; }
    const RegistryFile* File() const { return m_file.get(); }

    // Sets a value in memory and remembers it for Flush.
    void SetValue(RegistryKey& key, std::u16string_view name, DWORD type, std::string data);
    // Writes the remembered changes; kept for another try when that fails. `why` says why it
    // failed, or after a success what may still go wrong (empty when nothing).
    LONG Flush(std::string* why);
    // Forgets the file and the unsaved changes; keys opened before become invalid.
    void Reset();

    // Handles: HKEYs this hive gave out, so that a stale or foreign handle is refused.
    unsigned Generation() const { return m_generation; }
    void AddHandle(RegKey* handle) { m_handles.insert(handle); }
    bool HasHandle(RegKey* handle) const { return m_handles.count(handle) != 0; }
    void RemoveHandle(RegKey* handle) { m_handles.erase(handle); }

private:
    MachineHive() = default;

    std::string m_strPath;
    std::unique_ptr<RegistryFile> m_file;
    RegistryError m_loadError;
    std::map<std::u16string, RegistryChange> m_pending;
    unsigned m_generation = 1;
    std::unordered_set<RegKey*> m_handles;
};
