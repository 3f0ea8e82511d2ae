/*
 * Build Tools branch node with a fixed image and icon, whose only property is its name.
 */
#include "nodes/CCGToolSetsNode.h"

#include "nodes/NodeImages.h"

CCGToolSetsNode::CCGToolSetsNode(std::string name) : CTreeNode(std::move(name)) {
    SetImage(kImageBuildTools);
    // Setting cChildren to 1 shows the expand button before any child is added.
    m_tvItem.cChildren = 1;
}

UINT CCGToolSetsNode::GetIconId() const {
    return kIconBuildTools;
}

void CCGToolSetsNode::GetProperties(PropertyList& list) const {
    list.emplace_back("Name:", m_strName);
}
