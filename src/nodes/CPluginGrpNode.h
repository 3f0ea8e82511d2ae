#pragma once
// A plug-in group inside a category: its members are its child items, it alone shows a check
// box for them, and it is switched on or off through its first member.

#include "nodes/CTreeNode.h"

#include <list>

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

    void AddPluginName(std::string name) { m_lstPluginNames.push_back(std::move(name)); }
    bool IsEnabled() const { return m_bEnabled; }

private:
    CPluginNode* FirstMember() const;

    std::list<std::string> m_lstPluginNames;
    bool m_bEnabled = false;
};
