#pragma once
// One item of a CTreeCtrl, as the control keeps it.

#include "platform/CTreeChildren.h"
#include "platform/WinTypes.h"

#include <string>

struct TreeItem {
    std::string text;
    UINT state = 0;
    int image = 0;
    int selectedImage = 0;
    int children = 0;
    LPARAM lParam = 0;
    TreeItem* parent = nullptr;
    // The block of the parent's children that holds this item.
    TreeItemBlock* block = nullptr;
    CTreeChildren kids;
    // The kids are known to be in text order, so a sorted insertion may search by halves.
    bool kidsSorted = true;
};
