/*
 * A plug-in group whose child items are plug-in nodes; the group itself carries the check box.
 * Enable asks the first child to link or unlink through the engine, and only when that succeeds
 * does it update the display of the group and of the other members. Help, company and description
 * also come from the first child. AddChild marks the group with overlay 2 when a new member
 * arrives. The page's list of names comes from AddPluginName and is kept apart from the child
 * items.
 */
#include "nodes/CPluginGrpNode.h"

#include "engine/CToolshedDoc.h"
#include "nodes/CNodeTree.h"
#include "nodes/CPluginNode.h"
#include "nodes/NodeImages.h"
#include "platform/SplitText.h"

CPluginGrpNode::CPluginGrpNode(std::string name) : CTreeNode(std::move(name)) {
    SetImage(kImagePluginGroup);
    AddCheckBox();
    // Declares children, so the item shows an expand button before any member is inserted.
    m_tvItem.cChildren = 1;
}

UINT CPluginGrpNode::GetIconId() const {
    return kIconPluginGroup;
}

CPluginNode* CPluginGrpNode::FirstMember() const {
    if (m_pTree == nullptr)
        return nullptr;
    // Null when the group has no child item or the first one is not a plug-in node.
    return dynamic_cast<CPluginNode*>(m_pTree->GetNode(m_pTree->GetChildItem(m_hItem)));
}

BOOL CPluginGrpNode::Enable(BOOL bEnable) {
    CPluginNode* first = FirstMember();
    // On success, first->Enable has already shown that member's state and set the modified flag.
    if (first == nullptr || !first->Enable(bEnable))
        return FALSE;
    SetEnabledState(bEnable);
    for (CTreeNode* member : GetChildNodes()) {
        // Others get only the display; the engine is not asked about them.
        if (auto* plugin = dynamic_cast<CPluginNode*>(member); plugin != nullptr && plugin != first)
            plugin->SetEnabledState(bEnable);
    }
    GetDocument()->SetModifiedFlag(TRUE);
    return TRUE;
}

void CPluginGrpNode::SetEnabledState(BOOL bEnabled) {
    ShowEnabledState(bEnabled);
    m_bEnabled = bEnabled != FALSE;
}

CTreeNode* CPluginGrpNode::AddChild(std::unique_ptr<CTreeNode> child) {
    CTreeNode* added = CTreeNode::AddChild(std::move(child));
    // The base returns null when the group is not in a tree, so m_pTree is used only after a real
    // insertion.
    if (added != nullptr && added->IsNew()) {
        m_pTree->SetItemState(m_hItem, INDEXTOOVERLAYMASK(kOverlayGroupWithNewPlugin),
                              TVIS_OVERLAYMASK);
        m_bNew = true;
    }
    return added;
}

void CPluginGrpNode::ShowHelp() {
    if (CPluginNode* first = FirstMember())
        first->ShowHelp();
}

void CPluginGrpNode::GetProperties(PropertyList& list) const {
    const CPluginNode* first = FirstMember();
    std::string company;
    std::string description;
    // With no first member, company and description stay empty.
    if (first != nullptr) {
        company = first->GetEntry().GetCompanyName();
        if (company.empty())
            company = "No company information available.";
        description = first->GetEntry().m_strDescription;
    }
    list.emplace_back("Name:", m_strName);
    list.emplace_back("Company:", company);
    list.emplace_back("Description:", description);
    // One display name per line, in the order AddPluginName was called.
    list.emplace_back("Available Plugins:",
                      JoinText(m_namedMembers, '\n', [](const CPluginNode* member) {
                          return member->GetEntry().GetDisplayName();
                      }));
}
