// The Qt model of the tree control under QAbstractItemModelTester, over a build and a rebuild of
// the sample machine on the reference engine, and the tree pane kept in step with the control.

#include "app/CTreeModel.h"

#include "GuiTestApp.h"
#include "app/CTreePane.h"
#include "engine/CToolshedDoc.h"
#include "nodes/CPluginNode.h"
#include "support/DemoMachine.h"
#include "support/NodeTreeFixture.h"
#include "views/CLeftView.h"
#include "views/CommandIds.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh document, left view and model over the view's tree control, with a
// QAbstractItemModelTester in fatal mode, so any inconsistent index or signal aborts the test at
// once.
class CTreeModelTest : public ::testing::Test {
protected:
    // GuiTestApp must run before any widget exists, and the machine is built once here for the
    // whole suite; the fixture's members read s_machine, so this has to run before any fixture is
    // constructed.
    static void SetUpTestSuite() {
        GuiTestApp();
        s_machine = new DemoMachine;
    }
    static void TearDownTestSuite() {
        delete s_machine;
        s_machine = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(s_machine->Built());
        ASSERT_TRUE(m_doc.OnNewDocument());
    }
    void TearDown() override { m_doc.bAbortDbUpdate(); }

    // Every item of the control in display order, with the model's index for it.
    void ExpectModelMatchesControl(HTREEITEM parent, const QModelIndex& parentIndex) {
        const CTreeCtrl& tree = m_view.GetTreeCtrl();
        // The walk starts from nullptr, which GetChildItem needs as TVI_ROOT while the model uses
        // the invalid index; ASSERT_* only leaves the current call, so a mismatch stops that
        // branch and the caller goes on with its next sibling.
        ASSERT_EQ(m_model.rowCount(parentIndex), static_cast<int>(tree.GetChildCount(parent)));
        int row = 0;
        for (HTREEITEM item = tree.GetChildItem(parent == nullptr ? TVI_ROOT : parent);
             item != nullptr; item = tree.GetNextSiblingItem(item), ++row) {
            const QModelIndex index = m_model.index(row, 0, parentIndex);
            // Each model row must map back to the same control handle and show the same text.
            ASSERT_EQ(CTreeModel::ItemOf(index), item);
            EXPECT_EQ(index.data().toString().toStdString(), tree.GetItemText(item));
            ExpectModelMatchesControl(item, index);
        }
    }

    static inline DemoMachine* s_machine = nullptr;
    // Declared before m_doc, so these variables are set before the document is constructed.
    ScopedEnv m_homeEnv{"TOOLSHED_HOME", s_machine->Home().c_str()};
    ScopedEnv m_registryEnv{"TOOLSHED_REGISTRY", s_machine->Registry().c_str()};
    ScopedEnv m_engineEnv{"TOOLSHED_ENGINE", TOOLSHED_ENGINE_FILE};
    ScriptedMessageService m_messages;
    CToolshedDoc m_doc{m_messages};
    ScriptedWebSettingsDialog m_dialog;
    RecordingUrlOpener m_opener;
    CLeftView m_view{m_doc, m_dialog, m_opener};
    // Declared after the view and before the tester, so the tester goes first and the model before
    // the control it reads.
    CTreeModel m_model{m_view.GetTreeCtrl(), m_view.GetImageLists()};
    QAbstractItemModelTester m_tester{&m_model,
                                      QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(CTreeModelTest, FollowsABuildSortsAndARebuild) {
    m_view.OnInitialUpdate();
    ExpectModelMatchesControl(nullptr, {});
    EXPECT_GT(m_model.rowCount(), 1);

    m_view.ExpandAllRoots(TRUE);
    m_view.GetTreeCtrl().SelectItem(m_view.GetTreeCtrl().GetRootItem());
    m_view.SortSelectedDescending();
    ExpectModelMatchesControl(nullptr, {});
    // The persistent index only keeps pointing at firstItem if the model updates its persistent
    // indexes when the control reorders.
    const QPersistentModelIndex first = m_model.index(0, 0);
    const HTREEITEM firstItem = CTreeModel::ItemOf(first);
    m_view.SortSelectedAscending();
    // A persistent index follows its item to its new row.
    EXPECT_EQ(CTreeModel::ItemOf(first), firstItem);
    EXPECT_EQ(first.row(), static_cast<int>(m_view.GetTreeCtrl().GetItemRow(firstItem)));

    // A second OnInitialUpdate rebuilds the tree under the model; then deleting the root item
    // straight on the control, outside any view command, must still reach the model.
    m_view.OnInitialUpdate();
    ExpectModelMatchesControl(nullptr, {});
    m_view.GetTreeCtrl().DeleteItem(m_view.GetTreeCtrl().GetRootItem());
    ExpectModelMatchesControl(nullptr, {});
}

TEST_F(CTreeModelTest, ShowsCheckBoxesIconsOverlaysGhostingAndBold) {
    m_view.OnInitialUpdate();
    CNodeTree& tree = m_view.GetTreeCtrl();
    const CTreeNode* plugin = nullptr;
    for (const auto& node : tree.GetNodes()) {
        if (dynamic_cast<const CPluginNode*>(node.get()) != nullptr && node->IsCheckable()) {
            plugin = node.get();
            break;
        }
    }
    ASSERT_NE(plugin, nullptr);
    const HTREEITEM item = plugin->GetTreeItem();
    const QModelIndex index = m_model.IndexOf(item);
    EXPECT_FALSE(index.data(Qt::DecorationRole).value<QPixmap>().isNull());

    // The mask covers the state image, bold and cut, so this call sets all three and the next one
    // clears bold and cut while it writes state image 1.
    tree.SetItemState(item, INDEXTOSTATEIMAGEMASK(2) | TVIS_BOLD | TVIS_CUT,
                      TVIS_STATEIMAGEMASK | TVIS_BOLD | TVIS_CUT);
    // State image 2 reads as Checked and StateImageRole gives the raw index 2; TVIS_CUT shows as
    // GhostedRole and TVIS_BOLD as a bold font, while without it no font is given at all.
    EXPECT_EQ(index.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_EQ(index.data(CTreeModel::StateImageRole).toUInt(), 2U);
    EXPECT_TRUE(index.data(CTreeModel::GhostedRole).toBool());
    EXPECT_TRUE(index.data(Qt::FontRole).value<QFont>().bold());

    tree.SetItemState(item, INDEXTOSTATEIMAGEMASK(1), TVIS_STATEIMAGEMASK | TVIS_BOLD | TVIS_CUT);
    EXPECT_EQ(index.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    EXPECT_FALSE(index.data(CTreeModel::GhostedRole).toBool());
    EXPECT_FALSE(index.data(Qt::FontRole).isValid());
    // The view never toggles a check box by itself.
    EXPECT_FALSE(m_model.flags(index).testFlag(Qt::ItemIsUserCheckable));
}

TEST_F(CTreeModelTest, PaneAndControlKeepExpansionAndSelectionInStep) {
    // The pane exists before the first build, so it must follow the rebuild too.
    CTreePane pane(m_view, m_model);
    pane.resize(400, 600);
    pane.show();
    m_view.OnInitialUpdate();
    CNodeTree& tree = m_view.GetTreeCtrl();
    const HTREEITEM root = tree.GetRootItem();
    const HTREEITEM child = tree.GetChildItem(root);
    ASSERT_NE(child, nullptr);

    // Control to view.
    tree.SelectItem(child);
    EXPECT_TRUE(pane.isExpanded(m_model.IndexOf(root)));
    EXPECT_EQ(CTreeModel::ItemOf(pane.currentIndex()), child);
    tree.Expand(root, TVE_COLLAPSE);
    EXPECT_FALSE(pane.isExpanded(m_model.IndexOf(root)));
    // Collapsing the caret's ancestor moved the caret to it.
    EXPECT_EQ(CTreeModel::ItemOf(pane.currentIndex()), root);
    tree.SelectItem(nullptr);
    EXPECT_FALSE(pane.selectionModel()->hasSelection());

    // View to control.
    pane.expand(m_model.IndexOf(root));
    // Expanding or collapsing in the pane sets or clears TVIS_EXPANDED on the control, and a new
    // current index becomes the control's selection.
    EXPECT_NE(tree.GetItemState(root, TVIS_EXPANDED), 0U);
    pane.setCurrentIndex(m_model.IndexOf(child));
    EXPECT_EQ(tree.GetSelectedItem(), child);
    pane.collapse(m_model.IndexOf(root));
    EXPECT_EQ(tree.GetItemState(root, TVIS_EXPANDED), 0U);

    // A rebuild starts from the control's state.
    m_view.OnInitialUpdate();
    EXPECT_EQ(CTreeModel::ItemOf(pane.currentIndex()), tree.GetSelectedItem());
}

} // namespace
