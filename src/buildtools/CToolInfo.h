#pragma once
// One tool of a code-generation tool set, as the build-tool scan found it for one installation.

#include "buildtools/CDirEntry.h"

#include <string>
#include <vector>

class CToolInfo {
public:
    CToolInfo(std::string name, std::string clsid, std::vector<CDirEntry> toolsetDirs,
              std::vector<CDirEntry> installDirs);

    // The directories registered by the installation, then those of the tool set.
    std::vector<std::string> GetSearchDirs() const;

    std::string m_strName; // the tool key's name
    std::string m_strClsid;
    std::vector<CDirEntry> m_installDirs;
    std::vector<CDirEntry> m_toolsetDirs;
};
