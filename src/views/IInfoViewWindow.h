#pragma once
// What the information pane's logic asks of the window that shows it: repaints, the scroll
// range, and scrolling. Scroll codes and key codes keep their Win32 values.

#include "platform/Geometry.h"

constexpr UINT SB_LINEUP = 0;
constexpr UINT SB_LINEDOWN = 1;
constexpr UINT SB_PAGEUP = 2;
constexpr UINT SB_PAGEDOWN = 3;
constexpr UINT SB_TOP = 6;
constexpr UINT SB_BOTTOM = 7;
// No scrolling in that direction.
constexpr UINT kScrollNone = 0xFF;

constexpr UINT VK_PRIOR = 0x21; // Page Up
constexpr UINT VK_NEXT = 0x22;  // Page Down
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;

struct CScrollRequest {
    UINT nHorizontal = kScrollNone;
    UINT nVertical = kScrollNone;

    bool operator==(const CScrollRequest&) const = default;
};

class IInfoViewWindow {
public:
    virtual ~IInfoViewWindow() = default;

    // Erases and paints the pane now.
    virtual void RedrawWindow() = 0;
    // Paints the pane when the window next gets to it.
    virtual void Invalidate() = 0;
    // The page's extent, in pixels; the page and line steps are the window's defaults. (0, 0)
    // leaves nothing to scroll.
    virtual void SetScrollSizes(CSize total) = 0;
    // Scrolls by the request's steps, each direction on its own.
    virtual void OnScroll(CScrollRequest request) = 0;
};
