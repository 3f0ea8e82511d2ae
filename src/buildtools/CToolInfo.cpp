/*
 * Builds one tool's record and flattens its two directory lists into a single search order. Note
 * that the constructor takes the tool set's directories before the installation's, the reverse of
 * the member order.
 */
#include "buildtools/CToolInfo.h"

CToolInfo::CToolInfo(std::string name, std::string clsid, std::vector<CDirEntry> toolsetDirs,
                     std::vector<CDirEntry> installDirs)
    : m_strName(std::move(name)), m_strClsid(std::move(clsid)),
      m_installDirs(std::move(installDirs)), m_toolsetDirs(std::move(toolsetDirs)) {}

std::vector<std::string> CToolInfo::GetSearchDirs() const {
    std::vector<std::string> dirs;
    // Reserving both sizes gives one allocation, and installation entries are appended before the
    // tool set's.
    dirs.reserve(m_installDirs.size() + m_toolsetDirs.size());
    for (const CDirEntry& entry : m_installDirs)
        dirs.push_back(entry.m_strDirectory);
    for (const CDirEntry& entry : m_toolsetDirs)
        dirs.push_back(entry.m_strDirectory);
    return dirs;
}
