#pragma once
// What a CTreeCtrl tells the display that follows it (the Qt item model): one call per kind of
// change, before and after where the display must see the tree as it was. Every call is made on
// the thread that changed the tree; a top-level item's parent is passed as null.

#include "platform/TreeTypes.h"

#include <cstddef>

class ITreeObserver {
public:
    virtual ~ITreeObserver() = default;

    // An item is about to become child number `row` of `parent`.
    virtual void OnItemInserting(HTREEITEM /*parent*/, std::size_t /*row*/) {}
    virtual void OnItemInserted(HTREEITEM /*item*/) {}
    // The item and its subtree are about to go; they are still in place.
    virtual void OnItemDeleting(HTREEITEM /*item*/) {}
    // The child that was number `row` of `parent` is gone with its subtree.
    virtual void OnItemDeleted(HTREEITEM /*parent*/, std::size_t /*row*/) {}
    virtual void OnAllItemsDeleting() {}
    virtual void OnAllItemsDeleted() {}
    // Fields of the item changed; `mask` holds the TVIF_ bit of each field that did.
    virtual void OnItemChanged(HTREEITEM /*item*/, UINT /*mask*/) {}
    // The children of `parent` are about to be put in another order, and have been.
    virtual void OnChildrenReordering(HTREEITEM /*parent*/) {}
    virtual void OnChildrenReordered(HTREEITEM /*parent*/) {}
    virtual void OnItemExpanded(HTREEITEM /*item*/, bool /*expanded*/) {}
    // The caret moved; either may be null.
    virtual void OnSelectionChanged(HTREEITEM /*oldItem*/, HTREEITEM /*newItem*/) {}
    virtual void OnEnsureVisible(HTREEITEM /*item*/) {}
};

// Which part of which item a point of the display is on: only the display knows its geometry.
class ITreeHitTester {
public:
    virtual ~ITreeHitTester() = default;

    // Fills info.flags and info.hItem for info.pt (client coordinates) and returns info.hItem.
    virtual HTREEITEM HitTest(TVHITTESTINFO& info) const = 0;
};
