#pragma once
// The tree's two image lists as the window draws them: the normal list's icon resources by
// index with its overlay images, and the check-box state images.

#include "nodes/NodeImages.h"
#include "platform/Geometry.h"

#include <vector>

// The bitmap of the check-box state images: index 0 unused, 1 unchecked, 2 checked.
constexpr UINT kCheckBoxBitmap = 139;
constexpr int kCheckBoxImages = 3;
// Pixels of this colour in the bitmap are transparent.
constexpr COLORREF kCheckBoxMaskColor = RGB(255, 0, 0);
// Icons and state images are square, this many pixels wide.
constexpr int kTreeImageSize = 16;

struct CTreeImageLists {
    // Image index i shows icon resource icons[i]; empty until the lists are created.
    std::vector<UINT> icons;
    std::vector<ImageOverlay> overlays;
    // Zero without state images.
    UINT nStateBitmap = 0;
    int nStateImages = 0;
};
