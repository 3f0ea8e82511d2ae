#include "platform/registry/MachineHive.h"

#include "platform/Paths.h"
#include "platform/registry/FileTime.h"
#include "platform/registry/RegistryText.h"

namespace {

std::u16string KeyPath(const RegistryKey& key) {
    if (!key.Parent())
        return {};
    std::u16string parent = KeyPath(*key.Parent());
    return parent.empty() ? key.Name() : parent + u'\\' + key.Name();
}

} // namespace

MachineHive& MachineHive::Instance() {
    static MachineHive hive;
    return hive;
}

RegistryKey* MachineHive::Root(LONG& code) {
    if (!m_file) {
        m_strPath = RegistryFilePath();
        if (m_strPath.empty()) {
            m_loadError = {"HKEY_LOCAL_MACHINE", 0,
                           "no registry file: neither TOOLSHED_REGISTRY, TOOLSHED_HOME nor a "
                           "home folder is set",
                           ERROR_REGISTRY_IO_FAILED};
        } else {
            RegistryLoad load = RegistryFile::Load(m_strPath);
            m_file = std::move(load.file);
            m_loadError = load.error;
        }
    }
    code = m_file ? ERROR_SUCCESS : m_loadError.m_code;
    return m_file ? &m_file->Root() : nullptr;
}

void MachineHive::SetValue(RegistryKey& key, std::u16string_view name, DWORD type,
                           std::string data) {
    RegistryChange change{KeyPath(key), std::u16string(name), type, data};
    key.SetValue(name, type, std::move(data), FileTimeNow());
    const std::u16string id = FoldName(change.m_strKeyPath) + u'\0' + FoldName(name);
    m_pending[id] = std::move(change);
}

LONG MachineHive::Flush(std::string* why) {
    if (!m_file && m_loadError.IsError()) {
        if (why)
            *why = m_loadError.Message();
        return m_loadError.m_code;
    }
    if (why)
        why->clear();
    if (m_pending.empty())
        return ERROR_SUCCESS;
    std::vector<RegistryChange> changes;
    changes.reserve(m_pending.size());
    for (const auto& entry : m_pending)
        changes.push_back(entry.second);
    const RegistryError error = RegistrySaver(m_strPath).Save(changes);
    if (error.IsError()) {
        if (why)
            *why = error.Message();
        return error.m_code;
    }
    if (error.IsWarning() && why)
        *why = error.Message();
    m_pending.clear();
    return ERROR_SUCCESS;
}

void MachineHive::Reset() {
    m_file.reset();
    m_loadError = {};
    m_pending.clear();
    ++m_generation;
}
