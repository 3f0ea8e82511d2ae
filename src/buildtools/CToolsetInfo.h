#pragma once
// One code-generation tool set for one instruction-set family, with its tools.

#include "buildtools/CToolInfo.h"
#include "platform/AsciiCase.h"

#include <map>
#include <memory>
#include <string>

class CToolsetInfo {
public:
    using ToolMap = std::map<std::string, std::shared_ptr<const CToolInfo>, CLessIgnoringAsciiCase>;

    CToolsetInfo(std::string family, std::string productName, std::string version,
                 std::string installDir)
        : m_strFamily(std::move(family)), m_strProductName(std::move(productName)),
          m_strVersion(std::move(version)), m_strInstallDir(std::move(installDir)) {}

    std::string m_strFamily; // the family key's name as the registry spells it
    std::string m_strProductName;
    std::string m_strVersion;
    std::string m_strInstallDir; // from the tool set's key name, ending in "/"; may be empty
    ToolMap m_tools;             // by tool name, without letter case
};
