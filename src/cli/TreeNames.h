#pragma once
// The items the management commands name, found in a built tree: an installation by its name,
// catalog key or module path; a plug-in by its catalog key or display name (without its brace
// suffix, or as the tree shows it), a plug-in group by its name; an instruction-set family in
// any letter case (its own spelling first); a tool set by its product name or registry key. Names
// are matched as text, keys in any letter case.

#include <string>

class CLeftView;
class CLwbNode;
class CTreeNode;

struct CNameLookup {
    // The one item named; null when there is none or the name was refused.
    CTreeNode* node = nullptr;
    // The name names no item or several: why, with the names that could be given.
    std::string unknown;
    // The name is a plug-in of the catalog that the installation cannot take, and why.
    std::string refused;
};

CNameLookup FindInstallation(const CLeftView& view, const std::string& name);
// A plug-in with its own check box or a group; a group's member is not one.
CNameLookup FindPluginItem(const CLeftView& view, const CLwbNode& install, const std::string& name);
// The family's node in the installation's Build Tools branch.
CNameLookup FindFamily(const CLwbNode& install, const std::string& family);
CNameLookup FindToolset(const CTreeNode& family, const std::string& name);
