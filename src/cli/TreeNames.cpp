/*
 * Finds the tree item a management command names, or explains why no single item fits. Each Find
 * function walks its own part of the built tree and makes one candidate per item: a line for
 * listings and whether the given name matches it. Pick then turns the candidates into one answer:
 * the single match, or an error text listing every candidate when none matched, or only the
 * matching ones when several did. FindPluginItem can answer before Pick: a name that fits only a
 * group member points to the group, and a catalog plug-in the installation doesn't offer is
 * refused with a reason. FindFamily narrows matches to the exact spelling when one exists.
 */
#include "cli/TreeNames.h"

#include "buildtools/BuildToolKeys.h"
#include "engine/CToolshedDoc.h"
#include "nodes/CCGToolSetsNode.h"
#include "nodes/CCodeGenToolsetNode.h"
#include "nodes/CISANode.h"
#include "nodes/CLwbNode.h"
#include "nodes/CPluginGrpNode.h"
#include "nodes/CPluginNode.h"
#include "platform/AsciiCase.h"
#include "views/CLeftView.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// A kind of item as messages name one and several of them, and how one of several is named.
struct CKind {
    const char* one;
    const char* several;
    // Ends the message for several matches, as in "name one by key:".
    const char* apart = "by key";
};

struct CCandidate {
    CTreeNode* node;
    // How the candidate is listed: its name and what else names it.
    std::string line;
    // Whether the searched name fits this candidate; Pick counts these and ignores the rest when
    // choosing.
    bool named;
};

// The one candidate named, or why there is none.
CNameLookup Pick(const std::vector<CCandidate>& candidates, const std::string& name,
                 const CKind& what, const std::string& where) {
    // These point into `candidates`, which is not changed while they are used.
    std::vector<const CCandidate*> named;
    for (const CCandidate& candidate : candidates) {
        if (candidate.named)
            named.push_back(&candidate);
    }
    CNameLookup lookup;
    // One match wins even when other candidates exist that don't match.
    if (named.size() == 1) {
        lookup.node = named.front()->node;
        return lookup;
    }
    if (named.empty()) {
        // `where` is appended as given, so it carries its own leading blank, e.g. " in Main".
        lookup.unknown = std::string("no ") + what.one + " \"" + name + "\"" + where;
        if (candidates.empty()) {
            lookup.unknown += "; there is none";
            return lookup;
        }
        // With no match, every candidate is listed so the user can copy a name, e.g. no
        // installation "x"; name one of: and then "Main  (KEY, path)".
        lookup.unknown += "; name one of:";
        for (const CCandidate& candidate : candidates)
            lookup.unknown += "\n  " + candidate.line;
        return lookup;
    }
    // With several matches only the matching ones are listed, e.g. two installations with the same
    // display name, told apart by their keys.
    lookup.unknown =
        "\"" + name + "\" names several " + what.several + where + "; name one " + what.apart + ":";
    for (const CCandidate* candidate : named)
        lookup.unknown += "\n  " + candidate->line;
    return lookup;
}

// Pre-order walk over all descendants of `node`, but not `node` itself.
void ForEachNode(const CTreeNode& node, const std::function<void(CTreeNode&)>& visit) {
    for (CTreeNode* child : node.GetChildNodes()) {
        visit(*child);
        ForEachNode(*child, visit);
    }
}

// Without its brace suffix and the blanks before it.
std::string DisplayNameOf(const CCatalogRecord& plugin) {
    std::string name = CLeftView::StripBraceSuffix(plugin.m_strDisplayName);
    // For an all-blank name, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // string is erased and the result is empty.
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

bool NamesPlugin(const std::string& name, const CCatalogEntry& plugin) {
    // The display name must match exactly; the key may differ in letter case.
    return name == DisplayNameOf(plugin) || EqualsIgnoringAsciiCase(name, plugin.m_strKey);
}

std::string WhyNotShown(const CCatalogRecord& plugin, const CLwbNode& install) {
    const CCatalogEntry& installation = install.GetEntry();
    // The version is checked first; if it is high enough, the refusal is given as a processor
    // mismatch.
    if (installation.m_dVersion < plugin.m_dVersion)
        return "it needs an installation of SDK version " + plugin.GetSdkVersion() +
               " or later, and " + install.GetName() + " has " + installation.GetSdkVersion();
    return "it supports the processors " + plugin.GetProcessors() + ", and " + install.GetName() +
           " supports " + installation.GetProcessors();
}

// A plug-in of the catalog that the installation does not show, named by `name`.
std::string RefusalFromCatalog(const CLeftView& view, const CLwbNode& install,
                               const std::string& name) {
    // Scans the whole catalog, not the tree, since a plug-in the installation doesn't offer has no
    // item under it.
    const int count = view.GetDocument().iGetCatalogCount(kCatalogPlugins);
    for (int i = 0; i < count; ++i) {
        CCatalogEntry plugin;
        // Records that can't be read or aren't named by `name` are skipped.
        if (!view.GetPluginRecord(i, plugin.m_strKey, plugin) || !NamesPlugin(name, plugin))
            continue;
        // A named record that suits the installation is passed over; the first one that doesn't
        // gives the refusal, and none gives an empty string.
        if (!CLeftView::PluginMatchesInstallation(plugin, install.GetEntry()))
            return DisplayNameOf(plugin) + " is not offered for " + install.GetName() + ": " +
                   WhyNotShown(plugin, install);
    }
    return {};
}

} // namespace

CNameLookup FindInstallation(const CLeftView& view, const std::string& name) {
    const CNodeTree& tree = view.GetTreeCtrl();
    std::vector<CCandidate> candidates;
    // Only top-level items are walked; root items that aren't installations are skipped.
    for (HTREEITEM item = tree.GetRootItem(); item != nullptr;
         item = tree.GetNextSiblingItem(item)) {
        auto* install = dynamic_cast<CLwbNode*>(tree.GetNode(item));
        if (install == nullptr)
            continue;
        const CCatalogEntry& entry = install->GetEntry();
        // The tree name and module file must match exactly; the catalog key may differ in letter
        // case.
        const bool named = name == install->GetName() || name == entry.m_strFile ||
                           EqualsIgnoringAsciiCase(name, entry.m_strKey);
        candidates.push_back(
            {install, install->GetName() + "  (" + entry.m_strKey + ", " + entry.m_strFile + ")",
             named});
    }
    return Pick(candidates, name, {"installation", "installations"}, "");
}

CNameLookup FindPluginItem(const CLeftView& view, const CLwbNode& install,
                           const std::string& name) {
    std::vector<CCandidate> candidates;
    std::string memberOf;
    // Visits every descendant, so groups and plug-ins are found at any depth.
    ForEachNode(install, [&](CTreeNode& node) {
        if (auto* group = dynamic_cast<CPluginGrpNode*>(&node)) {
            // A group is matched only by its exact name.
            candidates.push_back({group, group->GetName() + "  (group)", name == group->GetName()});
            return;
        }
        auto* plugin = dynamic_cast<CPluginNode*>(&node);
        if (plugin == nullptr)
            return;
        const bool named = NamesPlugin(name, plugin->GetEntry()) || name == plugin->GetName();
        // A member without a check box is never a candidate; if named, its parent's text is kept,
        // and the last such member wins.
        if (!plugin->IsCheckable()) {
            // A member goes with its group: it has no check box of its own.
            if (named)
                memberOf = view.GetTreeCtrl().GetItemText(
                    view.GetTreeCtrl().GetParentItem(plugin->GetTreeItem()));
            return;
        }
        candidates.push_back(
            {plugin, plugin->GetName() + "  (" + plugin->GetEntry().m_strKey + ")", named});
    });
    const std::string where = " in " + install.GetName();
    const bool named = std::any_of(candidates.begin(), candidates.end(),
                                   [](const CCandidate& candidate) { return candidate.named; });
    // The group hint is given only when no candidate with a check box matched.
    if (!named && !memberOf.empty()) {
        CNameLookup lookup;
        lookup.unknown = "\"" + name + "\" is linked and unlinked with its group" + where +
                         "; name the group: " + memberOf;
        return lookup;
    }
    // The catalog is consulted only when nothing in the tree matched; an empty refusal falls
    // through to Pick's "no plug-in" message.
    if (!named) {
        CNameLookup lookup;
        lookup.refused = RefusalFromCatalog(view, install, name);
        if (!lookup.refused.empty())
            return lookup;
    }
    return Pick(candidates, name, {"plug-in", "plug-ins"}, where);
}

CNameLookup FindFamily(const CLwbNode& install, const std::string& family) {
    std::vector<CCandidate> candidates;
    // Only direct children of the installation are tested for the Build Tools branch, and only
    // that branch's direct children for families.
    for (CTreeNode* branch : install.GetChildNodes()) {
        if (dynamic_cast<CCGToolSetsNode*>(branch) == nullptr)
            continue;
        for (CTreeNode* node : branch->GetChildNodes()) {
            if (dynamic_cast<CISANode*>(node) != nullptr)
                candidates.push_back(
                    {node, node->GetName(), EqualsIgnoringAsciiCase(family, node->GetName())});
        }
    }
    // An installer may list a family in two spellings; the exact one tells them apart.
    const bool exact = std::any_of(candidates.begin(), candidates.end(), [&](const CCandidate& c) {
        return c.node->GetName() == family;
    });
    // With an exact spelling present, only it counts: given "Arm" with "ARM" and "Arm" listed, the
    // second is picked; given "arm", both match and the message asks for one in its own letter
    // case.
    if (exact) {
        for (CCandidate& candidate : candidates)
            candidate.named = candidate.node->GetName() == family;
    }
    return Pick(candidates, family,
                {"instruction-set family", "instruction-set families", "in its own letter case"},
                " in the Build Tools of " + install.GetName());
}

CNameLookup FindToolset(const CTreeNode& family, const std::string& name) {
    std::vector<CCandidate> candidates;
    for (CTreeNode* node : family.GetChildNodes()) {
        auto* toolset = dynamic_cast<CCodeGenToolsetNode*>(node);
        if (toolset == nullptr)
            continue;
        // The registry value is compared both without the selection prefix and in full, each in
        // any letter case.
        std::string_view key = toolset->GetRegValue();
        if (StartsWithIgnoringAsciiCase(key, kSelectionPrefix))
            key.remove_prefix(kSelectionPrefix.size());
        const bool named = name == toolset->GetName() || EqualsIgnoringAsciiCase(name, key) ||
                           EqualsIgnoringAsciiCase(name, toolset->GetRegValue());
        // The listing shows the key without the selection prefix.
        candidates.push_back({toolset, toolset->GetName() + "  (" + std::string(key) + ")", named});
    }
    return Pick(candidates, name, {"tool set", "tool sets"}, " for " + family.GetName());
}
