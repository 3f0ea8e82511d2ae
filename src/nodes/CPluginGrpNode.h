#pragma once
// A plug-in group inside a category: its members are its child items, it alone shows a check
// box for them, and it is switched on or off through its first member.

#include "nodes/CTreeNode.h"

#include <vector>

class CPluginNode;

class CPluginGrpNode : public CTreeNode {
public:
    explicit CPluginGrpNode(std::string name = {});

    // The engine is asked once, for the first member; the others follow in the display only.
    BOOL Enable(BOOL bEnable) override;
    // A member new in this load marks the group with overlay 2.
    CTreeNode* AddChild(std::unique_ptr<CTreeNode> child) override;
    void ShowHelp() override;
    UINT GetIconId() const override;
    std::string GetTypeName() const override { return "Plugin Group"; }
    void GetProperties(PropertyList& list) const override;
    virtual void SetEnabledState(BOOL bEnabled);

    // Lists the member on the page by its entry's display name.
    void AddPluginName(const CPluginNode* member) { m_namedMembers.push_back(member); }
    bool IsEnabled() const { return m_bEnabled; }

private:
    CPluginNode* FirstMember() const;

    // In the order named: the tree may sort the members themselves.
    std::vector<const CPluginNode*> m_namedMembers;
    bool m_bEnabled = false;
};
