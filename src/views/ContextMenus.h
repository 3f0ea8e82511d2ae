#pragma once
// The context menus of the tree (IDR_TREE_CONTEXT) and of the information pane
// (IDR_INFO_CONTEXT) as the window shows them: entries in order, each a command or a popup.
// Their commands go through the frame's routing and are enabled by the tree view's rules.

#include "platform/WinTypes.h"

#include <string>
#include <vector>

struct CMenuEntry {
    // The command; 0 for a popup.
    UINT nId = 0;
    // With "&" before the mnemonic letter.
    std::string strText;
    // A popup's entries.
    std::vector<CMenuEntry> popup;
};

// The entries of the menu resource's first popup; empty for an id that is not a context menu.
const std::vector<CMenuEntry>& ContextMenu(UINT menuId);
