#pragma once
// The base of every tree item: the item description that creates its tree item (whose item data
// is the node), the tree and item it is shown as, its children's insertion, expansion of its
// subtree, and its information page drawn from the label/value pairs of each node class. Nodes
// are owned by their CNodeTree and never delete one another.

#include "nodes/PropertyList.h"
#include "platform/CDC.h"
#include "platform/TreeTypes.h"

#include <memory>
#include <string>
#include <vector>

class CNodeTree;
class CToolshedDoc;

class CTreeNode {
public:
    explicit CTreeNode(std::string name);
    virtual ~CTreeNode() = default;
    CTreeNode(const CTreeNode&) = delete;
    CTreeNode& operator=(const CTreeNode&) = delete;

    // Switches the component on or off; FALSE when the node has nothing to switch.
    virtual BOOL Enable(BOOL bEnable);
    // Called once, right after the node's item has been created.
    void SetTreeItem(CNodeTree* pTree, HTREEITEM hItem);
    // Draws the information page and returns its extent.
    virtual CSize DrawInfo(CDC* pDC, BOOL bDetailed);
    // Inserts the child's item as this item's last child and hands the child to the tree, which
    // owns it from then on. Null, with the child freed, when this node is not in a tree.
    virtual CTreeNode* AddChild(std::unique_ptr<CTreeNode> child);
    virtual void ShowHelp() {}
    virtual UINT GetIconId() const = 0;
    virtual std::string GetTypeName() const = 0;
    virtual void GetProperties(PropertyList& list) const = 0;
    virtual void GetDetailedProperties(PropertyList& list) const { GetProperties(list); }

    // Changes the stored description only: an inserted item keeps its text.
    void SetName(std::string name);
    // Expands or collapses this item, then each child's subtree.
    void ExpandAll(BOOL bExpand);

    const std::string& GetName() const { return m_strName; }
    const TVITEM& GetItemDescription() const { return m_tvItem; }
    CNodeTree* GetTree() const { return m_pTree; }
    HTREEITEM GetTreeItem() const { return m_hItem; }
    bool IsCheckable() const { return m_bCheckable; }
    bool IsNew() const { return m_bNew; }
    // The nodes of the child items, first to last.
    std::vector<CTreeNode*> GetChildNodes() const;

protected:
    static constexpr COLORREF kLabelColor = RGB(0, 0, 0);
    static constexpr COLORREF kValueColor = RGB(0, 0, 255);
    // Between a value's last line and the next label.
    static constexpr int kLineGap = 15;

    // Draws text at r in color and returns (its measured width, its height + dy); then moves r
    // down by that height and its left edge by dx.
    CSize DrawTextStep(CDC* pDC, const std::string& text, COLORREF color, CRect& r, int dx,
                       int dy) const;
    // An unchecked box, not bold, with that overlay (0: the overlay is left alone).
    void AddCheckBox(UINT overlay = 0);
    // The check box (when the node has one) and the ghosting of a disabled item.
    void ShowEnabledState(BOOL bEnabled);
    void SetImage(int image);
    // Null until the node is in a tree.
    CToolshedDoc* GetDocument() const;
    void ShowMessage(const std::string& text) const;

    TVITEM m_tvItem;
    CNodeTree* m_pTree = nullptr;
    HTREEITEM m_hItem = nullptr;
    bool m_bCheckable = false;
    bool m_bNew = false;
    std::string m_strName;
};
