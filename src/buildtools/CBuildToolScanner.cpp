#include "buildtools/CBuildToolScanner.h"

#include "buildtools/BuildToolKeys.h"
#include "buildtools/CRegKeyReader.h"

#include <algorithm>

namespace {

std::string BuildToolsPath(const std::string& family) {
    return family + "\\" + std::string(kBuildToolsKeyName);
}

// What a tool key's string values give: "CLSID" names the tool, every other non-empty text is a
// search directory, numbered on from firstNumber.
struct ToolValues {
    std::string clsid;
    std::vector<CDirEntry> dirs;
};

ToolValues ReadToolValues(const CRegKeyReader& toolKey, int firstNumber, CDirEntry::Origin origin) {
    ToolValues values;
    for (CRegKeyReader::TextValue& value : toolKey.TextValues()) {
        if (EqualsIgnoringAsciiCase(value.name, "CLSID"))
            values.clsid = std::move(value.text);
        else if (!value.text.empty())
            values.dirs.emplace_back(std::move(value.text),
                                     firstNumber + static_cast<int>(values.dirs.size()), origin);
    }
    return values;
}

} // namespace

CBuildToolScanner::CBuildToolScanner(std::string_view installDirectory)
    : m_strInstallKey(installDirectory) {
    const CRegKeyReader makerKey(HKEY_LOCAL_MACHINE, std::string(kMakerKeyPath));
    if (!makerKey.IsOpen())
        return;
    const std::vector<std::string> names = makerKey.SubkeyNames();
    std::vector<std::string> installationKeys;
    for (const std::string& name : names)
        if (IsInstallationKey(name))
            installationKeys.push_back(AsciiUppered(name));
    // Only a key that was found is opened: the directory text itself is no key name.
    if (ResolveInstallationKey(m_strInstallKey, installationKeys)) {
        const CRegKeyReader installKey(makerKey.Handle(), m_strInstallKey);
        if (installKey.IsOpen()) {
            ReadInstallationKey(installKey);
            m_bFound = true;
        }
    }
    for (const std::string& name : names)
        if (!IsInstallationKey(name))
            ReadToolsetKey(makerKey, name);
    std::stable_sort(m_toolsets.begin(), m_toolsets.end(), [](const auto& a, const auto& b) {
        return CompareIgnoringAsciiCase(a->m_strFamily, b->m_strFamily) < 0;
    });
}

CBuildToolScanner::~CBuildToolScanner() = default;

void CBuildToolScanner::ReadInstallationKey(const CRegKeyReader& installKey) {
    for (const std::string& family : installKey.SubkeyNames()) {
        if (!IsFamilyKey(family))
            continue;
        const CRegKeyReader buildToolsKey(installKey.Handle(), BuildToolsPath(family));
        if (!buildToolsKey.IsOpen())
            continue;
        if (const auto selection = buildToolsKey.QueryText(nullptr))
            m_selections.emplace(family, WithoutMakerKeyPath(*selection));
        ToolDirs& tools = m_installDirs[family];
        for (const std::string& tool : buildToolsKey.SubkeyNames()) {
            const CRegKeyReader toolKey(buildToolsKey.Handle(), tool);
            if (toolKey.IsOpen())
                tools.emplace(tool,
                              ReadToolValues(toolKey, 1, CDirEntry::Origin::Installation).dirs);
        }
    }
}

void CBuildToolScanner::ReadToolsetKey(const CRegKeyReader& makerKey, const std::string& name) {
    const CRegKeyReader toolsetKey(makerKey.Handle(), name);
    if (!toolsetKey.IsOpen())
        return;
    const std::string installDir = KeyNameToDirectory(name);
    const std::string productName = toolsetKey.QueryText("ProductName").value_or("");
    const std::string version = toolsetKey.QueryText("Version").value_or("");
    for (const std::string& family : toolsetKey.SubkeyNames()) {
        if (!IsFamilyKey(family))
            continue;
        const CRegKeyReader buildToolsKey(toolsetKey.Handle(), BuildToolsPath(family));
        if (!buildToolsKey.IsOpen())
            continue;
        auto toolset = std::make_shared<CToolsetInfo>(family, productName, version, installDir);
        if (ReadTools(buildToolsKey, *toolset))
            m_toolsets.push_back(std::move(toolset));
    }
}

bool CBuildToolScanner::ReadTools(const CRegKeyReader& buildToolsKey, CToolsetInfo& toolset) const {
    const ToolDirs* installTools = nullptr;
    if (const auto found = m_installDirs.find(toolset.m_strFamily); found != m_installDirs.end())
        installTools = &found->second;
    int count = 0;
    for (const std::string& tool : buildToolsKey.SubkeyNames()) {
        const CRegKeyReader toolKey(buildToolsKey.Handle(), tool);
        if (!toolKey.IsOpen())
            continue;
        std::vector<CDirEntry> installDirs;
        if (installTools)
            if (const auto found = installTools->find(tool); found != installTools->end())
                installDirs = found->second;
        ToolValues values = ReadToolValues(toolKey, static_cast<int>(installDirs.size()) + 1,
                                           CDirEntry::Origin::Toolset);
        // A value name too long for the enumeration ends it, but not the CLSID's own query.
        if (values.clsid.empty())
            values.clsid = toolKey.QueryText("CLSID").value_or("");
        toolset.m_tools.emplace(tool, std::make_shared<const CToolInfo>(
                                          tool, std::move(values.clsid), std::move(values.dirs),
                                          std::move(installDirs)));
        ++count;
    }
    return count > 0;
}

int CBuildToolScanner::GetToolsetCount() const {
    return static_cast<int>(m_toolsets.size());
}

LONG CBuildToolScanner::GetToolset(int index, std::shared_ptr<const CToolsetInfo>& holder) const {
    if (index < 0 || index >= GetToolsetCount())
        return kToolsetIndexOutOfRange;
    holder = m_toolsets[static_cast<std::size_t>(index)];
    return ERROR_SUCCESS;
}

std::string CBuildToolScanner::GetSelection(std::string_view family) const {
    const auto found = m_selections.find(family);
    return found == m_selections.end() ? std::string() : found->second;
}

std::string CBuildToolScanner::GetInstallationKeyPath() const {
    return std::string(kMakerKeyPath) + "\\" + m_strInstallKey;
}
