/*
 * Checks how the information pane draws, scrolls and toggles detail for whatever the tree view
 * selects, using two category roots and an InfoWindowRecorder that turns each window request into
 * a string. The constructor links the view and the pane to each other and to the recorder. It then
 * inserts the roots and clears the recorder, so each test sees only the requests it causes.
 */
#include "views/CCatInfoView.h"

#include "InfoWindowRecorder.h"
#include "nodes/CCategoryNode.h"
#include "platform/CFixedMetricsDC.h"
#include "support/NodeTreeFixture.h"
#include "views/CLeftView.h"
#include "views/CommandIds.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CCatInfoViewTest : public NodeTreeFixture {
protected:
    CCatInfoViewTest() {
        // The links go in before any node is inserted, and the recorder is cleared last, so calls
        // made while building the tree never show up in a test's expectations.
        m_view.SetInfoView(&m_info);
        m_info.SetTreeView(&m_view);
        m_info.SetWindow(&m_window);
        CNodeTree& tree = m_view.GetTreeCtrl();
        m_first = tree.InsertRootNode(std::make_unique<CCategoryNode>("First"));
        m_second = tree.InsertRootNode(std::make_unique<CCategoryNode>("Second"));
        m_window.Clear();
    }

    // The extent a page drawn on its own gives.
    static CSize PageOf(CTreeNode* node, BOOL bDetailed) {
        // Uses the same 400x300 rectangle as the tests, so this extent can be compared with the
        // total size that OnDraw gives the pane.
        CFixedMetricsDC dc({0, 0, 400, 300});
        return node->DrawInfo(&dc, bDetailed);
    }
    std::string Sizes(CSize size) const {
        // Formats a size the way InfoWindowRecorder records SetScrollSizes: a 10 by 20 extent
        // becomes "scroll sizes 10x20".
        return "scroll sizes " + std::to_string(size.cx) + "x" + std::to_string(size.cy);
    }

    InfoWindowRecorder m_window;
    CCatInfoView m_info;
    // m_doc, m_dialog and m_opener belong to NodeTreeFixture, a base class, so they are already
    // constructed when this member is initialised.
    CLeftView m_view{m_doc, m_dialog, m_opener};
    CTreeNode* m_first = nullptr;
    CTreeNode* m_second = nullptr;
};

TEST_F(CCatInfoViewTest, WithoutSelectionThePaneIsBlankWithNothingToScroll) {
    CFixedMetricsDC dc({0, 0, 400, 300});
    m_info.OnDraw(&dc);
    EXPECT_THAT(dc.Drawings(), IsEmpty());
    // With no selection, OnDraw still sets the scroll sizes, exactly once and to 0x0.
    EXPECT_THAT(m_window.Calls(), ElementsAre("scroll sizes 0x0"));
    EXPECT_EQ(m_info.GetTotalSize(), CSize{});
}

TEST_F(CCatInfoViewTest, TheScrollRangeFollowsTheSelectedNodesPage) {
    m_view.GetTreeCtrl().SelectItem(m_first->GetTreeItem());
    CFixedMetricsDC dc({0, 0, 400, 300});
    m_info.OnDraw(&dc);
    EXPECT_EQ(dc.Drawings().front().nIconId, m_first->GetIconId());
    // A plain draw uses the non-detailed page, so the pane's total size and the sizes sent to the
    // window both equal PageOf(node, FALSE).
    EXPECT_EQ(m_info.GetTotalSize(), PageOf(m_first, FALSE));
    EXPECT_EQ(m_window.Calls().back(), Sizes(PageOf(m_first, FALSE)));

    m_window.Clear();
    m_view.GetTreeCtrl().SelectItem(m_second->GetTreeItem());
    // A change of selection only asks for a redraw and an invalidate; the scroll sizes wait for
    // the next OnDraw, and OnInitialUpdate resets the total size to zero.
    EXPECT_THAT(m_window.Calls(), ElementsAre("redraw", "invalidate"));
    m_info.OnInitialUpdate();
    EXPECT_EQ(m_info.GetTotalSize(), CSize{});
}

TEST_F(CCatInfoViewTest, AdvancedTogglesTheDetailedPageAndOutlivesSelectionAndRebuild) {
    m_view.GetTreeCtrl().SelectItem(m_first->GetTreeItem());
    m_window.Clear();
    m_info.OnViewAdvanced();
    EXPECT_TRUE(m_info.IsDetailed());
    // The toggle itself only asks for a redraw; the detailed state then has to survive a new
    // selection and both views' OnInitialUpdate.
    EXPECT_THAT(m_window.Calls(), ElementsAre("redraw"));
    m_view.GetTreeCtrl().SelectItem(m_second->GetTreeItem());
    m_view.OnInitialUpdate();
    m_info.OnInitialUpdate();
    EXPECT_TRUE(m_info.IsDetailed());
    m_info.OnViewAdvanced();
    EXPECT_FALSE(m_info.IsDetailed());
}

TEST_F(CCatInfoViewTest, KeysBecomeScrollRequests) {
    struct Case {
        UINT key;
        CScrollRequest request;
    };
    // Each case gives the horizontal and the vertical request, with kScrollNone for an axis that
    // is left alone; only End and Home move both axes.
    const Case cases[] = {
        {VK_PRIOR, {kScrollNone, SB_PAGEUP}},   {VK_NEXT, {kScrollNone, SB_PAGEDOWN}},
        {VK_END, {SB_BOTTOM, SB_BOTTOM}},       {VK_HOME, {SB_TOP, SB_TOP}},
        {VK_LEFT, {SB_LINEUP, kScrollNone}},    {VK_UP, {kScrollNone, SB_LINEUP}},
        {VK_RIGHT, {SB_LINEDOWN, kScrollNone}}, {VK_DOWN, {kScrollNone, SB_LINEDOWN}},
    };
    for (const Case& c : cases) {
        m_window.Clear();
        m_info.OnKeyDown(c.key);
        EXPECT_THAT(m_window.Calls(),
                    ElementsAre("scroll " + std::to_string(c.request.nHorizontal) + "," +
                                std::to_string(c.request.nVertical)))
            << c.key;
    }
    m_window.Clear();
    // A key outside the table produces no window request at all.
    m_info.OnKeyDown('A');
    EXPECT_THAT(m_window.Calls(), IsEmpty());
}

TEST_F(CCatInfoViewTest, ARightClickShowsThePanesMenuAndKeepsTheSelection) {
    m_view.GetTreeCtrl().SelectItem(m_second->GetTreeItem());
    // The pane's own right click returns the information menu and does not touch the tree's
    // selection.
    EXPECT_EQ(m_info.OnRButtonDown(), IDR_INFO_CONTEXT);
    EXPECT_EQ(m_view.GetSelectedNode(), m_second);
}

} // namespace
