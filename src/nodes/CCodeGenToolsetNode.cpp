/*
 * Code-generation tool set node. Enable is the check-box action. Selecting unticks every tool set
 * under the same parent, queues this set's registry value with the document, and marks the
 * document modified. SetEnabledState changes only the display and the flag, and cascades them to
 * the child tools.
 */
#include "nodes/CCodeGenToolsetNode.h"

#include "engine/CToolshedDoc.h"
#include "nodes/CCodeGenToolNode.h"
#include "nodes/CNodeTree.h"
#include "nodes/NodeImages.h"

CCodeGenToolsetNode::CCodeGenToolsetNode(const std::string& productName,
                                         const std::string& installDir, const std::string& version)
    : CTreeNode(productName), m_strProductName(productName),
      m_strInstallDir(installDir.empty() ? "<Unknown>" : installDir), m_strVersion(version) {
    SetImage(kImageToolset);
    AddCheckBox();
    m_tvItem.cChildren = 1;
}

UINT CCodeGenToolsetNode::GetIconId() const {
    return kIconToolset;
}

void CCodeGenToolsetNode::SetRegistration(std::string regKey, std::string regValue) {
    m_strRegKey = std::move(regKey);
    m_strRegValue = std::move(regValue);
}

void CCodeGenToolsetNode::GetProperties(PropertyList& list) const {
    list.emplace_back("Name:", m_strProductName);
    list.emplace_back("Installed Directory:", m_strInstallDir);
    list.emplace_back("Version:", m_strVersion);
}

void CCodeGenToolsetNode::DeselectSiblings() {
    // Siblings are found through the tree control, so the node must already be inserted. The loop
    // also reaches this node itself, and Enable then sets it back on.
    HTREEITEM parent = m_pTree->GetParentItem(m_hItem);
    for (HTREEITEM item = m_pTree->GetChildItem(parent); item != nullptr;
         item = m_pTree->GetNextSiblingItem(item)) {
        if (auto* toolset = dynamic_cast<CCodeGenToolsetNode*>(m_pTree->GetNode(item)))
            toolset->SetEnabledState(FALSE);
    }
}

BOOL CCodeGenToolsetNode::Enable(BOOL bEnable) {
    const bool select = bEnable != FALSE;
    // An unchanged state succeeds at once, without touching the document or showing any message.
    if (select == m_bEnabled)
        return TRUE;
    CToolshedDoc* doc = GetDocument();
    if (doc == nullptr)
        return FALSE;
    if (select) {
        DeselectSiblings();
        if (!doc->SetPendingRegValue(m_strRegKey, m_strRegValue)) {
            ShowMessage("Unable to enable build tool!");
            return FALSE;
        }
    } else {
        // Clearing is not refused; it only warns, and queues no registry value.
        ShowMessage("This action may impact target support in Larkspur Workbench.");
    }
    SetEnabledState(bEnable);
    // Either direction marks the document modified, so a save follows the change.
    doc->SetModifiedFlag(TRUE);
    return TRUE;
}

void CCodeGenToolsetNode::SetEnabledState(BOOL bEnabled) {
    ShowEnabledState(bEnabled);
    for (CTreeNode* child : GetChildNodes()) {
        if (auto* tool = dynamic_cast<CCodeGenToolNode*>(child))
            tool->SetEnabledState(bEnabled);
    }
    m_bEnabled = bEnabled != FALSE;
}
