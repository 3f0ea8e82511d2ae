#pragma once
// The Win32 tree-view item types, flags and values that CTreeCtrl speaks, with their Windows
// values, so that code written against the tree-view control reads as it did there.

#include "platform/Geometry.h"
#include "platform/WinTypes.h"

#include <cstdint>

struct TreeItem;
using HTREEITEM = TreeItem*;

// The special insertion places and the invisible root, distinct from every real item.
inline const HTREEITEM TVI_ROOT =
    reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(-0x10000));
inline const HTREEITEM TVI_FIRST =
    reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(-0x0FFFF));
inline const HTREEITEM TVI_LAST =
    reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(-0x0FFFE));
inline const HTREEITEM TVI_SORT =
    reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(-0x0FFFD));

// TVITEM::mask
constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_IMAGE = 0x0002;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
constexpr UINT TVIF_CHILDREN = 0x0040;

// TVITEM::state
constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_CUT = 0x0004;
constexpr UINT TVIS_BOLD = 0x0010;
constexpr UINT TVIS_EXPANDED = 0x0020;
constexpr UINT TVIS_OVERLAYMASK = 0x0F00;
constexpr UINT TVIS_STATEIMAGEMASK = 0xF000;

constexpr UINT INDEXTOSTATEIMAGEMASK(UINT index) {
    return index << 12;
}
constexpr UINT INDEXTOOVERLAYMASK(UINT index) {
    return index << 8;
}
constexpr UINT STATEIMAGEINDEX(UINT state) {
    return (state & TVIS_STATEIMAGEMASK) >> 12;
}
constexpr UINT OVERLAYINDEX(UINT state) {
    return (state & TVIS_OVERLAYMASK) >> 8;
}

// GetNextItem
constexpr UINT TVGN_ROOT = 0x0000;
constexpr UINT TVGN_NEXT = 0x0001;
constexpr UINT TVGN_PREVIOUS = 0x0002;
constexpr UINT TVGN_PARENT = 0x0003;
constexpr UINT TVGN_CHILD = 0x0004;
constexpr UINT TVGN_CARET = 0x0009;

// Expand
constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
constexpr UINT TVE_TOGGLE = 0x0003;

// TVHITTESTINFO::flags
constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEMICON = 0x0002;
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
constexpr UINT TVHT_ONITEMINDENT = 0x0008;
constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;

// The item description. On insertion and SetItem pszText is a zero-terminated text read whole,
// whatever cchTextMax says; GetItem copies at most cchTextMax - 1 characters into pszText (the
// whole text is GetItemText's).
struct TVITEM {
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    UINT stateMask = 0;
    char* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    int iSelectedImage = 0;
    int cChildren = 0;
    LPARAM lParam = 0;
};

struct TVINSERTSTRUCT {
    HTREEITEM hParent = nullptr;
    HTREEITEM hInsertAfter = nullptr;
    TVITEM item;
};

// Negative, zero or positive as the first item data sorts before, with or after the second.
using PFNTVCOMPARE = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

struct TVSORTCB {
    HTREEITEM hParent = nullptr;
    PFNTVCOMPARE lpfnCompare = nullptr;
    LPARAM lParam = 0;
};

struct TVHITTESTINFO {
    CPoint pt;
    UINT flags = 0;
    HTREEITEM hItem = nullptr;
};
