/*
 * Implements the information pane. OnDraw asks the tree's selected node to draw its page at the
 * current detail level, and the size it returns becomes the scroll range. Keys map to scroll
 * requests for the window, and Advanced flips the detail flag and repaints. Each call to the
 * window is skipped while none is attached.
 */
#include "views/CCatInfoView.h"

#include "nodes/CTreeNode.h"
#include "views/CLeftView.h"
#include "views/CommandIds.h"

#include <optional>

namespace {

// Each request names a horizontal and a vertical action, and kScrollNone leaves that axis alone.
// End goes to the bottom on both axes; Left scrolls only one line horizontally.
std::optional<CScrollRequest> KeyScroll(UINT nChar) {
    switch (nChar) {
    case VK_PRIOR:
        return CScrollRequest{kScrollNone, SB_PAGEUP};
    case VK_NEXT:
        return CScrollRequest{kScrollNone, SB_PAGEDOWN};
    case VK_END:
        return CScrollRequest{SB_BOTTOM, SB_BOTTOM};
    case VK_HOME:
        return CScrollRequest{SB_TOP, SB_TOP};
    case VK_LEFT:
        return CScrollRequest{SB_LINEUP, kScrollNone};
    case VK_UP:
        return CScrollRequest{kScrollNone, SB_LINEUP};
    case VK_RIGHT:
        return CScrollRequest{SB_LINEDOWN, kScrollNone};
    case VK_DOWN:
        return CScrollRequest{kScrollNone, SB_LINEDOWN};
    default:
        return std::nullopt;
    }
}

} // namespace

void CCatInfoView::OnInitialUpdate() {
    // The range stays zero until OnDraw measures a page.
    m_sizeTotal = {};
    SetScrollSizes(m_sizeTotal);
}

void CCatInfoView::OnDraw(CDC* pDC) {
    CTreeNode* node = m_pTreeView == nullptr ? nullptr : m_pTreeView->GetSelectedNode();
    // With no tree view or no selection the range is zero, so nothing scrolls.
    m_sizeTotal = node == nullptr ? CSize{} : node->DrawInfo(pDC, IsDetailed());
    SetScrollSizes(m_sizeTotal);
}

void CCatInfoView::SetScrollSizes(CSize total) {
    if (m_pWindow != nullptr)
        m_pWindow->SetScrollSizes(total);
}

void CCatInfoView::OnUpdate() {
    if (m_pWindow != nullptr)
        m_pWindow->Invalidate();
}

void CCatInfoView::RedrawWindow() {
    if (m_pWindow != nullptr)
        m_pWindow->RedrawWindow();
}

void CCatInfoView::OnKeyDown(UINT nChar) {
    const std::optional<CScrollRequest> request = KeyScroll(nChar);
    if (request && m_pWindow != nullptr)
        m_pWindow->OnScroll(*request);
}

UINT CCatInfoView::OnRButtonDown() const {
    return IDR_INFO_CONTEXT;
}

void CCatInfoView::OnViewAdvanced() {
    // Only the next OnDraw sees the flag, through IsDetailed.
    m_bDetailed = !m_bDetailed;
    RedrawWindow();
}
