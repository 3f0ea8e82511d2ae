#pragma once
// An in-memory tree-view control with the Win32 item semantics: item descriptions (TVITEM) with
// text, images, state bits, child flag and item data; insertion first, last, sorted or after an
// item; navigation, expansion, selection (the caret), sorting, check boxes as state images 1 and
// 2, and deletion. A display follows it through ITreeObserver. Item handles stay valid until
// their item is deleted. Texts are kept whole, whatever their length.
//
// Each item keeps its children in blocks (CTreeChildren), so rows, neighbours and the last child
// are found without walking the siblings, and an insertion or deletion moves one block's entries.
// Sorted insertion searches by halves while the children are known to be in text order.

#include "platform/ITreeObserver.h"
#include "platform/TreeItemPool.h"
#include "platform/TreeTypes.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class CTreeCtrl {
public:
    CTreeCtrl();
    virtual ~CTreeCtrl();
    CTreeCtrl(const CTreeCtrl&) = delete;
    CTreeCtrl& operator=(const CTreeCtrl&) = delete;

    void AddObserver(ITreeObserver* observer);
    void RemoveObserver(ITreeObserver* observer);
    // The display that answers HitTest; without one, every point is nowhere.
    void SetHitTester(const ITreeHitTester* tester) { m_pHitTester = tester; }

    // The new item, or null when hInsertAfter is an item that is not a child of hParent.
    // hParent null or TVI_ROOT inserts at the top level.
    HTREEITEM InsertItem(const TVINSERTSTRUCT* insert);
    HTREEITEM InsertItem(const std::string& text, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM insertAfter = TVI_LAST);
    // The item with its subtree; TVI_ROOT deletes every item. The caret moves to the
    // next sibling, else the previous one, else the parent when its item goes.
    BOOL DeleteItem(HTREEITEM item);
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }

    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const { return m_caret; }

    UINT GetCount() const { return m_count; }
    // For the display: rows of the children of an item (null: the top level).
    std::size_t GetChildCount(HTREEITEM parent) const;
    HTREEITEM GetChildAt(HTREEITEM parent, std::size_t row) const;
    std::size_t GetItemRow(HTREEITEM item) const;
    // Whether the item shows an expand button: its cChildren is set or it has children.
    BOOL ItemHasChildren(HTREEITEM item) const;

    // The fields that item->mask names, for item->hItem; the state as far as stateMask covers.
    BOOL GetItem(TVITEM* item) const;
    // The fields that item->mask names; of the state only the bits of stateMask. TVIS_SELECTED
    // belongs to the caret and is not set this way.
    BOOL SetItem(const TVITEM* item);
    // Valid until the item's text changes or the item goes.
    const std::string& GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, const std::string& text);
    LPARAM GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, LPARAM data);
    UINT GetItemState(HTREEITEM item, UINT stateMask) const;
    BOOL SetItemState(HTREEITEM item, UINT state, UINT stateMask);
    BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    // Checked is state image 2, unchecked state image 1.
    BOOL GetCheck(HTREEITEM item) const;
    BOOL SetCheck(HTREEITEM item, BOOL check = TRUE);

    // TVE_EXPAND, TVE_COLLAPSE or TVE_TOGGLE. Collapsing an ancestor of the caret moves the
    // caret to the collapsed item.
    BOOL Expand(HTREEITEM item, UINT code);
    // Expands the item's ancestors and asks the display to scroll to it.
    BOOL EnsureVisible(HTREEITEM item);
    // Makes the item the caret (null: none), expanding its ancestors.
    BOOL SelectItem(HTREEITEM item);
    // The children of parent (null or TVI_ROOT: the top level), not their subtrees, in the order
    // of their texts without letter case; equal texts keep their order.
    BOOL SortChildren(HTREEITEM parent);
    // The same by the callback, which gets the two items' data and sort->lParam.
    BOOL SortChildrenCB(const TVSORTCB* sort);

    HTREEITEM HitTest(TVHITTESTINFO* info) const;
    HTREEITEM HitTest(CPoint point, UINT* flags) const;

private:
    TreeItem* Resolve(HTREEITEM parent) const;
    HTREEITEM Outside(TreeItem* item) const;
    std::size_t RowOf(TreeItem* item) const;
    std::size_t InsertionRow(TreeItem* parent, HTREEITEM insertAfter, const std::string& text,
                             bool* found) const;
    void NoteOrderAround(TreeItem* item) const;
    void MoveCaretOffSubtree(TreeItem* item);
    void SetCaret(TreeItem* item);
    void SetExpanded(TreeItem* item, bool expanded);
    void ExpandAncestors(TreeItem* item);
    void ReorderChildren(TreeItem* parent, const std::vector<TreeItem*>& order);
    bool IsInSubtree(const TreeItem* item, const TreeItem* top) const;
    std::size_t FreeSubtree(TreeItem* item);
    // The root's children and everything below them; the root's list still names them.
    void FreeAllItems();
    // The items linked through their parent pointers, and everything below them.
    std::size_t FreeChain(TreeItem* chain);

    template <class Fn> void Notify(Fn fn) const;

    CTreeItemPool m_items;
    std::unique_ptr<TreeItem> m_root;
    TreeItem* m_caret = nullptr;
    UINT m_count = 0;
    std::vector<ITreeObserver*> m_observers;
    const ITreeHitTester* m_pHitTester = nullptr;
};
