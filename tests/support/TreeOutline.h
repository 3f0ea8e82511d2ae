#pragma once

#include "platform/CTreeCtrl.h"

#include <string>
#include <vector>

// Every item of a tree control as a line: two blanks per level, "[x] " or "[ ] " for a check
// box, the text, and " ~" when the item is ghosted.
inline std::vector<std::string> TreeOutline(const CTreeCtrl& tree, HTREEITEM parent = TVI_ROOT,
                                            std::size_t depth = 0) {
    std::vector<std::string> lines;
    for (HTREEITEM item = tree.GetChildItem(parent); item != nullptr;
         item = tree.GetNextSiblingItem(item)) {
        const UINT state = tree.GetItemState(item, 0xFFFF);
        const UINT check = STATEIMAGEINDEX(state);
        lines.push_back(std::string(depth * 2, ' ') +
                        (check == 2   ? "[x] "
                         : check == 1 ? "[ ] "
                                      : "") +
                        tree.GetItemText(item) + ((state & TVIS_CUT) ? " ~" : ""));
        for (std::string& line : TreeOutline(tree, item, depth + 1))
            lines.push_back(std::move(line));
    }
    return lines;
}
