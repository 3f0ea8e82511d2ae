/*
 * Instruction-set family node with a fixed image and icon, whose only property is its name.
 */
#include "nodes/CISANode.h"

#include "nodes/NodeImages.h"

CISANode::CISANode(std::string name) : CTreeNode(std::move(name)) {
    SetImage(kImageInstructionSet);
    m_tvItem.cChildren = 1;
}

UINT CISANode::GetIconId() const {
    return kIconInstructionSet;
}

void CISANode::GetProperties(PropertyList& list) const {
    list.emplace_back("Name:", m_strName);
}
