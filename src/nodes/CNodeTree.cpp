/*
 * Owns every node of the tree in a vector of unique pointers and ties each to its control item: a
 * node's item description carries the node's own address as item data, and GetNode reads it back.
 * Root nodes are inserted here, while child nodes are inserted by their parent and handed over
 * through AdoptNode.
 */
#include "nodes/CNodeTree.h"

CNodeTree::CNodeTree(CToolshedDoc& doc, IWebSettingsDialog& webSettings, IUrlOpener& opener)
    : m_doc(doc), m_webSettings(webSettings), m_opener(opener) {}

// The nodes go before the items, silently: no observer may be asked about a closing tree.
CNodeTree::~CNodeTree() = default;

CTreeNode* CNodeTree::InsertRootNode(std::unique_ptr<CTreeNode> node, HTREEITEM insertAfter) {
    TVINSERTSTRUCT insert;
    insert.hParent = nullptr;
    insert.hInsertAfter = insertAfter;
    insert.item = node->GetItemDescription();
    HTREEITEM item = InsertItem(&insert);
    // On a failed insertion the node is never attached and is freed when this returns.
    if (item == nullptr)
        return nullptr;
    node->SetTreeItem(this, item);
    return AdoptNode(std::move(node));
}

CTreeNode* CNodeTree::AdoptNode(std::unique_ptr<CTreeNode> node) {
    m_nodeItems.push_back(std::move(node));
    return m_nodeItems.back().get();
}

CTreeNode* CNodeTree::GetNode(HTREEITEM item) const {
    // The item data is the lParam that CTreeNode's constructor set to the node's address.
    return item == nullptr ? nullptr : reinterpret_cast<CTreeNode*>(GetItemData(item));
}

void CNodeTree::DeleteAllNodes() {
    DeleteAllItems();
    m_nodeItems.clear();
}
