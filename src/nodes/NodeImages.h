#pragma once
// The tree's image list: the index each node class shows and the icon resource behind it, and
// the overlay images. A plug-in detected in this load carries overlay 1; a plug-in group that
// holds one carries overlay 2, which is registered too (on the same mark as overlay 1), so the
// group's marking is really shown.

#include "platform/WinTypes.h"

#include <array>

constexpr int kImageInstallation = 0;
constexpr int kImageCategory = 1;
constexpr int kImagePluginGroup = 2;
constexpr int kImagePlugin = 3;
constexpr int kImageNewMark = 4;
constexpr int kImageBuildTools = 5;
constexpr int kImageInstructionSet = 6;
constexpr int kImageToolset = 7;
constexpr int kImageTool = 8;

constexpr UINT kIconInstallation = 141;
constexpr UINT kIconCategory = 142;
constexpr UINT kIconPluginGroup = 143;
constexpr UINT kIconPlugin = 144;
constexpr UINT kIconNewMark = 145;
constexpr UINT kIconBuildTools = 146;
constexpr UINT kIconToolset = 147;
constexpr UINT kIconInstructionSet = 148;
constexpr UINT kIconTool = 149;

constexpr UINT kOverlayNewPlugin = 1;
constexpr UINT kOverlayGroupWithNewPlugin = 2;

// The icons in image-list order: index i shows kImageListIcons[i].
constexpr std::array<UINT, 9> kImageListIcons = {
    kIconInstallation, kIconCategory,       kIconPluginGroup, kIconPlugin, kIconNewMark,
    kIconBuildTools,   kIconInstructionSet, kIconToolset,     kIconTool};

struct ImageOverlay {
    UINT nOverlay;
    int nImage;
};
constexpr std::array<ImageOverlay, 2> kImageOverlays = {
    ImageOverlay{kOverlayNewPlugin, kImageNewMark},
    ImageOverlay{kOverlayGroupWithNewPlugin, kImageNewMark}};
