/*
 * Checks the in-memory tree control that copies the Win32 tree-view API. It covers where items are
 * inserted, sorted insertion, and which TVITEM fields and state bits are taken under their masks.
 * It also covers text copying, expanding and the caret, sorting, deletion, notices to observers,
 * row numbers over a long random run, and hit tests handed to an ITreeHitTester. Items are reached
 * only through HTREEITEM handles, and nullptr and TVI_ROOT both stand for the top level.
 */
#include "platform/CTreeCtrl.h"

#include "support/RecordingTreeObserver.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Walks from the first child through next siblings; a nullptr parent lists the top level.
std::vector<std::string> ChildTexts(const CTreeCtrl& tree, HTREEITEM parent) {
    std::vector<std::string> texts;
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item))
        texts.push_back(tree.GetItemText(item));
    return texts;
}

// Builds a TVINSERTSTRUCT so a whole TVITEM, with its mask, goes through InsertItem.
HTREEITEM Insert(CTreeCtrl& tree, const TVITEM& item, HTREEITEM parent = TVI_ROOT,
                 HTREEITEM after = TVI_LAST) {
    TVINSERTSTRUCT insert;
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item = item;
    return tree.InsertItem(&insert);
}

TEST(CTreeCtrlTest, InsertsFirstLastAndAfterAnItemAndNavigates) {
    CTreeCtrl tree;
    HTREEITEM b = tree.InsertItem("B");
    HTREEITEM d = tree.InsertItem("D");
    HTREEITEM a = tree.InsertItem("A", TVI_ROOT, TVI_FIRST);
    HTREEITEM c = tree.InsertItem("C", nullptr, b);
    HTREEITEM child = tree.InsertItem("child", c);
    // Insertion defaults to last at the top level; TVI_FIRST puts A ahead, and an item handle as
    // the after argument puts C right behind B.
    EXPECT_THAT(ChildTexts(tree, nullptr), ElementsAre("A", "B", "C", "D"));
    EXPECT_EQ(tree.GetCount(), 5u);

    EXPECT_EQ(tree.GetRootItem(), a);
    EXPECT_EQ(tree.GetNextItem(nullptr, TVGN_CHILD), a);
    EXPECT_EQ(tree.GetNextItem(b, TVGN_NEXT), c);
    EXPECT_EQ(tree.GetNextItem(c, TVGN_PREVIOUS), b);
    EXPECT_EQ(tree.GetNextItem(a, TVGN_PREVIOUS), nullptr);
    EXPECT_EQ(tree.GetNextItem(d, TVGN_NEXT), nullptr);
    EXPECT_EQ(tree.GetNextItem(child, TVGN_PARENT), c);
    // A top-level item has no parent, and both GetChildAt and GetItemRow count rows from 0.
    EXPECT_EQ(tree.GetNextItem(c, TVGN_PARENT), nullptr);
    EXPECT_EQ(tree.GetNextItem(c, TVGN_CHILD), child);
    EXPECT_EQ(tree.GetNextItem(child, TVGN_CHILD), nullptr);
    EXPECT_EQ(tree.GetChildAt(nullptr, 2), c);
    EXPECT_EQ(tree.GetItemRow(d), 3u);
    EXPECT_EQ(tree.GetChildCount(c), 1u);

    // An item to insert after must be a child of the parent.
    EXPECT_EQ(tree.InsertItem("lost", c, d), nullptr);
    EXPECT_EQ(tree.GetCount(), 5u);
}

TEST(CTreeCtrlTest, SortedInsertionIgnoresLetterCaseAndKeepsEqualTextsInArrivalOrder) {
    CTreeCtrl tree;
    for (const char* text : {"b", "A", "c", "a", "B", "C"})
        tree.InsertItem(text, TVI_ROOT, TVI_SORT);
    // Case is ignored and equal texts keep arrival order: A came before a, b before B, c before C.
    EXPECT_THAT(ChildTexts(tree, nullptr), ElementsAre("A", "a", "b", "B", "c", "C"));
}

TEST(CTreeCtrlTest, SortedInsertionAmongUnsortedChildrenGoesBeforeTheFirstGreaterText) {
    CTreeCtrl tree;
    for (const char* text : {"m", "z", "b"})
        tree.InsertItem(text);
    tree.InsertItem("n", TVI_ROOT, TVI_SORT);
    tree.InsertItem("a", TVI_ROOT, TVI_SORT);
    // While the children are out of order the place is found by scanning: "n" goes before "z", the
    // first greater text, and "a" before "m".
    EXPECT_THAT(ChildTexts(tree, nullptr), ElementsAre("a", "m", "n", "z", "b"));

    // A list put back in order is searched by halves again, with the same answers.
    tree.SortChildren(TVI_ROOT);
    tree.InsertItem("o", TVI_ROOT, TVI_SORT);
    EXPECT_THAT(ChildTexts(tree, nullptr), ElementsAre("a", "b", "m", "n", "o", "z"));
    // Renaming an item out of order makes sorted insertion scan again.
    tree.SetItemText(tree.GetRootItem(), "y");
    tree.InsertItem("p", TVI_ROOT, TVI_SORT);
    // "p" scans from the start again and stops at the renamed "y", so it becomes first.
    EXPECT_THAT(ChildTexts(tree, nullptr), ElementsAre("p", "y", "b", "m", "n", "o", "z"));
}

TEST(CTreeCtrlTest, InsertionTakesTheFieldsTheMaskNamesAndTheStateUnderItsMask) {
    CTreeCtrl tree;
    std::string name = "Group";
    TVITEM item;
    item.mask =
        TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM | TVIF_STATE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    item.pszText = name.data();
    item.state = 0x1000 | TVIS_CUT;
    item.stateMask = 0xF010;
    item.iImage = 2;
    item.iSelectedImage = 3;
    item.cChildren = 1;
    item.lParam = 42;
    HTREEITEM h = Insert(tree, item);

    TVITEM read;
    read.mask = TVIF_STATE | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM;
    read.hItem = h;
    read.stateMask = 0xFFFF;
    ASSERT_TRUE(tree.GetItem(&read));
    // TVIS_CUT lies outside the state mask.
    EXPECT_EQ(read.state, 0x1000u);
    EXPECT_EQ(read.iImage, 2);
    EXPECT_EQ(read.iSelectedImage, 3);
    EXPECT_EQ(read.cChildren, 1);
    EXPECT_EQ(read.lParam, 42);
    // GetItemData returns the lParam given at insertion, and cChildren 1 alone makes the item
    // report children.
    EXPECT_EQ(tree.GetItemData(h), 42);
    EXPECT_TRUE(tree.ItemHasChildren(h));

    // Without TVIF_STATE nothing of the state is taken; without TVIF_CHILDREN an item has
    // children only once it has some.
    TVITEM plain;
    plain.mask = TVIF_TEXT;
    plain.pszText = name.data();
    plain.state = TVIS_BOLD;
    plain.stateMask = TVIS_BOLD;
    HTREEITEM p = Insert(tree, plain);
    EXPECT_EQ(tree.GetItemState(p, 0xFFFF), 0u);
    EXPECT_FALSE(tree.ItemHasChildren(p));
    tree.InsertItem("x", p);
    EXPECT_TRUE(tree.ItemHasChildren(p));
}

TEST(CTreeCtrlTest, StateChangesTouchOnlyTheBitsOfTheMask) {
    CTreeCtrl tree;
    HTREEITEM h = tree.InsertItem("item");
    tree.SetItemState(h, 0x1100 | TVIS_CUT, 0xFF00 | TVIS_CUT);
    // 0x1100 | TVIS_CUT under 0xFF00 | TVIS_CUT gives 0x1104: state image 1, overlay 1 and the cut
    // bit.
    EXPECT_EQ(tree.GetItemState(h, 0xFFFF), 0x1104u);
    // Overlay only: the state image and TVIS_CUT stay.
    tree.SetItemState(h, 0x0200, TVIS_OVERLAYMASK);
    EXPECT_EQ(tree.GetItemState(h, 0xFFFF), 0x1204u);
    EXPECT_EQ(OVERLAYINDEX(tree.GetItemState(h, 0xFFFF)), 2u);
    // Reading asks for bits by mask.
    EXPECT_EQ(tree.GetItemState(h, TVIS_STATEIMAGEMASK), 0x1000u);

    EXPECT_FALSE(tree.GetCheck(h));
    tree.SetCheck(h, TRUE);
    EXPECT_TRUE(tree.GetCheck(h));
    // SetCheck rewrites only the state image, 2 for checked and 1 for unchecked, leaving overlay 2
    // and the cut bit.
    EXPECT_EQ(tree.GetItemState(h, 0xFFFF), 0x2204u);
    tree.SetCheck(h, FALSE);
    EXPECT_EQ(STATEIMAGEINDEX(tree.GetItemState(h, 0xFFFF)), 1u);

    // The caret alone sets TVIS_SELECTED.
    tree.SetItemState(h, TVIS_SELECTED, TVIS_SELECTED);
    EXPECT_EQ(tree.GetItemState(h, TVIS_SELECTED), 0u);
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
}

TEST(CTreeCtrlTest, TextsAreKeptWholeAndCopiedOutOnlyAsFarAsTheBuffer) {
    CTreeCtrl tree;
    const std::string longName(300, 'n');
    HTREEITEM h = tree.InsertItem(longName + "!");
    EXPECT_EQ(tree.GetItemText(h), longName + "!");

    char buffer[129];
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    TVITEM read;
    read.mask = TVIF_TEXT;
    read.hItem = h;
    read.pszText = buffer;
    read.cchTextMax = 128;
    ASSERT_TRUE(tree.GetItem(&read));
    // A 128-character buffer takes 127 characters and the terminator; the byte past cchTextMax is
    // left alone.
    EXPECT_EQ(std::string(buffer), std::string(127, 'n'));
    EXPECT_EQ(buffer[128], 'x');
}

TEST(CTreeCtrlTest, ExpandingCollapsingAndTogglingSetTheExpandedState) {
    CTreeCtrl tree;
    HTREEITEM top = tree.InsertItem("top");
    HTREEITEM mid = tree.InsertItem("mid", top);
    HTREEITEM leaf = tree.InsertItem("leaf", mid);
    const auto expanded = [&](HTREEITEM h) { return tree.GetItemState(h, TVIS_EXPANDED) != 0; };

    EXPECT_TRUE(tree.Expand(top, TVE_EXPAND));
    EXPECT_TRUE(expanded(top));
    tree.Expand(top, TVE_TOGGLE);
    EXPECT_FALSE(expanded(top));
    tree.Expand(top, TVE_TOGGLE);
    EXPECT_TRUE(expanded(top));
    // An action code that is not expand, collapse or toggle returns FALSE.
    EXPECT_FALSE(tree.Expand(top, 0x77));

    // Ensuring visibility and selecting open every ancestor.
    tree.Expand(top, TVE_COLLAPSE);
    tree.EnsureVisible(leaf);
    EXPECT_TRUE(expanded(top));
    EXPECT_TRUE(expanded(mid));
    // Only the ancestors are expanded; the item itself stays as it was.
    EXPECT_FALSE(expanded(leaf));
    tree.Expand(top, TVE_COLLAPSE);
    tree.Expand(mid, TVE_COLLAPSE);
    tree.SelectItem(leaf);
    EXPECT_TRUE(expanded(top) && expanded(mid));
    EXPECT_EQ(tree.GetNextItem(nullptr, TVGN_CARET), leaf);
    EXPECT_EQ(tree.GetItemState(leaf, TVIS_SELECTED), TVIS_SELECTED);

    // Collapsing an ancestor of the caret moves the caret to it.
    tree.Expand(top, TVE_COLLAPSE);
    EXPECT_EQ(tree.GetSelectedItem(), top);
    EXPECT_EQ(tree.GetItemState(leaf, TVIS_SELECTED), 0u);
    tree.SelectItem(nullptr);
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
}

// With sign -1 the order by item data is reversed; the data here runs 1 to 5, so the difference
// stays small.
int CompareDescending(LPARAM a, LPARAM b, LPARAM sign) {
    return static_cast<int>(sign) * static_cast<int>(a - b);
}

TEST(CTreeCtrlTest, SortsChildrenByTextOrByCallbackOnlyOneLevelDeep) {
    CTreeCtrl tree;
    HTREEITEM parent = tree.InsertItem("parent");
    int data = 0;
    for (const char* text : {"b", "C", "a", "B", "c"})
        tree.SetItemData(tree.InsertItem(text, parent), ++data);
    HTREEITEM grand = tree.GetChildItem(parent);
    tree.InsertItem("z", grand);
    tree.InsertItem("y", grand);

    EXPECT_TRUE(tree.SortChildren(parent));
    // Text sorting ignores case and keeps equal texts in their old order, so b, C, a, B, c becomes
    // a, b, B, C, c, and the children of b stay z, y.
    EXPECT_THAT(ChildTexts(tree, parent), ElementsAre("a", "b", "B", "C", "c"));
    EXPECT_THAT(ChildTexts(tree, grand), ElementsAre("z", "y"));

    TVSORTCB sort;
    sort.hParent = parent;
    sort.lpfnCompare = CompareDescending;
    sort.lParam = -1;
    EXPECT_TRUE(tree.SortChildrenCB(&sort));
    // Data was given 1 to 5 in insertion order, so descending data gives c, B, a, C, b.
    EXPECT_THAT(ChildTexts(tree, parent), ElementsAre("c", "B", "a", "C", "b"));
    // Rows are renumbered after a sort.
    EXPECT_EQ(tree.GetItemRow(tree.GetChildAt(parent, 4)), 4u);

    // The top level sorts as a parent of its own.
    tree.InsertItem("A");
    tree.SortChildren(nullptr);
    EXPECT_THAT(ChildTexts(tree, nullptr), ElementsAre("A", "parent"));
}

TEST(CTreeCtrlTest, DeletingAnItemTakesItsSubtreeAndMovesTheCaretAside) {
    struct Case {
        const char* deleted;
        const char* selected;
        const char* caretAfter;
    };
    const Case cases[] = {
        {"b", "b", "c"},   // the next sibling
        {"c", "c1", "b"},  // the previous sibling, when the caret was inside
        {"c1", "c1", "c"}, // the parent of an only child
        {"a", "b", "b"},   // a caret elsewhere stays
    };
    // Each case starts from a fresh tree holding a (with a1), b and c (with c1) at the top level.
    for (const Case& c : cases) {
        CTreeCtrl tree;
        HTREEITEM a = tree.InsertItem("a");
        tree.InsertItem("a1", a);
        HTREEITEM b = tree.InsertItem("b");
        HTREEITEM cc = tree.InsertItem("c");
        HTREEITEM c1 = tree.InsertItem("c1", cc);
        const std::map<std::string, HTREEITEM> items = {{"a", a}, {"b", b}, {"c", cc}, {"c1", c1}};
        tree.SelectItem(items.at(c.selected));
        EXPECT_TRUE(tree.DeleteItem(items.at(c.deleted)));
        EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), c.caretAfter) << c.deleted;
    }

    CTreeCtrl tree;
    HTREEITEM a = tree.InsertItem("a");
    tree.InsertItem("a1", a);
    tree.InsertItem("a2", tree.InsertItem("a1b", a));
    tree.InsertItem("b");
    EXPECT_EQ(tree.GetCount(), 5u);
    tree.DeleteItem(a);
    EXPECT_EQ(tree.GetCount(), 1u);
    EXPECT_THAT(ChildTexts(tree, nullptr), ElementsAre("b"));
    // Deleting nullptr fails, and DeleteAllItems below also clears the caret.
    EXPECT_FALSE(tree.DeleteItem(nullptr));
    tree.SelectItem(tree.GetRootItem());
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_EQ(tree.GetRootItem(), nullptr);
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
}

TEST(CTreeCtrlTest, AVeryDeepChainIsDeletedWithoutExhaustingTheStack) {
    CTreeCtrl tree;
    HTREEITEM top = tree.InsertItem("0");
    HTREEITEM item = top;
    for (int depth = 1; depth < 200000; ++depth)
        item = tree.InsertItem("d", item);
    // The count includes the top item: 1 + 199999 = 200000.
    EXPECT_EQ(tree.GetCount(), 200000u);
    tree.DeleteItem(top);
    EXPECT_EQ(tree.GetCount(), 0u);
}

TEST(CTreeCtrlTest, TellsTheObserverBeforeAndAfterEachChange) {
    CTreeCtrl tree;
    RecordingTreeObserver observer(tree);
    tree.AddObserver(&observer);

    HTREEITEM b = tree.InsertItem("B");
    HTREEITEM a = tree.InsertItem("A", TVI_ROOT, TVI_SORT);
    HTREEITEM a1 = tree.InsertItem("a1", a);
    tree.SetItemState(a1, TVIS_CUT, TVIS_CUT);
    tree.SetItemState(a1, TVIS_CUT, TVIS_CUT);
    tree.SetItemText(b, "C");
    tree.EnsureVisible(a1);
    tree.SelectItem(a1);
    tree.Expand(a, TVE_COLLAPSE);
    tree.SortChildren(nullptr);
    tree.DeleteItem(a);
    tree.DeleteAllItems();
    // A second identical state change sends no event, and a rename is reported under the new text.
    // Caret moves come as their own events: collapsing A moves the caret from a1 to A, and
    // deleting A moves it to C before "deleting A".
    EXPECT_THAT(observer.Events(),
                ElementsAre("inserting root 0", "inserted B", "inserting root 0", "inserted A",
                            "inserting A 0", "inserted a1", "changed a1 8", "changed C 1",
                            "expanded A", "visible a1", "selection none -> a1", "collapsed A",
                            "selection a1 -> A", "reordering root", "reordered root",
                            "selection A -> C", "deleting A", "deleted root 0",
                            "selection C -> none", "deleting all", "deleted all"));

    tree.RemoveObserver(&observer);
    observer.Clear();
    tree.InsertItem("quiet");
    // Once removed, the observer hears nothing more.
    EXPECT_THAT(observer.Events(), IsEmpty());
}

TEST(CTreeCtrlTest, RowsAndOrderFollowARandomRunOfInsertionsAndDeletions) {
    // Against a plain vector of texts: every row, neighbour and sorted place must agree.
    CTreeCtrl tree;
    std::vector<std::string> expected;
    std::mt19937 random(20261212);
    const auto position = [&](std::size_t size) {
        return std::uniform_int_distribution<std::size_t>(0, size)(random);
    };
    // Grows to a few thousand children (blocks split), then shrinks to none (blocks go).
    for (int step = 0; step < 12000; ++step) {
        const std::string text(1, static_cast<char>('a' + random() % 26));
        // From step 6000 the action is always 0, so children are deleted until none remain; an
        // empty list then falls through to a positional insert.
        const unsigned action = step < 6000 ? random() % 10 : 0;
        if (action < 3 && !expected.empty()) {
            const std::size_t row = position(expected.size() - 1);
            tree.DeleteItem(tree.GetChildAt(nullptr, row));
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(row));
        } else if (action < 6) {
            const std::size_t row = position(expected.size());
            // Inserting after the child at row - 1, or with TVI_FIRST for row 0, puts the text at
            // that row.
            HTREEITEM after = row == 0 ? TVI_FIRST : tree.GetChildAt(nullptr, row - 1);
            tree.InsertItem(text, TVI_ROOT, after);
            expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(row), text);
        } else if (action < 9) {
            tree.InsertItem(text, TVI_ROOT, TVI_SORT);
            // The model puts a sorted insert before the first strictly greater text, as the
            // control does; texts are single lower-case letters, so ignoring case changes nothing
            // and std::stable_sort matches SortChildren.
            const auto at = std::find_if(expected.begin(), expected.end(),
                                         [&](const std::string& t) { return t > text; });
            expected.insert(at, text);
        } else {
            tree.SortChildren(nullptr);
            std::stable_sort(expected.begin(), expected.end());
        }
        // The probe may equal the size, and then no item is checked; otherwise its row and its
        // next sibling's row must be consecutive, the last child's missing sibling counting as row
        // size.
        const std::size_t probe = position(expected.size());
        if (probe < expected.size()) {
            HTREEITEM item = tree.GetChildAt(nullptr, probe);
            ASSERT_EQ(tree.GetItemRow(item), probe);
            HTREEITEM next = tree.GetNextSiblingItem(item);
            ASSERT_EQ(next ? tree.GetItemRow(next) : expected.size(), probe + 1);
        }
    }
    EXPECT_EQ(ChildTexts(tree, nullptr), expected);
    EXPECT_EQ(tree.GetCount(), expected.size());
}

// Answers every point with the same item, on its state icon left of x 16 and on its label
// otherwise.
class FixedHitTester final : public ITreeHitTester {
public:
    explicit FixedHitTester(HTREEITEM item) : m_item(item) {}
    HTREEITEM HitTest(TVHITTESTINFO& info) const override {
        info.flags = info.pt.x < 16 ? TVHT_ONITEMSTATEICON : TVHT_ONITEMLABEL;
        info.hItem = m_item;
        return m_item;
    }

private:
    HTREEITEM m_item;
};

TEST(CTreeCtrlTest, HitTestsAreAnsweredByTheDisplayElseNowhere) {
    CTreeCtrl tree;
    HTREEITEM item = tree.InsertItem("item");
    UINT flags = 0;
    // Without a hit tester no item is found, and the flags say TVHT_NOWHERE.
    EXPECT_EQ(tree.HitTest({5, 5}, &flags), nullptr);
    EXPECT_EQ(flags, TVHT_NOWHERE);

    const FixedHitTester tester(item);
    tree.SetHitTester(&tester);
    EXPECT_EQ(tree.HitTest({5, 5}, &flags), item);
    EXPECT_EQ(flags, TVHT_ONITEMSTATEICON);
    EXPECT_EQ(tree.HitTest({50, 5}, &flags), item);
    EXPECT_EQ(flags, TVHT_ONITEMLABEL);
}

} // namespace
