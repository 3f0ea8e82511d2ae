/*
 * Company category under an installation. It places plug-ins either directly or under a plug-in
 * group created on first use, and keeps its own ordered record of what it placed for the property
 * page. It passes the linked state down to each plug-in and, when grouped, to its group.
 */
#include "nodes/CCategoryNode.h"

#include "nodes/CPluginGrpNode.h"
#include "nodes/CPluginNode.h"
#include "nodes/NodeImages.h"
#include "platform/SplitText.h"

CCategoryNode::CCategoryNode(std::string name) : CTreeNode(std::move(name)) {
    SetImage(kImageCategory);
    m_tvItem.cChildren = 1;
}

UINT CCategoryNode::GetIconId() const {
    return kIconCategory;
}

void CCategoryNode::GetProperties(PropertyList& list) const {
    list.emplace_back("Name:", m_strName);
    list.emplace_back("Available Plugins:",
                      JoinText(m_placed, '\n', [](const CTreeNode* child) -> const std::string& {
                          return child->GetName();
                      }));
}

CPluginGrpNode* CCategoryNode::GroupNamed(const std::string& name) {
    if (const auto found = m_groups.find(name); found != m_groups.end())
        return found->second;
    auto* group = static_cast<CPluginGrpNode*>(AddChild(std::make_unique<CPluginGrpNode>(name)));
    // A refused child is not added to the map, so the next call for that name tries again.
    if (group == nullptr)
        return nullptr;
    m_groups.emplace(name, group);
    m_placed.push_back(group);
    return group;
}

void CCategoryNode::AddPlugin(std::unique_ptr<CPluginNode> plugin, BOOL linked) {
    const CCatalogEntry& entry = plugin->GetEntry();
    CPluginNode* placed = nullptr;
    CPluginGrpNode* group = nullptr;
    if (entry.m_links.empty()) {
        placed = static_cast<CPluginNode*>(AddChild(std::move(plugin)));
        if (placed == nullptr)
            return;
        m_placed.push_back(placed);
    } else {
        // Grouped plug-ins lose their check box, and only the first link names the group: links
        // {"A","B"} file the plug-in under group "A".
        plugin->HideCheckBox();
        group = GroupNamed(entry.m_links.front());
        if (group == nullptr)
            return;
        placed = static_cast<CPluginNode*>(group->AddChild(std::move(plugin)));
        if (placed == nullptr)
            return;
        group->AddPluginName(placed);
    }
    placed->SetEnabledState(linked);
    // The group shows the state of the plug-in most recently added to it.
    if (group != nullptr)
        group->SetEnabledState(linked);
}
