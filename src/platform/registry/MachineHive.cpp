/*
 * Keeps the single per-process HKEY_LOCAL_MACHINE. Root loads the registry file lazily and keeps
 * the load status. SetValue changes a key in memory and records the change, and Flush passes the
 * recorded changes to a RegistrySaver. Reset drops all of it and bumps the generation that handles
 * are checked against.
 */
#include "platform/registry/MachineHive.h"

#include "platform/Paths.h"
#include "platform/registry/FileTime.h"
#include "platform/registry/RegistryText.h"

namespace {

std::u16string KeyPath(const RegistryKey& key) {
    if (!key.Parent())
        return {};
    std::u16string parent = KeyPath(*key.Parent());
    // Children of the root get their bare names and deeper keys a backslash-joined path such as
    // A\B; the root itself gives an empty path.
    return parent.empty() ? key.Name() : parent + u'\\' + key.Name();
}

} // namespace

MachineHive& MachineHive::Instance() {
    static MachineHive hive;
    return hive;
}

CResult<RegistryKey*> MachineHive::Root() {
    if (!m_file) {
        m_strPath = RegistryFilePath();
        if (m_strPath.empty()) {
            m_loadStatus = RegistryFailure("HKEY_LOCAL_MACHINE",
                                           "no registry file: neither TOOLSHED_REGISTRY, "
                                           "TOOLSHED_HOME nor a home folder is set",
                                           ERROR_REGISTRY_IO_FAILED);
        } else {
            RegistryLoad load = RegistryFile::Load(m_strPath);
            m_loadStatus = load.Status();
            if (load)
                m_file = std::move(load).Value();
        }
    }
    if (!m_file)
        return m_loadStatus;
    return &m_file->Root();
}

void MachineHive::SetValue(RegistryKey& key, std::u16string_view name, DWORD type,
                           std::string data) {
    RegistryChange change{KeyPath(key), std::u16string(name), type, data};
    key.SetValue(name, type, std::move(data), FileTimeNow());
    // The key path and value name, folded and joined by a NUL, identify the change, so setting the
    // same value again replaces the earlier recorded change.
    const std::u16string id = FoldName(change.m_strKeyPath) + u'\0' + FoldName(name);
    m_pending[id] = std::move(change);
}

CStatus MachineHive::Flush() {
    // A failed load is reported instead of saving.
    if (!m_file && !m_loadStatus)
        return m_loadStatus;
    if (m_pending.empty())
        return CStatus::Ok();
    std::vector<RegistryChange> changes;
    changes.reserve(m_pending.size());
    for (const auto& entry : m_pending)
        changes.push_back(entry.second);
    RegistrySaver saver(m_strPath);
    if (m_saverSetup)
        m_saverSetup(saver);
    CStatus saved = saver.Save(changes);
    // On failure the changes stay pending for the next Flush.
    if (saved)
        m_pending.clear();
    return saved;
}

void MachineHive::Reset() {
    m_file.reset();
    m_loadStatus = CStatus::Ok();
    m_pending.clear();
    ++m_generation;
}
