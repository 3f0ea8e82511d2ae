#pragma once
// The tree control as the nodes see it: the control itself, the document they act on, the nodes
// it owns, and the dialog and the opener their commands use. A view owns one and shows it.

#include "nodes/CTreeNode.h"
#include "platform/CTreeCtrl.h"

#include <memory>
#include <vector>

class CToolshedDoc;
class IUrlOpener;
class IWebSettingsDialog;

class CNodeTree : public CTreeCtrl {
public:
    CNodeTree(CToolshedDoc& doc, IWebSettingsDialog& webSettings, IUrlOpener& opener);
    ~CNodeTree() override;

    CToolshedDoc& GetDocument() const { return m_doc; }
    IWebSettingsDialog& GetWebSettingsDialog() const { return m_webSettings; }
    IUrlOpener& GetOpener() const { return m_opener; }

    // Inserts a top-level node after insertAfter (TVI_SORT keeps installations in name order)
    // and owns it.
    CTreeNode* InsertRootNode(std::unique_ptr<CTreeNode> node, HTREEITEM insertAfter = TVI_LAST);
    // Owns a node whose item has been inserted.
    CTreeNode* AdoptNode(std::unique_ptr<CTreeNode> node);
    // The node an item stands for; null for null or an item without one.
    CTreeNode* GetNode(HTREEITEM item) const;
    // Every node owned, in the order of insertion.
    const std::vector<std::unique_ptr<CTreeNode>>& GetNodes() const { return m_nodeItems; }
    // Empties the control first, so no item refers to a node, then frees every node.
    void DeleteAllNodes();

private:
    CToolshedDoc& m_doc;
    IWebSettingsDialog& m_webSettings;
    IUrlOpener& m_opener;
    std::vector<std::unique_ptr<CTreeNode>> m_nodeItems;
};
