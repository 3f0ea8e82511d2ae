// The tree view's commands, update rules and mouse rules, on nodes placed by hand over the
// scripted engine, which records every call.

#include "InfoWindowRecorder.h"
#include "nodes/CCategoryNode.h"
#include "nodes/CLwbNode.h"
#include "nodes/CPluginGrpNode.h"
#include "support/NodeTreeFixture.h"
#include "views/CCatInfoView.h"
#include "views/CLeftView.h"
#include "views/CommandIds.h"
#include "views/ContextMenus.h"

#include <gmock/gmock.h>
#include <map>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// VersionAll.dll serves as the module for the fixture's plug-ins, and VersionNone.dll for the
// sorting test.
const std::string kFixtures = TOOLSHED_PE_FIXTURES_DIR;

// Answers hit tests from a table of points.
class ScriptedHitTester final : public ITreeHitTester {
public:
    void At(CPoint point, HTREEITEM item, UINT flags) {
        // A later call for the same point replaces the earlier answer, so a loop can reuse one
        // point with new flags.
        m_hits[{point.x, point.y}] = {item, flags};
    }
    HTREEITEM HitTest(TVHITTESTINFO& info) const override {
        const auto hit = m_hits.find({info.pt.x, info.pt.y});
        info.hItem = hit == m_hits.end() ? nullptr : hit->second.first;
        info.flags = hit == m_hits.end() ? TVHT_NOWHERE : hit->second.second;
        return info.hItem;
    }

private:
    std::map<std::pair<LONG, LONG>, std::pair<HTREEITEM, UINT>> m_hits;
};

// Workbench
//   Halcyon Devices
//     [ ] Unchecked, [x] Checked, [x] Suite (Member)
class LeftViewCommandsTest : public NodeTreeFixture {
protected:
    LeftViewCommandsTest() {
        CNodeTree& tree = m_view.GetTreeCtrl();
        tree.SetHitTester(&m_hits);
        m_view.SetInfoView(&m_info);
        m_info.SetTreeView(&m_view);
        m_info.SetWindow(&m_window);
        CCatalogRecord record;
        record.m_strDisplayName = "Workbench";
        record.m_strFile = "/opt/lwb/bin/lwb.exe";
        // Linking K_Checked and K_Member makes those two plug-ins checked while Unchecked stays
        // clear; Member's "Suite" group puts it under a group node.
        record.m_links = {"K_Checked", "K_Member"};
        m_install = static_cast<CLwbNode*>(
            tree.InsertRootNode(std::make_unique<CLwbNode>("Workbench", record, "LWB_KEY")));
        const std::string module = kFixtures + "/VersionAll.dll";
        m_install->AddPlugin(MakePlugin("Unchecked", module));
        m_install->AddPlugin(MakePlugin("Checked", module));
        m_install->AddPlugin(MakePlugin("Member", module, {"Suite"}));
        // AddPlugin files the plug-ins under a company category at index 0: Unchecked, then
        // Checked, then the Suite group holding Member.
        m_category = m_install->GetChildNodes().at(0);
        const std::vector<CTreeNode*> plugins = m_category->GetChildNodes();
        m_unchecked = plugins.at(0);
        m_checked = plugins.at(1);
        m_group = plugins.at(2);
        m_member = m_group->GetChildNodes().at(0);
        // Tests start with no selection and empty engine and window records, so setup calls never
        // count.
        tree.SelectItem(nullptr);
        m_engine.ClearCalls();
        m_window.Clear();
    }

    void Select(const CTreeNode* node) {
        m_view.GetTreeCtrl().SelectItem(node == nullptr ? nullptr : node->GetTreeItem());
    }
    UINT ViewState(const CTreeNode* node, UINT mask = 0xFFFF) const {
        // The default mask returns the whole state, from which STATEIMAGEINDEX reads the check
        // box: 1 for unchecked, 2 for checked.
        return m_view.GetTreeCtrl().GetItemState(node->GetTreeItem(), mask);
    }
    std::vector<std::string> Names(const CTreeNode* parent) const {
        std::vector<std::string> names;
        for (const CTreeNode* child : parent->GetChildNodes())
            names.push_back(child->GetName());
        return names;
    }

    ScriptedHitTester m_hits;
    InfoWindowRecorder m_window;
    CCatInfoView m_info;
    CLeftView m_view{m_doc, m_dialog, m_opener};
    CLwbNode* m_install = nullptr;
    CTreeNode* m_category = nullptr;
    CTreeNode* m_unchecked = nullptr;
    CTreeNode* m_checked = nullptr;
    CTreeNode* m_group = nullptr;
    CTreeNode* m_member = nullptr;
};

TEST_F(LeftViewCommandsTest, UpdateRulesFollowTheSelectedNodesKind) {
    const UINT commands[] = {ID_ENABLE,          ID_DISABLE,        ID_SORT_BY_ENABLED,
                             ID_HELP_PLUGIN,     ID_DATABASE_CHECK, ID_PREPARE_LWB,
                             ID_LOAD_PLUGINS,    ID_UPDATE_LWB,     ID_SORT_ASCENDING,
                             ID_SORT_DESCENDING, ID_WEB_UPDATE,     ID_UNREGISTER_ALL};
    struct Case {
        const char* name;
        CTreeNode* selected;
        // 1 for each enabled command, in the order of `commands`.
        const char* enabled;
    };
    const Case cases[] = {
        {"nothing", nullptr, "000000001111"},
        {"installation", m_install, "000011111111"},
        {"category", m_category, "000000001111"},
        {"unchecked plug-in", m_unchecked, "101100001111"},
        {"checked plug-in", m_checked, "011100001111"},
        {"checked group", m_group, "011100001111"},
        // A member of a group has no check box of its own.
        {"group member", m_member, "000100001111"},
    };
    for (const Case& c : cases) {
        Select(c.selected);
        std::string enabled;
        for (const UINT command : commands)
            enabled += m_view.IsCommandEnabled(command) ? '1' : '0';
        EXPECT_EQ(enabled, c.enabled) << c.name;
    }
    // Advanced view is never enabled by the tree view; it belongs to the information pane.
    EXPECT_FALSE(m_view.IsCommandEnabled(ID_VIEW_ADVANCED));
}

TEST_F(LeftViewCommandsTest, EnableAndDisableGoThroughTheNodeAndItsRefusal) {
    Select(m_unchecked);
    EXPECT_TRUE(m_view.OnCommand(ID_ENABLE));
    // Enabling succeeds without any answer set, which turns the box to 2 and marks the document
    // modified.
    EXPECT_EQ(STATEIMAGEINDEX(ViewState(m_unchecked)), 2u);
    EXPECT_TRUE(m_doc.IsModified());

    m_engine.SetAnswer("bLinkPlugIns", 0);
    Select(m_checked);
    m_view.OnCommand(ID_DISABLE);
    EXPECT_EQ(STATEIMAGEINDEX(ViewState(m_checked)), 2u);
    EXPECT_THAT(EngineCalls(), ElementsAre("bLinkPlugIns(LWB_KEY, K_Unchecked, 1)",
                                           "bLinkPlugIns(LWB_KEY, K_Checked, 0)"));
    // With the engine refusing, the checked plug-in keeps state 2 and the refusal is reported; the
    // first recorded call comes from the earlier enable.
    EXPECT_THAT(m_messages.Texts(), ElementsAre("Unable to remove plugin!"));
    // Nothing selected: nothing to switch.
    Select(nullptr);
    EXPECT_FALSE(m_view.EnableItem(nullptr, TRUE));
}

TEST_F(LeftViewCommandsTest, ACheckBoxClickTogglesOnlyWhenTheNodeAgrees) {
    struct Case {
        const char* name;
        UINT flags;
        long linkAnswer;
        UINT stateAfter;
        std::size_t engineCalls;
    };
    const Case cases[] = {
        {"state icon, engine agrees", TVHT_ONITEMSTATEICON, 1, 2, 1},
        {"state icon, engine refuses", TVHT_ONITEMSTATEICON, 0, 1, 1},
        {"label", TVHT_ONITEMLABEL, 1, 1, 0},
        {"icon", TVHT_ONITEMICON, 1, 1, 0},
    };
    for (const Case& c : cases) {
        // Every case starts from an unchecked, bold item; bold must go exactly when the item ends
        // up checked.
        m_view.GetTreeCtrl().SetItemState(m_unchecked->GetTreeItem(),
                                          INDEXTOSTATEIMAGEMASK(1) | TVIS_BOLD,
                                          TVIS_STATEIMAGEMASK | TVIS_BOLD);
        m_engine.ClearAnswers();
        m_engine.SetAnswer("bLinkPlugIns", c.linkAnswer);
        m_engine.ClearCalls();
        m_hits.At({5, 7}, m_unchecked->GetTreeItem(), c.flags);
        // Only a hit on the state icon reaches the engine; clicks on the label or the icon change
        // nothing.
        m_view.OnClick({5, 7});
        EXPECT_EQ(STATEIMAGEINDEX(ViewState(m_unchecked)), c.stateAfter) << c.name;
        EXPECT_EQ(ViewState(m_unchecked, TVIS_BOLD) == 0, c.stateAfter == 2) << c.name;
        EXPECT_EQ(EngineCalls().size(), c.engineCalls) << c.name;
    }
}

TEST_F(LeftViewCommandsTest, ARightClickSelectsTheItemUnderItOrClearsTheSelection) {
    m_hits.At({3, 40}, m_checked->GetTreeItem(), TVHT_ONITEMLABEL);
    EXPECT_EQ(m_view.OnRClick({3, 40}), IDR_TREE_CONTEXT);
    EXPECT_EQ(m_view.GetSelectedNode(), m_checked);
    // A point with no item gives no menu (0) and clears the selection.
    EXPECT_EQ(m_view.OnRClick({3, 400}), 0u);
    EXPECT_EQ(m_view.GetSelectedNode(), nullptr);
}

TEST_F(LeftViewCommandsTest, TheWebCommandsActOnTheSelectionsInstallation) {
    Select(m_member);
    // A group member maps to its installation, so every web call carries LWB_KEY.
    EXPECT_EQ(m_view.GetSelectedRootNode(), m_install);
    m_view.OnCommand(ID_WEB_UPDATE);
    m_view.OnCommand(ID_WEB_SUPPORT);
    m_window.Clear();
    m_dialog.Confirm({TRUE, 7, "https://example.org", "updates"});
    m_view.OnCommand(ID_WEB_SETTINGS);
    EXPECT_THAT(EngineCalls(),
                ElementsAre("bWebUpdate(LWB_KEY)", "bWebSupport(LWB_KEY)",
                            "bWebSetSetting(LWB_KEY, 1, 7, https://example.org, updates)"));
    // The confirmed dialog values go to the engine in order, and only the settings command asks
    // the pane to redraw.
    EXPECT_THAT(m_window.Calls(), ElementsAre("redraw"));

    Select(nullptr);
    m_engine.ClearCalls();
    m_view.OnCommand(ID_WEB_UPDATE);
    EXPECT_THAT(EngineCalls(), IsEmpty());
}

TEST_F(LeftViewCommandsTest, SortsOrderTheSelectionsSiblings) {
    auto* category = static_cast<CCategoryNode*>(
        m_install->AddChild(std::make_unique<CCategoryNode>("Sorting")));
    const std::string module = kFixtures + "/VersionNone.dll";
    for (const char* name : {"b", "A", "c"})
        category->AddPlugin(MakePlugin(name, module), std::string(name) == "A");
    category->AddChild(std::make_unique<CCategoryNode>("Plain"));
    // Selecting one child makes the sorts act on that child's siblings, the category's children.
    Select(category->GetChildNodes().front());

    m_view.OnCommand(ID_SORT_DESCENDING);
    EXPECT_THAT(Names(category), ElementsAre("Plain", "c <Not available>", "b <Not available>",
                                             "A <Not available>"));
    m_view.OnCommand(ID_SORT_ASCENDING);
    EXPECT_THAT(Names(category), ElementsAre("A <Not available>", "b <Not available>",
                                             "c <Not available>", "Plain"));
    // Checked items and items without a check box come before unchecked ones.
    m_view.OnCommand(ID_SORT_BY_ENABLED);
    const std::vector<std::string> byEnabled = Names(category);
    EXPECT_THAT(std::vector<std::string>(byEnabled.begin(), byEnabled.begin() + 2),
                ::testing::UnorderedElementsAre("A <Not available>", "Plain"));
    // Without a selection the installations are sorted; their children stay.
    const std::vector<std::string> categories = Names(m_install);
    Select(nullptr);
    m_view.OnCommand(ID_SORT_DESCENDING);
    // With no selection only the roots are sorted, so the installation's children keep their
    // order.
    EXPECT_EQ(Names(m_install), categories);
}

TEST_F(LeftViewCommandsTest, PrepareNeedsAnInstallationAndSaysHowItWent) {
    struct Case {
        CTreeNode* selected;
        long answer;
        const char* message;
        bool called;
    };
    const Case cases[] = {
        {nullptr, 1, "You must select a LWB Installation first", false},
        {m_category, 1, "You must select a LWB Installation first", false},
        {m_install, 1, "LWB Successfully Prepared.", true},
        {m_install, 0, "LWB Preparation failed!", true},
    };
    for (const Case& c : cases) {
        Select(c.selected);
        m_engine.ClearAnswers();
        m_engine.SetAnswer("bPrepareLWB", c.answer);
        m_engine.ClearCalls();
        m_doc.SetModifiedFlag(TRUE);
        const std::size_t shown = m_messages.Texts().size();
        // ID_LOAD_PLUGINS is the command that calls bPrepareLWB; each case must show exactly one
        // message.
        m_view.OnCommand(ID_LOAD_PLUGINS);
        EXPECT_EQ(m_messages.Texts().size(), shown + 1);
        EXPECT_EQ(m_messages.Texts().back(), c.message);
        EXPECT_EQ(EngineCalls().size(), c.called ? 1u : 0u) << c.message;
        // Only a successful preparation leaves nothing to save.
        EXPECT_EQ(m_doc.IsModified(), c.answer == 0 || !c.called) << c.message;
    }
    EXPECT_EQ(EngineCalls().front(), "bPrepareLWB(LWB_KEY)");
}

TEST_F(LeftViewCommandsTest, TheDatabaseCheckAsksFirstAndMarksTheDocumentOnSuccess) {
    struct Case {
        int answer;
        long setupAnswer;
        bool called;
        bool modified;
    };
    const Case cases[] = {
        {IDNO, 1, false, false},
        {IDCANCEL, 1, false, false},
        {IDYES, 0, true, false},
        {IDYES, 1, true, true},
    };
    Select(m_install);
    for (const Case& c : cases) {
        m_doc.SetModifiedFlag(FALSE);
        m_engine.ClearCalls();
        m_engine.ClearAnswers();
        m_engine.SetAnswer("bSetupLWB", c.setupAnswer);
        m_messages.Answer(c.answer);
        // Every run asks a yes/no/cancel question; only IDYES calls bSetupLWB, with the module
        // path and "1.00".
        m_view.OnCommand(ID_DATABASE_CHECK);
        EXPECT_EQ(m_messages.ShownMessages().back().type, MB_YESNOCANCEL);
        EXPECT_EQ(EngineCalls().size(), c.called ? 1u : 0u) << c.answer;
        EXPECT_EQ(m_doc.IsModified() != FALSE, c.modified) << c.answer;
    }
    EXPECT_EQ(EngineCalls().front(), "bSetupLWB(/opt/lwb/bin/lwb.exe, 1.00)");
    EXPECT_EQ(m_messages.Texts().back(),
              "This feature performs an internal\ndatabase check and should only be used if the "
              "registry\nhas been manually customized.\n\nAre you sure you want to continue?");
    // Four runs give four messages, so a failed setup adds no message of its own.
    EXPECT_EQ(m_messages.Texts().size(), 4u);
}

TEST_F(LeftViewCommandsTest, UnregisterAllAndUpdateAskTheEngineOrSayWhy) {
    Select(m_unchecked);
    m_view.OnCommand(ID_UNREGISTER_ALL);
    m_view.OnCommand(ID_UPDATE_LWB);
    m_view.OnCommand(ID_INSTALL_LWB);
    Select(m_install);
    m_view.OnCommand(ID_UPDATE_LWB);
    // Unregister-all needs no installation. Of the two updates and the install, together they make
    // no engine call and show a single message, and the document stays unmodified.
    EXPECT_THAT(EngineCalls(), ElementsAre("vUnRegAllPlgN()"));
    EXPECT_THAT(m_messages.Texts(), ElementsAre("Could not update Larkspur Workbench!"));
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(LeftViewCommandsTest, ExpandAndCollapseAllReachEveryItem) {
    const CNodeTree& tree = m_view.GetTreeCtrl();
    const std::vector<const CTreeNode*> parents = {m_install, m_category, m_group};
    for (const UINT command : {ID_COLLAPSE_ALL, ID_EXPAND_ALL}) {
        // Collapse runs first, so each level (installation, category, group) must change state
        // both ways.
        m_view.OnCommand(command);
        for (const CTreeNode* node : parents)
            EXPECT_EQ(tree.GetItemState(node->GetTreeItem(), TVIS_EXPANDED) != 0,
                      command == ID_EXPAND_ALL)
                << node->GetName();
    }
}

TEST_F(LeftViewCommandsTest, ASelectionChangeRepaintsTheInformationPane) {
    Select(m_checked);
    Select(m_checked);
    Select(nullptr);
    // Selecting the same node again adds nothing; only the two real changes each give a redraw and
    // an invalidate.
    EXPECT_THAT(m_window.Calls(), ElementsAre("redraw", "invalidate", "redraw", "invalidate"));
}

TEST_F(LeftViewCommandsTest, EveryContextMenuCommandIsATreeCommand) {
    std::vector<UINT> ids;
    for (const UINT menu : {IDR_TREE_CONTEXT, IDR_INFO_CONTEXT}) {
        for (const CMenuEntry& entry : ContextMenu(menu)) {
            // A top-level entry with id 0 only opens a popup, so only its items are collected.
            if (entry.nId != 0)
                ids.push_back(entry.nId);
            for (const CMenuEntry& item : entry.popup)
                ids.push_back(item.nId);
        }
    }
    // Both menus together carry 15 commands; each must be handled with nothing selected and must
    // not reach the engine.
    EXPECT_EQ(ids.size(), 15u);
    for (const UINT id : ids)
        EXPECT_TRUE(m_view.OnCommand(id)) << id;
    EXPECT_THAT(ContextMenu(IDR_MAINFRAME), IsEmpty());
    EXPECT_THAT(EngineCalls(), IsEmpty());
}

} // namespace
