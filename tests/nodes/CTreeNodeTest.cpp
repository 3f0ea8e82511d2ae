/*
 * Checks the base tree node: the TVITEM it hands to the tree control, adding children through the
 * tree with observer events, expanding a subtree, the order in which nodes are freed, and the
 * property page it draws pair by pair on a fixed-metrics device context. CPairsNode is the
 * smallest concrete node, with a fixed icon and type name and the pairs it is given, so these
 * tests measure only the base's behaviour.
 */
#include "nodes/CTreeNode.h"

#include "platform/CFixedMetricsDC.h"
#include "support/NodeTreeFixture.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A node with the pairs it is given; it can tell when it is destroyed.
class CPairsNode : public CTreeNode {
public:
    // Setting the protected m_bNew marks the node new, which is what makes adding it open its
    // parent and bring it into view.
    explicit CPairsNode(std::string name, PropertyList pairs = {}, bool isNew = false)
        : CTreeNode(std::move(name)), m_pairs(std::move(pairs)) {
        m_bNew = isNew;
    }
    // The callback lets a test see what the tree still holds at the moment the node is freed; when
    // unset, destruction does nothing more.
    ~CPairsNode() override {
        if (m_onDestroy)
            m_onDestroy();
    }

    UINT GetIconId() const override { return 999; }
    std::string GetTypeName() const override { return "Pairs"; }
    void GetProperties(PropertyList& list) const override {
        list.insert(list.end(), m_pairs.begin(), m_pairs.end());
    }

    std::function<void()> m_onDestroy;

private:
    PropertyList m_pairs;
};

class CTreeNodeTest : public NodeTreeFixture {};

TEST_F(CTreeNodeTest, TheItemDescriptionCarriesTheNameAndTheNodeItself) {
    CPairsNode node("First");
    const TVITEM& item = node.GetItemDescription();
    EXPECT_EQ(item.mask, 0x6Fu);
    EXPECT_EQ(item.pszText, node.GetName().data());
    EXPECT_EQ(item.cchTextMax, 128);
    EXPECT_EQ(item.lParam, reinterpret_cast<LPARAM>(&node));
    // ORing the four fields checks that each of them is zero in one expectation.
    EXPECT_EQ(item.state | item.stateMask | item.cChildren | item.iImage, 0u);
    EXPECT_EQ(node.GetTree(), nullptr);
    EXPECT_FALSE(node.IsCheckable());

    // A name longer than cchTextMax still leaves pszText on the node's whole name.
    node.SetName(std::string(200, 'x'));
    EXPECT_EQ(node.GetItemDescription().pszText, node.GetName().data());
}

TEST_F(CTreeNodeTest, RenamingAfterInsertionLeavesTheItemTextAndLongNamesStayWhole) {
    const std::string longName(150, 'L');
    auto* node = InsertRoot(std::make_unique<CPairsNode>(longName));
    EXPECT_EQ(m_tree.GetItemText(node->GetTreeItem()), longName);
    EXPECT_EQ(m_tree.GetNode(node->GetTreeItem()), node);
    node->SetName("Renamed");
    // The text is copied into the control at insertion, so SetName changes the node but not the
    // shown text; the 150-character name is kept whole.
    EXPECT_EQ(m_tree.GetItemText(node->GetTreeItem()), longName);
}

TEST_F(CTreeNodeTest, ChildrenGoLastAndOnlyNewOnesAreMadeVisible) {
    auto* root = InsertRoot(std::make_unique<CPairsNode>("root"));
    m_observer.Clear();
    auto* old = AddTo(root, std::make_unique<CPairsNode>("old"));
    auto* fresh = AddTo(root, std::make_unique<CPairsNode>("fresh", PropertyList{}, true));
    // Children go last, at rows 0 then 1, and only the new one opens the root and is made visible;
    // "old" gets neither.
    EXPECT_THAT(m_observer.Events(),
                ElementsAre("inserting root 0", "inserted old", "inserting root 1",
                            "inserted fresh", "expanded root", "visible fresh"));
    EXPECT_EQ(old->GetTree(), &m_tree);
    EXPECT_EQ(m_tree.GetParentItem(fresh->GetTreeItem()), root->GetTreeItem());
    EXPECT_THAT(root->GetChildNodes(), ElementsAre(old, fresh));
    EXPECT_EQ(m_tree.GetNodes().size(), 3u);

    // A node that is not in a tree has nowhere to put a child.
    CPairsNode loose("loose");
    // Without a tree there is no parent item, so AddChild returns nullptr.
    EXPECT_EQ(loose.AddChild(std::make_unique<CPairsNode>("child")), nullptr);
}

TEST_F(CTreeNodeTest, ExpandAllTakesEachItemBeforeItsChildren) {
    auto* a = InsertRoot(std::make_unique<CPairsNode>("A"));
    auto* b = AddTo(a, std::make_unique<CPairsNode>("B"));
    AddTo(b, std::make_unique<CPairsNode>("B1"));
    auto* c = AddTo(a, std::make_unique<CPairsNode>("C"));
    m_observer.Clear();

    a->ExpandAll(TRUE);
    // Order is depth first, each node before its children; expanding the leaf C below reports only
    // C itself.
    EXPECT_THAT(m_observer.Events(),
                ElementsAre("expanded A", "expanded B", "expanded B1", "expanded C"));
    m_observer.Clear();
    a->ExpandAll(FALSE);
    EXPECT_THAT(m_observer.Events(),
                ElementsAre("collapsed A", "collapsed B", "collapsed B1", "collapsed C"));
    m_observer.Clear();
    c->ExpandAll(TRUE);
    EXPECT_THAT(m_observer.Events(), ElementsAre("expanded C"));
}

TEST_F(CTreeNodeTest, NodesAreFreedOnlyOnceTheControlShowsThemNoLonger) {
    auto* node = InsertRoot(std::make_unique<CPairsNode>("A"));
    AddTo(node, std::make_unique<CPairsNode>("B"));
    std::vector<UINT> itemsLeft;
    // Records how many items the control still has when the root node is destroyed; 0 means every
    // item left the control first.
    node->m_onDestroy = [&] { itemsLeft.push_back(m_tree.GetCount()); };
    m_tree.DeleteAllNodes();
    EXPECT_THAT(itemsLeft, ElementsAre(0u));
    EXPECT_THAT(m_tree.GetNodes(), IsEmpty());
}

// The page at 7 pixels a character: a 20-pixel heading, 15-pixel body lines.
struct PageCase {
    const char* name;
    PropertyList pairs;
    CSize extent;
    // Top left of each label and value drawn, in order.
    std::vector<std::pair<LONG, LONG>> places;
};

TEST_F(CTreeNodeTest, ThePageIsLaidOutPairByPair) {
    const PageCase cases[] = {
        {"no pairs", {}, {0, 50}, {}},
        {"one pair", {{"Name:", "Probe"}}, {5 * 7 + 185, 80}, {{15, 50}, {175, 50}}},
        {"three-line value pushes the next label down",
         {{"Lines:", "1\n2\n3"}, {"Next:", "x"}},
         {1 * 7 + 185, 50 + 15 + 45 + 15 + 15},
         {{15, 50}, {175, 50}, {15, 110}, {175, 110}}},
        {"width is the widest value plus 185, whatever the labels",
         {{std::string(60, 'L') + ":", "ab"}, {"B:", "abcdefghij\nx"}},
         {10 * 7 + 185, 50 + 30 + 45},
         {{15, 50}, {175, 50}, {15, 80}, {175, 80}}},
    };
    for (const PageCase& c : cases) {
        CPairsNode node("node", c.pairs);
        CFixedMetricsDC dc({0, 0, 600, 400});
        EXPECT_EQ(node.DrawInfo(&dc, FALSE), c.extent) << c.name;

        const std::vector<CFixedMetricsDC::Drawn>& drawn = dc.Drawings();
        // Ahead of the pairs come the icon at (15, 10) and the type name as heading, in a rect 55
        // and 15 from the top left and 10 in from the right and bottom of the 600 by 400 client
        // area.
        ASSERT_EQ(drawn.size(), 2 + c.places.size()) << c.name;
        EXPECT_EQ(drawn[0].nIconId, 999u);
        EXPECT_EQ(drawn[0].rect.left, 15);
        EXPECT_EQ(drawn[0].rect.top, 10);
        EXPECT_EQ(drawn[1].strText, "Pairs");
        EXPECT_EQ(drawn[1].rect, (CRect{55, 15, 590, 390}));
        EXPECT_EQ(drawn[1].font, CFontSpec::FromPixels(20, FW_BOLD, "Arial"));
        EXPECT_EQ(drawn[1].bkColor, RGB(255, 255, 255));
        for (std::size_t i = 0; i < c.places.size(); ++i) {
            const CFixedMetricsDC::Drawn& text = drawn[2 + i];
            EXPECT_EQ(std::make_pair(text.rect.left, text.rect.top), c.places[i])
                << c.name << " text " << i;
            // Labels are drawn black and values blue, alternating in draw order.
            EXPECT_EQ(text.textColor, i % 2 == 0 ? RGB(0, 0, 0) : RGB(0, 0, 255));
            EXPECT_EQ(text.nFormat, DT_EXPANDTABS);
            EXPECT_EQ(text.font, CFontSpec::FromPoints(90, "Arial"));
        }
        // The font and colour of the caller are back.
        EXPECT_EQ(dc.SelectedFont(), CFontSpec::FromPixels(16, FW_NORMAL, "System"));
        EXPECT_EQ(dc.TextColor(), RGB(0, 0, 0));
    }
}

TEST_F(CTreeNodeTest, TheDetailedPageOfTheBaseIsTheSummary) {
    CPairsNode node("node", {{"A:", "1"}});
    PropertyList detailed;
    node.GetDetailedProperties(detailed);
    EXPECT_EQ(detailed, (PropertyList{{"A:", "1"}}));
    // The base's detailed page is its summary, and its Enable refuses any change.
    EXPECT_FALSE(node.Enable(TRUE));
}

} // namespace
