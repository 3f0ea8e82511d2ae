#pragma once
// The information pane's logic, free of any window: the selected node's page drawn through a
// device context with the detail flag, the scroll range that follows the page on every paint,
// keyboard scrolling, and the Advanced toggle. The window implements IInfoViewWindow and calls
// OnDraw from its paint handler.

#include "engine/IDocumentView.h"
#include "platform/CDC.h"
#include "views/IInfoViewWindow.h"

class CLeftView;

class CCatInfoView : public IDocumentView {
public:
    void SetWindow(IInfoViewWindow* pWindow) { m_pWindow = pWindow; }
    // The tree whose selection the pane shows; null for none.
    void SetTreeView(CLeftView* pTreeView) { m_pTreeView = pTreeView; }

    // No page and nothing to scroll until the first paint.
    void OnInitialUpdate() override;
    // The selected node's page, or nothing without a selection; the scroll range follows.
    void OnDraw(CDC* pDC);
    // The document changed: paint again.
    void OnUpdate();
    void RedrawWindow();
    // Scrolls for the keys of the pane's table; other keys are left to the window.
    void OnKeyDown(UINT nChar);
    // The context menu to show at the cursor; the tree's selection stays.
    UINT OnRButtonDown() const;

    // View > Advanced: the detailed page or the summary, from the next paint on.
    void OnViewAdvanced();
    BOOL IsDetailed() const { return m_bDetailed ? TRUE : FALSE; }
    CSize GetTotalSize() const { return m_sizeTotal; }

private:
    void SetScrollSizes(CSize total);

    IInfoViewWindow* m_pWindow = nullptr;
    CLeftView* m_pTreeView = nullptr;
    CSize m_sizeTotal;
    bool m_bDetailed = false;
};
