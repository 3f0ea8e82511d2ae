/*
 * On construction this reads the build-tool registrations below the maker's key in
 * HKEY_LOCAL_MACHINE; afterwards it only answers queries. The installation key nearest to the
 * given directory supplies, for each family, a selection and each tool's installation directories.
 * Every other subkey is read as a tool set, giving one CToolsetInfo per family that has tools.
 * Tool-set records come through CToolsetReadScope::Toolsets, are merged with the installation's
 * directories without changing the shared originals, and are sorted by family.
 */
#include "buildtools/CBuildToolScanner.h"

#include "buildtools/BuildToolKeys.h"
#include "buildtools/CRegKeyReader.h"
#include "buildtools/CToolsetReadScope.h"

#include <algorithm>

namespace {

// Calls visit(family, its Build Tools key) for each instruction-set family below `key` that has
// one.
template <class Visit> void ForEachBuildToolsKey(const CRegKeyReader& key, Visit visit) {
    for (const std::string& family : key.SubkeyNames()) {
        if (!IsFamilyKey(family))
            continue;
        // The family's "Build Tools" key is opened by a relative path from the handle of key.
        const CRegKeyReader buildToolsKey(key.Handle(),
                                          family + "\\" + std::string(kBuildToolsKeyName));
        if (buildToolsKey.IsOpen())
            visit(family, buildToolsKey);
    }
}

// What a tool key's string values give: "CLSID" names the tool, every other non-empty text is a
// search directory, numbered on from firstNumber.
struct ToolValues {
    std::string clsid;
    std::vector<CDirEntry> dirs;
};

ToolValues ReadToolValues(const CRegKeyReader& toolKey, int firstNumber, CDirEntry::Origin origin) {
    ToolValues values;
    // Numbers run on only for kept entries. Values "/x", "" and "/y" with firstNumber 1 give /x
    // the number 1 and /y the number 2; the empty one takes no number.
    for (CRegKeyReader::TextValue& value : toolKey.TextValues()) {
        // "CLSID" matches in any letter case.
        if (EqualsIgnoringAsciiCase(value.name, "CLSID"))
            values.clsid = std::move(value.text);
        else if (!value.text.empty())
            values.dirs.emplace_back(std::move(value.text),
                                     firstNumber + static_cast<int>(values.dirs.size()), origin);
    }
    return values;
}

// The tools below a family's "Build Tools" key, their directories numbered from 1; false when
// no tool key could be opened.
bool ReadTools(const CRegKeyReader& buildToolsKey, CToolsetInfo& toolset) {
    int count = 0;
    for (const std::string& tool : buildToolsKey.SubkeyNames()) {
        const CRegKeyReader toolKey(buildToolsKey.Handle(), tool);
        if (!toolKey.IsOpen())
            continue;
        ToolValues values = ReadToolValues(toolKey, 1, CDirEntry::Origin::Toolset);
        // A value name too long for the enumeration ends it, but not the CLSID's own query.
        if (values.clsid.empty())
            values.clsid = toolKey.QueryText("CLSID").value_or("");
        // Installation directories are empty here; WithInstallationDirs adds them later.
        toolset.m_tools.emplace(tool, std::make_shared<const CToolInfo>(
                                          tool, std::move(values.clsid), std::move(values.dirs),
                                          std::vector<CDirEntry>()));
        ++count;
    }
    return count > 0;
}

// One record per family of the tool-set key that has a tool.
void ReadToolsetKey(const CRegKeyReader& makerKey, const std::string& name, ToolsetList& toolsets) {
    const CRegKeyReader toolsetKey(makerKey.Handle(), name);
    if (!toolsetKey.IsOpen())
        return;
    // Every family record of this key shares the install directory, product name and version; a
    // missing value reads as empty.
    const std::string installDir = KeyNameToDirectory(name);
    const std::string productName = toolsetKey.QueryText("ProductName").value_or("");
    const std::string version = toolsetKey.QueryText("Version").value_or("");
    ForEachBuildToolsKey(
        toolsetKey, [&](const std::string& family, const CRegKeyReader& buildToolsKey) {
            auto toolset = std::make_shared<CToolsetInfo>(family, productName, version, installDir);
            if (ReadTools(buildToolsKey, *toolset))
                toolsets.push_back(std::move(toolset));
        });
}

} // namespace

CBuildToolScanner::CBuildToolScanner(std::string_view installDirectory)
    : m_strInstallKey(installDirectory) {
    // Without the maker key nothing is read, and no tool set is listed.
    const CRegKeyReader makerKey(HKEY_LOCAL_MACHINE, std::string(kMakerKeyPath));
    if (!makerKey.IsOpen())
        return;
    const std::vector<std::string> names = makerKey.SubkeyNames();
    std::vector<std::string> installationKeys;
    // Names are upper-cased to match the upper-case candidates that ResolveInstallationKey builds.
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
    const std::shared_ptr<const ToolsetList> toolsets = CToolsetReadScope::Toolsets([&] {
        ToolsetList read;
        // Installation keys are left out here; every other subkey is read as a tool-set key.
        for (const std::string& name : names)
            if (!IsInstallationKey(name))
                ReadToolsetKey(makerKey, name, read);
        return read;
    });
    m_toolsets.reserve(toolsets->size());
    for (const std::shared_ptr<const CToolsetInfo>& toolset : *toolsets)
        m_toolsets.push_back(WithInstallationDirs(toolset));
    // stable_sort keeps the read order among tool sets whose families compare equal without letter
    // case.
    std::stable_sort(m_toolsets.begin(), m_toolsets.end(), [](const auto& a, const auto& b) {
        return CompareIgnoringAsciiCase(a->m_strFamily, b->m_strFamily) < 0;
    });
}

CBuildToolScanner::~CBuildToolScanner() = default;

void CBuildToolScanner::ReadInstallationKey(const CRegKeyReader& installKey) {
    ForEachBuildToolsKey(
        installKey, [&](const std::string& family, const CRegKeyReader& buildToolsKey) {
            // The value queried with no name, when present, is the family's selection, stored
            // without the maker key's path.
            if (const auto selection = buildToolsKey.QueryText(nullptr))
                m_selections.emplace(family, WithoutMakerKeyPath(*selection));
            // operator[] creates the family's entry even when no tool key opens, and emplace keeps
            // the first directories of a tool name.
            ToolDirs& tools = m_installDirs[family];
            for (const std::string& tool : buildToolsKey.SubkeyNames()) {
                const CRegKeyReader toolKey(buildToolsKey.Handle(), tool);
                if (toolKey.IsOpen())
                    tools.emplace(tool,
                                  ReadToolValues(toolKey, 1, CDirEntry::Origin::Installation).dirs);
            }
        });
}

std::shared_ptr<const CToolsetInfo>
CBuildToolScanner::WithInstallationDirs(const std::shared_ptr<const CToolsetInfo>& toolset) const {
    const auto family = m_installDirs.find(toolset->m_strFamily);
    if (family == m_installDirs.end())
        return toolset;
    // The shared record is copied on write: once, for the first tool that has installation
    // directories. It is returned unchanged when no tool has any.
    std::shared_ptr<CToolsetInfo> copy;
    for (const auto& [name, tool] : toolset->m_tools) {
        const auto installDirs = family->second.find(name);
        if (installDirs == family->second.end() || installDirs->second.empty())
            continue;
        if (copy == nullptr)
            copy = std::make_shared<CToolsetInfo>(*toolset);
        // The tool set's directories are numbered on after the installation's.
        std::vector<CDirEntry> toolsetDirs = tool->m_toolsetDirs;
        for (std::size_t i = 0; i < toolsetDirs.size(); ++i)
            toolsetDirs[i].m_nNumber = static_cast<int>(installDirs->second.size() + i + 1);
        // The loop reads the original's map, so replacing entries in the copy's map does not
        // disturb it.
        copy->m_tools[name] = std::make_shared<const CToolInfo>(
            tool->m_strName, tool->m_strClsid, std::move(toolsetDirs), installDirs->second);
    }
    return copy == nullptr ? toolset : copy;
}

int CBuildToolScanner::GetToolsetCount() const {
    return static_cast<int>(m_toolsets.size());
}

LONG CBuildToolScanner::GetToolset(int index, std::shared_ptr<const CToolsetInfo>& holder) const {
    // An index out of range leaves holder untouched.
    if (index < 0 || index >= GetToolsetCount())
        return kToolsetIndexOutOfRange;
    holder = m_toolsets[static_cast<std::size_t>(index)];
    return ERROR_SUCCESS;
}

std::string CBuildToolScanner::GetSelection(std::string_view family) const {
    const auto found = m_selections.find(family);
    // A family without a selection gives an empty string.
    return found == m_selections.end() ? std::string() : found->second;
}

std::string CBuildToolScanner::GetInstallationKeyPath() const {
    // If resolution failed, m_strInstallKey still holds the directory text it was given.
    return std::string(kMakerKeyPath) + "\\" + m_strInstallKey;
}
