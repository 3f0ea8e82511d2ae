#pragma once
// The plug-ins of one company under an installation: directly, or in a plug-in group named by
// the plug-in's first group.

#include "nodes/CTreeNode.h"

#include <map>
#include <vector>

class CPluginGrpNode;
class CPluginNode;

class CCategoryNode : public CTreeNode {
public:
    explicit CCategoryNode(std::string name);

    UINT GetIconId() const override;
    std::string GetTypeName() const override { return "Category"; }
    void GetProperties(PropertyList& list) const override;

    // Places the plug-in and shows `linked` as its state (and, when grouped, its group's).
    void AddPlugin(std::unique_ptr<CPluginNode> plugin, BOOL linked);

private:
    CPluginGrpNode* GroupNamed(const std::string& name);

    // Group names compare byte by byte.
    std::map<std::string, CPluginGrpNode*> m_groups;
    // The children in the order placed, for the page's list of their names.
    std::vector<const CTreeNode*> m_placed;
};
