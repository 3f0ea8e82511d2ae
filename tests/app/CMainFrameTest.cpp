// The main window on the offscreen platform, over nodes placed by hand on the scripted engine.

#include "app/CMainFrame.h"

#include "GuiTestApp.h"
#include "app/CCaptionPanel.h"
#include "app/CInfoPane.h"
#include "app/CTreeModel.h"
#include "app/CTreePane.h"
#include "nodes/CLwbNode.h"
#include "platform/NamedMutex.h"
#include "support/NodeTreeFixture.h"
#include "views/CommandIds.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// Both plug-ins below are made from VersionAll.dll in this directory, which the build supplies.
const std::string kFixtures = TOOLSHED_PE_FIXTURES_DIR;

// Workbench
//   Halcyon Devices
//     [ ] Unchecked, [x] Checked
class CMainFrameTest : public NodeTreeFixture {
protected:
    // Places the tree by hand instead of calling OnInitialUpdate, which would rebuild it from the
    // engine's catalog; so the image lists must be created here too.
    CMainFrameTest() {
        CCatalogRecord record;
        record.m_strDisplayName = "Workbench";
        record.m_strFile = "/opt/lwb/bin/lwb.exe";
        // The installation links only K_Checked; the tree sketch above shows Checked starting
        // ticked and Unchecked not.
        record.m_links = {"K_Checked"};
        CNodeTree& tree = m_frame.LeftView().GetTreeCtrl();
        m_frame.LeftView().CreateImageLists();
        m_install = static_cast<CLwbNode*>(
            tree.InsertRootNode(std::make_unique<CLwbNode>("Workbench", record, "LWB_KEY")));
        const std::string module = kFixtures + "/VersionAll.dll";
        m_install->AddPlugin(MakePlugin("Unchecked", module));
        m_install->AddPlugin(MakePlugin("Checked", module));
        // The plug-ins land under the installation's first child, not under the installation
        // itself; at() throws if that layout changes, failing the fixture instead of reading a bad
        // pointer.
        const std::vector<CTreeNode*> plugins = m_install->GetChildNodes().at(0)->GetChildNodes();
        m_unchecked = plugins.at(0);
        m_checked = plugins.at(1);
        // Expanded so every row has a rectangle for the hit tests, and no selection so each test
        // starts from the "nothing" rules.
        m_frame.LeftView().ExpandAllRoots(TRUE);
        tree.SelectItem(nullptr);
        m_frame.resize(1000, 600);
        m_frame.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_frame));
        // Drops the engine calls made during set-up, so tests see only their own.
        m_engine.ClearCalls();
    }

    // Column 0 holds the tree and its caption, column 1 the information pane.
    QWidget* Column(int index) const {
        return m_frame.findChild<QSplitter*>("columnSplitter")->widget(index);
    }
    // A press or move carries the left button as held; the release carries none held, as a real
    // mouse reports it.
    static void SendMouse(QWidget* widget, QEvent::Type type, QPoint at) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    // One press, one move and one release, with no delay between them.
    static void Drag(QWidget* widget, QPoint from, QPoint to) {
        SendMouse(widget, QEvent::MouseButtonPress, from);
        SendMouse(widget, QEvent::MouseMove, to);
        SendMouse(widget, QEvent::MouseButtonRelease, to);
    }
    HTREEITEM Selected() { return m_frame.LeftView().GetTreeCtrl().GetSelectedItem(); }

    // Members initialise in declaration order: the application exists, and XDG_RUNTIME_DIR points
    // at a fresh temporary directory, before the frame is built.
    QApplication& m_app = GuiTestApp();
    ScopedTempDir m_runtime;
    ScopedEnv m_runtimeEnv{"XDG_RUNTIME_DIR", m_runtime.Path().c_str()};
    CMainFrame m_frame{m_doc, m_dialog, m_opener};
    CLwbNode* m_install = nullptr;
    CTreeNode* m_unchecked = nullptr;
    CTreeNode* m_checked = nullptr;
};

// Neither a direct title change, the modified flag nor a fresh initial update alters the title.
TEST_F(CMainFrameTest, TitleNeverChanges) {
    EXPECT_EQ(m_frame.windowTitle(), kMainFrameTitle);
    m_frame.setWindowTitle("Toolshed - Untitled");
    EXPECT_EQ(m_frame.windowTitle(), kMainFrameTitle);
    m_doc.SetModifiedFlag();
    m_frame.OnInitialUpdate();
    EXPECT_EQ(m_frame.windowTitle(), kMainFrameTitle);
}

TEST_F(CMainFrameTest, CaptionRowCannotBeDraggedAndColumnBarStopsAtTheMinimums) {
    auto* caption = m_frame.findChild<CCaptionPanel*>("treeCaption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Caption(), "Larkspur Workbench Installations");
    EXPECT_EQ(m_frame.findChild<CCaptionPanel*>("infoCaption")->Caption(), "Properties");
    EXPECT_EQ(caption->height(), CCaptionPanel::kHeight);
    // Between the caption and the pane below it.
    QWidget* column = Column(0);
    // Presses exactly on the border between caption and pane, then just inside the caption;
    // neither drag resizes it.
    Drag(column, {20, CCaptionPanel::kHeight}, {20, CCaptionPanel::kHeight + 80});
    Drag(caption, {20, CCaptionPanel::kHeight - 1}, {20, CCaptionPanel::kHeight + 80});
    EXPECT_EQ(caption->height(), CCaptionPanel::kHeight);

    auto* splitter = m_frame.findChild<QSplitter*>("columnSplitter");
    QSplitterHandle* bar = splitter->handle(1);
    // Dragging the bar far past either edge stops at the column's minimum width.
    Drag(bar, {1, 100}, {-2000, 100});
    EXPECT_EQ(Column(0)->width(), kTreeColumnMinimum);
    Drag(bar, {1, 100}, {3000, 100});
    EXPECT_EQ(Column(1)->width(), kInfoColumnMinimum);
}

TEST_F(CMainFrameTest, ColumnsStartAtTheirWidthsForA1000PixelFrame) {
    // The initial tree width comes from the frame's outer width, border included.
    EXPECT_EQ(CMainFrame::InitialTreeColumnWidth(1000), 454);
    // The frame's window rectangle, its border included, is 1000 pixels wide.
    const int border = m_frame.frameGeometry().width() - m_frame.width();
    CMainFrame frame(m_doc, m_dialog, m_opener);
    frame.resize(1000 - border, 600);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    ASSERT_EQ(frame.frameGeometry().width(), 1000);
    auto* splitter = frame.findChild<QSplitter*>("columnSplitter");
    EXPECT_EQ(splitter->widget(0)->width(), 454);
    // The information column takes what is left after the tree column and the splitter handle.
    EXPECT_EQ(splitter->widget(1)->width(), splitter->width() - 454 - splitter->handleWidth());
}

TEST_F(CMainFrameTest, CommandsAreGreyedByTheUpdateRules) {
    struct Case {
        const char* name;
        CTreeNode* selected;
        // Enable, Disable, Help for Plug-in, By Enabled Plugins, Database Check.
        const char* enabled;
    };
    // Each character follows the order of greyable: for an unchecked plug-in, "10110" means
    // Enable, Help File and By Enabled Plugins are on while Disable and Database Check are greyed.
    const Case cases[] = {{"nothing", nullptr, "00000"},
                          {"installation", m_install, "00001"},
                          {"unchecked plug-in", m_unchecked, "10110"},
                          {"checked plug-in", m_checked, "01110"}};
    const UINT greyable[] = {ID_ENABLE, ID_DISABLE, ID_HELP_PLUGIN, ID_SORT_BY_ENABLED,
                             ID_DATABASE_CHECK};
    for (const Case& c : cases) {
        m_frame.LeftView().GetTreeCtrl().SelectItem(c.selected ? c.selected->GetTreeItem()
                                                               : nullptr);
        std::string enabled;
        for (const UINT id : greyable)
            enabled += m_frame.Action(id)->isEnabled() ? '1' : '0';
        EXPECT_EQ(enabled, c.enabled) << c.name;
        // These stay enabled whatever is selected, with no selection included.
        for (const UINT id :
             {ID_SORT_ASCENDING, ID_SORT_DESCENDING, ID_EXPAND_ALL, ID_COLLAPSE_ALL, ID_WEB_UPDATE,
              ID_WEB_SETTINGS, ID_WEB_SUPPORT, ID_FILE_NEW, ID_FILE_SAVE, ID_VIEW_ADVANCED})
            EXPECT_TRUE(m_frame.Action(id)->isEnabled()) << c.name << " " << id;
    }
    // A greyed command's accelerator does nothing either.
    m_frame.LeftView().GetTreeCtrl().SelectItem(nullptr);
    // With nothing selected Enable is greyed, so OnCommand refuses it and returns FALSE.
    EXPECT_FALSE(m_frame.OnCommand(ID_ENABLE));
}

TEST_F(CMainFrameTest, CheckBoxClickGoesThroughTheNodeAndARefusalLeavesTheBox) {
    struct Case {
        long linkResult;
        UINT stateAfter;
        // The messages shown so far.
        std::vector<std::string> messages;
    };
    // Messages accumulate across cases: engine answer 0 refuses the link, the box stays unchecked
    // (state 1) and the message appears. Answer 1 then ticks it (state 2) and adds no second
    // message.
    const Case cases[] = {{0, 1, {"Unable to add plugin!"}}, {1, 2, {"Unable to add plugin!"}}};
    CTreePane* pane = m_frame.TreePane();
    for (const Case& c : cases) {
        m_engine.SetAnswer("bLinkPlugIns", c.linkResult);
        // The click must hit the state image itself; a click elsewhere on the row does not toggle.
        const QRect box = pane->StateImageRect(m_unchecked->GetTreeItem());
        ASSERT_FALSE(box.isEmpty());
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, box.center());
        EXPECT_EQ(StateImage(m_unchecked), c.stateAfter) << c.linkResult;
        EXPECT_EQ(m_messages.Texts(), c.messages);
    }
    // A click on the label selects and switches nothing.
    m_engine.ClearCalls();
    // Row 0 is the installation; clicking its label makes no engine call at all.
    const QRect label = pane->visualRect(pane->model()->index(0, 0));
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, label.center());
    EXPECT_TRUE(EngineCalls().empty());
}

TEST_F(CMainFrameTest, RightClickSelectsAndShowsTheMenuOrClearsOnEmptySpace) {
    CTreePane* pane = m_frame.TreePane();
    const QRect box = pane->StateImageRect(m_checked->GetTreeItem());
    // Forty pixels right of the check box lands on the row's label, still within the row, so the
    // row is selected.
    QTest::mouseClick(pane->viewport(), Qt::RightButton, {}, box.center() + QPoint(40, 0));
    EXPECT_EQ(Selected(), m_checked->GetTreeItem());
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    // The popup's object name carries the menu resource id, 129 for the tree's menu.
    EXPECT_EQ(menu->objectName(), "contextMenu129");
    menu->close();

    // Five pixels above the viewport's bottom lies below every row, so nothing is hit.
    QTest::mouseClick(pane->viewport(), Qt::RightButton, {},
                      QPoint(20, pane->viewport()->height() - 5));
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // The information pane's menu leaves the selection as it is.
    m_frame.LeftView().GetTreeCtrl().SelectItem(m_install->GetTreeItem());
    // The pane's menu is 130 and opens without touching the tree's selection.
    QTest::mouseClick(m_frame.InfoPane()->viewport(), Qt::RightButton, {}, QPoint(30, 30));
    menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "contextMenu130");
    menu->close();
    EXPECT_EQ(Selected(), m_install->GetTreeItem());
}

TEST_F(CMainFrameTest, AContextMenuCommandRunsOnceTheMenuHasClosed) {
    // The menu deletes itself when hidden; a dialog that the command opens must not run while
    // the menu's own handler is still on the stack.
    CTreePane* pane = m_frame.TreePane();
    const auto* model = static_cast<const CTreeModel*>(pane->model());
    const QRect row = pane->visualRect(model->IndexOf(m_install->GetTreeItem()));
    QTest::mouseClick(pane->viewport(), Qt::RightButton, {}, row.center());
    ASSERT_EQ(Selected(), m_install->GetTreeItem());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* settings = nullptr;
    for (QAction* action : menu->findChildren<QAction*>())
        if (action->text().remove('&') == "Settings...")
            settings = action;
    ASSERT_NE(settings, nullptr);
    // Triggering while the menu is still open must not open the dialog yet; the command runs only
    // after the menu closes and pending events are processed, and then just once.
    settings->trigger();
    EXPECT_TRUE(m_dialog.OpenedWith().empty());
    menu->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_dialog.OpenedWith().size(), 1u);
}

TEST_F(CMainFrameTest, PageDownEndAndHomeScrollTheInformationPane) {
    // A small frame makes the installation's page larger than the pane, so both scroll bars get a
    // range, which the asserts check.
    m_frame.resize(300, 200);
    m_frame.LeftView().GetTreeCtrl().SelectItem(m_install->GetTreeItem());
    CInfoPane* pane = m_frame.InfoPane();
    pane->RedrawWindow();
    const QScrollBar* horizontal = pane->horizontalScrollBar();
    const QScrollBar* vertical = pane->verticalScrollBar();
    ASSERT_GT(vertical->maximum(), pane->PageStep().cy);
    ASSERT_GT(horizontal->maximum(), 0);

    QTest::keyClick(pane, Qt::Key_PageDown);
    // Page Down moves one vertical page step and leaves the horizontal position at 0.
    EXPECT_EQ(pane->ScrollPosition(), QPoint(0, pane->PageStep().cy));
    QTest::keyClick(pane, Qt::Key_End);
    // End goes to both maxima at once, and Home back to the origin.
    EXPECT_EQ(pane->ScrollPosition(), QPoint(horizontal->maximum(), vertical->maximum()));
    QTest::keyClick(pane, Qt::Key_Home);
    EXPECT_EQ(pane->ScrollPosition(), QPoint(0, 0));
}

TEST_F(CMainFrameTest, AdvancedToggledTwiceShowsTheSummaryAgain) {
    m_frame.LeftView().GetTreeCtrl().SelectItem(m_install->GetTreeItem());
    CInfoPane* pane = m_frame.InfoPane();
    pane->RedrawWindow();
    // The summary's page size is recorded so the second toggle can be checked against it.
    const CSize summary = m_frame.InfoView().GetTotalSize();
    QAction* advanced = m_frame.Action(ID_VIEW_ADVANCED);

    advanced->trigger();
    EXPECT_TRUE(advanced->isChecked());
    EXPECT_NE(m_frame.InfoView().GetTotalSize(), summary);
    advanced->trigger();
    EXPECT_FALSE(advanced->isChecked());
    EXPECT_EQ(m_frame.InfoView().GetTotalSize(), summary);
}

TEST_F(CMainFrameTest, ClosingWithTheIdeRunningSaysRestartThenAsksToSave) {
    // The named mutex stands in the place of a running IDE for as long as it lives.
    const NamedMutex ide = NamedMutex::Create(std::string(kIdeMutexPrefix) + kIdeClassId);
    m_doc.SetModifiedFlag();
    // Cancel on the save prompt refuses the close; the restart notice comes first and the document
    // stays modified.
    m_messages.Answer(IDCANCEL);
    EXPECT_FALSE(m_frame.close());
    EXPECT_TRUE(m_frame.isVisible());
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_THAT(m_messages.Texts(),
                ElementsAre("For changes to take effect, Larkspur Workbench must be restarted.",
                            "Do you want to save changes?"));

    // No saves nothing and lets the close go through.
    m_messages.Answer(IDNO);
    EXPECT_TRUE(m_frame.close());
    EXPECT_TRUE(m_frame.IsClosing());
}

} // namespace
