/*
 * Builds the Build Tools subtree of an installation from a CBuildToolScanner over the
 * installation's directory. Each processor family the installation lists gets a CISANode. Under it
 * goes a toolset node for every scanned toolset of exactly that family, with a node per tool. A
 * toolset is enabled when its key name, derived from its install directory, matches the family's
 * selection ignoring ASCII case. It also records the registry key and value that would select it.
 */
#include "views/BuildToolsBranch.h"

#include "buildtools/BuildToolKeys.h"
#include "buildtools/CBuildToolScanner.h"
#include "nodes/CCGToolSetsNode.h"
#include "nodes/CCodeGenToolNode.h"
#include "nodes/CCodeGenToolsetNode.h"
#include "nodes/CISANode.h"
#include "nodes/CLwbNode.h"
#include "platform/AsciiCase.h"

namespace {

// The new child of parent; null when parent is not in a tree.
template <class Node, class... Args> Node* Add(CTreeNode& parent, Args&&... args) {
    // AddChild returns the base pointer of the inserted node; the cast holds because the node was
    // made as Node.
    return static_cast<Node*>(parent.AddChild(std::make_unique<Node>(std::forward<Args>(args)...)));
}

void AddToolset(CISANode& family, const CToolsetInfo& info, const CBuildToolScanner& scanner) {
    auto* toolset = Add<CCodeGenToolsetNode>(family, info.m_strProductName, info.m_strInstallDir,
                                             info.m_strVersion);
    // Without a toolset node there are no tool nodes and no registration.
    if (toolset == nullptr)
        return;
    for (const auto& [name, tool] : info.m_tools)
        Add<CCodeGenToolNode>(*toolset, tool->m_strName, tool->m_strClsid, tool->GetSearchDirs());
    const std::string candidate = DirectoryToToolsetKeyName(info.m_strInstallDir);
    // TRUE only when the family's current selection names this toolset.
    toolset->SetEnabledState(
        EqualsIgnoringAsciiCase(scanner.GetSelection(family.GetName()), candidate) ? TRUE : FALSE);
    // The key is the installation key path, then the family, then kBuildToolsKeyName. The value is
    // kSelectionPrefix followed by the toolset's key name.
    toolset->SetRegistration(scanner.GetInstallationKeyPath() + "\\" + family.GetName() + "\\" +
                                 std::string(kBuildToolsKeyName),
                             std::string(kSelectionPrefix) + candidate);
}

} // namespace

void AddBuildToolsBranch(CLwbNode& installation) {
    const CBuildToolScanner scanner(installation.GetEntry().GetDirectory());
    // An installation the scanner does not find gets no branch at all.
    if (!scanner.m_bFound)
        return;
    auto* buildTools = Add<CCGToolSetsNode>(installation, std::string("Build Tools"));
    if (buildTools == nullptr)
        return;
    for (const std::string& familyName : installation.GetEntry().m_processors) {
        auto* family = Add<CISANode>(*buildTools, familyName);
        if (family == nullptr)
            continue;
        // GetToolset overwrites info on each call, so only its current value is used.
        std::shared_ptr<const CToolsetInfo> info;
        for (int i = 0; i < scanner.GetToolsetCount(); ++i) {
            // Only the family's own spelling: the installation's list names it exactly.
            if (scanner.GetToolset(i, info) == ERROR_SUCCESS && info->m_strFamily == familyName)
                AddToolset(*family, *info, scanner);
        }
    }
}
