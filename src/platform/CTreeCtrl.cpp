/*
 * Implements a tree-view control over pooled items beneath a hidden root that stands for the top
 * level: null or TVI_ROOT resolves to that root on the way in, and Outside turns it back into null
 * for observers. Insertion, deletion and reordering tell observers before and after the children
 * lists change. Each parent carries a kidsSorted flag that sorted insertion trusts;
 * NoteOrderAround can only clear it, while a rescan or a reorder sets it from the actual order.
 * TVIS_SELECTED is set only by SetCaret, so it follows the caret.
 */
#include "platform/CTreeCtrl.h"

#include "platform/AsciiCase.h"
#include "platform/TreeItem.h"

#include <algorithm>
#include <cstring>

namespace {

// Callers read only the sign of the result.
int CompareTexts(const TreeItem* a, const std::string& b) {
    return CompareIgnoringAsciiCase(a->text, b);
}

// Equal neighbouring texts still count as in order, since the test uses a strict less-than.
bool InTextOrder(const std::vector<TreeItem*>& items) {
    return std::is_sorted(items.begin(), items.end(), [](const TreeItem* a, const TreeItem* b) {
        return CompareTexts(a, b->text) < 0;
    });
}

} // namespace

// The root is a hidden item owned here rather than taken from the pool; the top-level items are
// its children.
CTreeCtrl::CTreeCtrl() : m_root(std::make_unique<TreeItem>()) {}

// Only the pooled items are freed here; the root goes with m_root.
CTreeCtrl::~CTreeCtrl() {
    FreeAllItems();
}

void CTreeCtrl::AddObserver(ITreeObserver* observer) {
    m_observers.push_back(observer);
}

void CTreeCtrl::RemoveObserver(ITreeObserver* observer) {
    std::erase(m_observers, observer);
}

template <class Fn> void CTreeCtrl::Notify(Fn fn) const {
    for (ITreeObserver* observer : m_observers)
        fn(*observer);
}

// Any other handle is the item itself.
TreeItem* CTreeCtrl::Resolve(HTREEITEM parent) const {
    return parent == nullptr || parent == TVI_ROOT ? m_root.get() : parent;
}

// Observers and callers see the top level as a null parent.
HTREEITEM CTreeCtrl::Outside(TreeItem* item) const {
    return item == m_root.get() ? nullptr : item;
}

std::size_t CTreeCtrl::RowOf(TreeItem* item) const {
    return item->parent->kids.RowOf(item);
}

// The row at which a new child of parent goes; found is cleared only when insertAfter names no
// child of parent.
std::size_t CTreeCtrl::InsertionRow(TreeItem* parent, HTREEITEM insertAfter,
                                    const std::string& text, bool* found) const {
    *found = true;
    const CTreeChildren& kids = parent->kids;
    if (insertAfter == TVI_FIRST)
        return 0;
    if (insertAfter == TVI_LAST || insertAfter == nullptr)
        return kids.Size();
    if (insertAfter == TVI_SORT) {
        // After the last kid whose text does not sort after the new one.
        const auto after = [&](const TreeItem* kid) { return CompareTexts(kid, text) > 0; };
        // While the flag holds, the point is found by halves; otherwise a linear scan runs and the
        // order is rescanned so the next sorted insertion can search by halves. With kids "a", "B"
        // and "c", a new "b" goes at row 2, after the equal "B".
        if (parent->kidsSorted)
            return kids.PartitionPoint(after);
        const std::vector<TreeItem*> items = kids.Items();
        parent->kidsSorted = InTextOrder(items);
        return static_cast<std::size_t>(std::find_if(items.begin(), items.end(), after) -
                                        items.begin());
    }
    // TVI_ROOT is turned away before insertAfter->parent is read.
    if (insertAfter == TVI_ROOT || insertAfter->parent != parent) {
        *found = false;
        return 0;
    }
    return RowOf(insertAfter) + 1;
}

// The other kids were already in order, so only the item's two neighbours can break it: kids "a"
// and "c" with "b" appended leave "c" before "b", and the flag is cleared. Nothing here sets the
// flag again.
void CTreeCtrl::NoteOrderAround(TreeItem* item) const {
    TreeItem* parent = item->parent;
    if (!parent->kidsSorted)
        return;
    const TreeItem* previous = parent->kids.Previous(item);
    const TreeItem* next = parent->kids.Next(item);
    if ((previous != nullptr && CompareTexts(previous, item->text) > 0) ||
        (next != nullptr && CompareTexts(next, item->text) < 0))
        parent->kidsSorted = false;
}

HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCT* insert) {
    if (insert == nullptr)
        return nullptr;
    TreeItem* parent = Resolve(insert->hParent);
    const TVITEM& desc = insert->item;
    TreeItem* item = m_items.New();
    if ((desc.mask & TVIF_TEXT) && desc.pszText != nullptr)
        item->text = desc.pszText;
    // TVIS_SELECTED is dropped because only the caret carries it.
    if (desc.mask & TVIF_STATE)
        item->state = desc.state & desc.stateMask & ~TVIS_SELECTED;
    if (desc.mask & TVIF_IMAGE)
        item->image = desc.iImage;
    if (desc.mask & TVIF_SELECTEDIMAGE)
        item->selectedImage = desc.iSelectedImage;
    if (desc.mask & TVIF_CHILDREN)
        item->children = desc.cChildren;
    if (desc.mask & TVIF_PARAM)
        item->lParam = desc.lParam;

    bool found = false;
    // The row uses the new text, which is empty when the mask gives none.
    const std::size_t row = InsertionRow(parent, insert->hInsertAfter, item->text, &found);
    // A bad insertAfter returns the item to the pool before any observer has heard of it.
    if (!found) {
        m_items.Free(item);
        return nullptr;
    }
    HTREEITEM outsideParent = Outside(parent);
    Notify([&](ITreeObserver& o) { o.OnItemInserting(outsideParent, row); });
    // NoteOrderAround below reads the parent link and the new neighbours, so both must be in place
    // first.
    item->parent = parent;
    parent->kids.Insert(row, item);
    NoteOrderAround(item);
    ++m_count;
    Notify([&](ITreeObserver& o) { o.OnItemInserted(item); });
    return item;
}

HTREEITEM CTreeCtrl::InsertItem(const std::string& text, HTREEITEM parent, HTREEITEM insertAfter) {
    // The text goes through a writable local copy for pszText; InsertItem copies it again into the
    // item, so the buffer may go on return.
    TVINSERTSTRUCT insert;
    insert.hParent = parent;
    insert.hInsertAfter = insertAfter;
    insert.item.mask = TVIF_TEXT;
    std::string buffer = text;
    insert.item.pszText = buffer.data();
    return InsertItem(&insert);
}

// Walks up the parent links, so an item counts as inside its own subtree.
bool CTreeCtrl::IsInSubtree(const TreeItem* item, const TreeItem* top) const {
    for (; item != nullptr; item = item->parent) {
        if (item == top)
            return true;
    }
    return false;
}

// Must run while the item is still linked, since it asks for the item's siblings. A caret under a
// top-level item with no siblings is cleared rather than moved to the hidden root.
void CTreeCtrl::MoveCaretOffSubtree(TreeItem* item) {
    if (m_caret == nullptr || !IsInSubtree(m_caret, item))
        return;
    TreeItem* parent = item->parent;
    TreeItem* next = parent->kids.Next(item);
    if (next == nullptr)
        next = parent->kids.Previous(item);
    if (next == nullptr && parent != m_root.get())
        next = parent;
    SetCaret(next);
}

// Cutting the parent link makes the item a chain of one.
std::size_t CTreeCtrl::FreeSubtree(TreeItem* item) {
    item->parent = nullptr;
    return FreeChain(item);
}

void CTreeCtrl::FreeAllItems() {
    // Links the top-level items into a chain through their parent pointers.
    TreeItem* chain = nullptr;
    m_root->kids.ForEach([&chain](TreeItem* kid) {
        kid->parent = chain;
        chain = kid;
    });
    FreeChain(chain);
}

std::size_t CTreeCtrl::FreeChain(TreeItem* chain) {
    // The items still to free are chained through their parent links, which no longer matter:
    // no stack to exhaust, however deep the tree, and no list to grow while the allocator takes
    // back thousands of small blocks.
    std::size_t freed = 0;
    while (chain != nullptr) {
        TreeItem* current = chain;
        chain = current->parent;
        // Each item's children join the chain before the item goes, so an item with two children
        // that have one child each frees five items.
        current->kids.ForEach([&chain](TreeItem* kid) {
            kid->parent = chain;
            chain = kid;
        });
        m_items.Free(current);
        ++freed;
    }
    return freed;
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item) {
    if (item == nullptr)
        return FALSE;
    if (item == TVI_ROOT) {
        // The caret is cleared first so OnSelectionChanged names an item that still exists.
        SetCaret(nullptr);
        Notify([](ITreeObserver& o) { o.OnAllItemsDeleting(); });
        FreeAllItems();
        // FreeAllItems leaves the freed items named in the root's list, so the list is emptied
        // here; an empty list is in text order.
        m_root->kids.Clear();
        m_root->kidsSorted = true;
        m_count = 0;
        Notify([](ITreeObserver& o) { o.OnAllItemsDeleted(); });
        return TRUE;
    }
    // The caret moves and the row is taken while the item is still linked; OnItemDeleted gets only
    // the parent and row, since the item is freed by then.
    MoveCaretOffSubtree(item);
    TreeItem* parent = item->parent;
    const std::size_t row = RowOf(item);
    Notify([&](ITreeObserver& o) { o.OnItemDeleting(item); });
    parent->kids.Erase(item);
    // The count drops by the whole subtree, not just the item.
    m_count -= static_cast<UINT>(FreeSubtree(item));
    HTREEITEM outsideParent = Outside(parent);
    Notify([&](ITreeObserver& o) { o.OnItemDeleted(outsideParent, row); });
    return TRUE;
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const {
    switch (code) {
    // These codes need no real item; TVGN_CHILD with null or TVI_ROOT gives the first top-level
    // item.
    case TVGN_ROOT:
        return m_root->kids.Front();
    case TVGN_CARET:
        return m_caret;
    case TVGN_CHILD:
        return Resolve(item)->kids.Front();
    default:
        break;
    }
    if (item == nullptr || item == TVI_ROOT)
        return nullptr;
    switch (code) {
    case TVGN_PARENT:
        // A top-level item's parent is the hidden root, reported as null.
        return Outside(item->parent);
    case TVGN_NEXT:
        return item->parent->kids.Next(item);
    case TVGN_PREVIOUS:
        return item->parent->kids.Previous(item);
    default:
        return nullptr;
    }
}

std::size_t CTreeCtrl::GetChildCount(HTREEITEM parent) const {
    return Resolve(parent)->kids.Size();
}

HTREEITEM CTreeCtrl::GetChildAt(HTREEITEM parent, std::size_t row) const {
    return Resolve(parent)->kids.At(row);
}

std::size_t CTreeCtrl::GetItemRow(HTREEITEM item) const {
    return item == nullptr || item == TVI_ROOT ? 0 : RowOf(item);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
    const TreeItem* resolved = Resolve(item);
    return resolved->children != 0 || !resolved->kids.Empty() ? TRUE : FALSE;
}

BOOL CTreeCtrl::GetItem(TVITEM* item) const {
    if (item == nullptr || item->hItem == nullptr || item->hItem == TVI_ROOT)
        return FALSE;
    const TreeItem* source = item->hItem;
    // The text is cut to cchTextMax - 1 characters and always ended with a null: cchTextMax 4 and
    // text "hello" give "hel". The cchTextMax > 0 test keeps the subtraction from going below
    // zero.
    if ((item->mask & TVIF_TEXT) && item->pszText != nullptr && item->cchTextMax > 0) {
        const std::size_t n =
            std::min(source->text.size(), static_cast<std::size_t>(item->cchTextMax - 1));
        std::memcpy(item->pszText, source->text.data(), n);
        item->pszText[n] = '\0';
    }
    if (item->mask & TVIF_STATE)
        item->state = source->state & item->stateMask;
    if (item->mask & TVIF_IMAGE)
        item->iImage = source->image;
    if (item->mask & TVIF_SELECTEDIMAGE)
        item->iSelectedImage = source->selectedImage;
    if (item->mask & TVIF_CHILDREN)
        item->cChildren = source->children;
    if (item->mask & TVIF_PARAM)
        item->lParam = source->lParam;
    return TRUE;
}

BOOL CTreeCtrl::SetItem(const TVITEM* item) {
    if (item == nullptr || item->hItem == nullptr || item->hItem == TVI_ROOT)
        return FALSE;
    TreeItem* target = item->hItem;
    UINT changed = 0;
    // Writes a field only when the value differs and records its mask bit, so observers hear only
    // of real changes.
    const auto assign = [&changed](auto& field, const auto& value, UINT bit) {
        if (field != value) {
            field = value;
            changed |= bit;
        }
    };
    if ((item->mask & TVIF_TEXT) && item->pszText != nullptr)
        assign(target->text, std::string(item->pszText), TVIF_TEXT);
    // Read before the state changes, so an expansion through SetItem is reported like one through
    // Expand.
    const bool wasExpanded = (target->state & TVIS_EXPANDED) != 0;
    if (item->mask & TVIF_STATE) {
        // Bits outside the mask keep their values; TVIS_SELECTED is never taken from the caller.
        const UINT mask = item->stateMask & ~TVIS_SELECTED;
        assign(target->state, (target->state & ~mask) | (item->state & mask), TVIF_STATE);
    }
    if (item->mask & TVIF_IMAGE)
        assign(target->image, item->iImage, TVIF_IMAGE);
    if (item->mask & TVIF_SELECTEDIMAGE)
        assign(target->selectedImage, item->iSelectedImage, TVIF_SELECTEDIMAGE);
    if (item->mask & TVIF_CHILDREN)
        assign(target->children, item->cChildren, TVIF_CHILDREN);
    if (item->mask & TVIF_PARAM)
        assign(target->lParam, item->lParam, TVIF_PARAM);
    // The order flag is checked only when the text really changed.
    if (changed & TVIF_TEXT)
        NoteOrderAround(target);
    if (changed != 0)
        Notify([&](ITreeObserver& o) { o.OnItemChanged(target, changed); });
    const bool isExpanded = (target->state & TVIS_EXPANDED) != 0;
    if (isExpanded != wasExpanded)
        Notify([&](ITreeObserver& o) { o.OnItemExpanded(target, isExpanded); });
    return TRUE;
}

const std::string& CTreeCtrl::GetItemText(HTREEITEM item) const {
    // A static empty string keeps the returned reference valid for null and TVI_ROOT.
    static const std::string kNoText;
    return item == nullptr || item == TVI_ROOT ? kNoText : item->text;
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, const std::string& text) {
    TVITEM desc;
    desc.mask = TVIF_TEXT;
    desc.hItem = item;
    std::string buffer = text;
    desc.pszText = buffer.data();
    return SetItem(&desc);
}

LPARAM CTreeCtrl::GetItemData(HTREEITEM item) const {
    return item == nullptr || item == TVI_ROOT ? 0 : item->lParam;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, LPARAM data) {
    TVITEM desc;
    desc.mask = TVIF_PARAM;
    desc.hItem = item;
    desc.lParam = data;
    return SetItem(&desc);
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT stateMask) const {
    TVITEM desc;
    desc.mask = TVIF_STATE;
    desc.hItem = item;
    desc.stateMask = stateMask;
    // 0 when the handle is null or TVI_ROOT.
    return GetItem(&desc) ? desc.state : 0;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT stateMask) {
    TVITEM desc;
    desc.mask = TVIF_STATE;
    desc.hItem = item;
    desc.state = state;
    desc.stateMask = stateMask;
    return SetItem(&desc);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
    TVITEM desc;
    desc.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    desc.hItem = item;
    if (!GetItem(&desc))
        return FALSE;
    image = desc.iImage;
    selectedImage = desc.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::GetCheck(HTREEITEM item) const {
    // State image 0, 1 or any other index reads as unchecked.
    return STATEIMAGEINDEX(GetItemState(item, TVIS_STATEIMAGEMASK)) == 2 ? TRUE : FALSE;
}

BOOL CTreeCtrl::SetCheck(HTREEITEM item, BOOL check) {
    return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), TVIS_STATEIMAGEMASK);
}

void CTreeCtrl::SetExpanded(TreeItem* item, bool expanded) {
    // No change means no notification.
    if (((item->state & TVIS_EXPANDED) != 0) == expanded)
        return;
    if (expanded)
        item->state |= TVIS_EXPANDED;
    else
        item->state &= ~TVIS_EXPANDED;
    Notify([&](ITreeObserver& o) { o.OnItemExpanded(item, expanded); });
}

// Ancestors below the hidden root are gathered upward and expanded from the top down, so observers
// hear of outer items first; the item itself is left as it is.
void CTreeCtrl::ExpandAncestors(TreeItem* item) {
    std::vector<TreeItem*> ancestors;
    for (TreeItem* up = item->parent; up != m_root.get(); up = up->parent)
        ancestors.push_back(up);
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
        SetExpanded(*it, true);
}

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code) {
    if (item == nullptr || item == TVI_ROOT)
        return FALSE;
    bool expanded = false;
    switch (code) {
    case TVE_EXPAND:
        expanded = true;
        break;
    case TVE_COLLAPSE:
        expanded = false;
        break;
    case TVE_TOGGLE:
        expanded = (item->state & TVIS_EXPANDED) == 0;
        break;
    default:
        return FALSE;
    }
    SetExpanded(item, expanded);
    // Only a collapse can hide the caret; a caret on the collapsed item itself stays.
    if (!expanded && m_caret != nullptr && m_caret != item && IsInSubtree(m_caret, item))
        SetCaret(item);
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM item) {
    if (item == nullptr || item == TVI_ROOT)
        return FALSE;
    ExpandAncestors(item);
    Notify([&](ITreeObserver& o) { o.OnEnsureVisible(item); });
    return TRUE;
}

void CTreeCtrl::SetCaret(TreeItem* item) {
    // TVIS_SELECTED moves with the caret, so at most one item carries it.
    if (item == m_caret)
        return;
    TreeItem* old = m_caret;
    if (old != nullptr)
        old->state &= ~TVIS_SELECTED;
    m_caret = item;
    if (item != nullptr)
        item->state |= TVIS_SELECTED;
    Notify([&](ITreeObserver& o) { o.OnSelectionChanged(old, item); });
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item) {
    if (item == TVI_ROOT)
        return FALSE;
    // Ancestors open before the selection changes, so observers hear the expansions first.
    if (item != nullptr)
        ExpandAncestors(item);
    SetCaret(item);
    return TRUE;
}

void CTreeCtrl::ReorderChildren(TreeItem* parent, const std::vector<TreeItem*>& order) {
    HTREEITEM outsideParent = Outside(parent);
    Notify([&](ITreeObserver& o) { o.OnChildrenReordering(outsideParent); });
    parent->kids.Assign(order);
    // The flag is recomputed from the actual order, since a callback sort need not follow the
    // texts.
    parent->kidsSorted = InTextOrder(order);
    Notify([&](ITreeObserver& o) { o.OnChildrenReordered(outsideParent); });
}

BOOL CTreeCtrl::SortChildren(HTREEITEM parent) {
    TreeItem* resolved = Resolve(parent);
    std::vector<TreeItem*> order = resolved->kids.Items();
    // The same strict comparison as InTextOrder, so ReorderChildren finds the result in text
    // order.
    std::stable_sort(order.begin(), order.end(), [](const TreeItem* a, const TreeItem* b) {
        return CompareTexts(a, b->text) < 0;
    });
    ReorderChildren(resolved, order);
    return TRUE;
}

BOOL CTreeCtrl::SortChildrenCB(const TVSORTCB* sort) {
    if (sort == nullptr || sort->lpfnCompare == nullptr)
        return FALSE;
    TreeItem* resolved = Resolve(sort->hParent);
    std::vector<TreeItem*> order = resolved->kids.Items();
    std::stable_sort(order.begin(), order.end(), [sort](const TreeItem* a, const TreeItem* b) {
        return sort->lpfnCompare(a->lParam, b->lParam, sort->lParam) < 0;
    });
    ReorderChildren(resolved, order);
    return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* info) const {
    if (info == nullptr)
        return nullptr;
    if (m_pHitTester != nullptr)
        return m_pHitTester->HitTest(*info);
    info->flags = TVHT_NOWHERE;
    info->hItem = nullptr;
    return nullptr;
}

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const {
    TVHITTESTINFO info;
    info.pt = point;
    HTREEITEM item = HitTest(&info);
    // flags may be null when the caller wants only the item.
    if (flags != nullptr)
        *flags = info.flags;
    return item;
}
