/*
 * Tests CPluginGrpNode, the group node under a category, covering several behaviours. Enabling
 * sends one engine link call for the first member, and a refusal changes nothing. Members flagged
 * as new add an overlay. The property page and help come from the first member. GroupOf inserts a
 * new category root on each call, fills group "G" with unlinked members and clears the recorded
 * engine calls.
 */
#include "nodes/CPluginGrpNode.h"

#include "nodes/CCategoryNode.h"
#include "support/NodeTreeFixture.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kFixtures = TOOLSHED_PE_FIXTURES_DIR;
const std::string kCompanies = TOOLSHED_COMPANY_FIXTURES_DIR;
const std::string kModule = kFixtures + "/VersionAll.dll";

class CPluginGrpNodeTest : public NodeTreeFixture {
protected:
    // A category holding group "G" with the named members, all placed unlinked.
    CPluginGrpNode* GroupOf(const std::vector<std::string>& members, DWORD flags = 0,
                            const std::string& file = kModule) {
        // Every member names only "G", so the group is the category's first child. Each call adds
        // another root, so one test can build several groups.
        auto* category = InsertRoot(std::make_unique<CCategoryNode>("Company"));
        for (const std::string& name : members)
            category->AddPlugin(MakePlugin(name, file, {"G"}, flags), FALSE);
        auto* group = static_cast<CPluginGrpNode*>(category->GetChildNodes().at(0));
        m_engine.ClearCalls();
        return group;
    }
    PropertyList Page(const CTreeNode* node) const {
        PropertyList list;
        node->GetProperties(list);
        return list;
    }
};

// 0x1000 is state image 1 (unchecked) in the 0xF000 state-image bits. The mask also covers 0x0010,
// TVIS_BOLD, which is clear, so the item is not bold.
TEST_F(CPluginGrpNodeTest, TheItemIsAnUncheckedBoxThatIsNotBold) {
    CPluginGrpNode group("Probes");
    const TVITEM& item = group.GetItemDescription();
    EXPECT_EQ(item.state, 0x1000u);
    EXPECT_EQ(item.stateMask, 0xF010u);
    EXPECT_EQ(item.iImage, 2);
    EXPECT_EQ(item.cChildren, 1);
    EXPECT_TRUE(group.IsCheckable());
    EXPECT_EQ(group.GetIconId(), 143u);
    EXPECT_EQ(group.GetTypeName(), "Plugin Group");
}

// One call is made, with the first member's key K_A. All three members become enabled, lose their
// own box (image 0) and lose ghosting. The group shows checked (image 2) and the document is
// marked modified.
TEST_F(CPluginGrpNodeTest, EnablingAGroupOfThreeAsksTheEngineOnceForTheFirst) {
    CPluginGrpNode* group = GroupOf({"A", "B", "C"});
    // The link call needs each member's installation key, so one shared key "INST" is given to all
    // members.
    for (CTreeNode* member : group->GetChildNodes())
        static_cast<CPluginNode*>(member)->SetInstallationKey(
            std::make_shared<const std::string>("INST"));

    EXPECT_TRUE(group->Enable(TRUE));
    EXPECT_THAT(EngineCalls(), ElementsAre("bLinkPlugIns(INST, K_A, 1)"));
    EXPECT_EQ(StateImage(group), 2u);
    EXPECT_FALSE(Ghosted(group));
    for (CTreeNode* member : group->GetChildNodes()) {
        EXPECT_TRUE(static_cast<CPluginNode*>(member)->IsEnabled());
        EXPECT_FALSE(Ghosted(member));
        EXPECT_EQ(StateImage(member), 0u);
    }
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_THAT(m_messages.Texts(), IsEmpty());
}

// A refused link shows one message after a single call. The group state, the members' disabled and
// ghosted state, and the document's unmodified flag all stay as they were.
TEST_F(CPluginGrpNodeTest, ARefusedFirstMemberChangesNoMember) {
    CPluginGrpNode* group = GroupOf({"A", "B", "C"});
    m_engine.SetAnswer("bLinkPlugIns", 0);
    const UINT before = State(group);

    EXPECT_FALSE(group->Enable(TRUE));
    EXPECT_THAT(m_messages.Texts(), ElementsAre("Unable to add plugin!"));
    EXPECT_EQ(EngineCalls().size(), 1u);
    EXPECT_EQ(State(group), before);
    for (CTreeNode* member : group->GetChildNodes()) {
        EXPECT_FALSE(static_cast<CPluginNode*>(member)->IsEnabled());
        EXPECT_TRUE(Ghosted(member));
    }
    EXPECT_FALSE(m_doc.IsModified());
}

// With no members, Enable fails, help opens no URL, and the page shows empty company, description
// and plug-in list.
TEST_F(CPluginGrpNodeTest, AGroupWithoutMembersHasNothingToDo) {
    auto* group = InsertRoot(std::make_unique<CPluginGrpNode>("Empty"));
    EXPECT_FALSE(group->Enable(TRUE));
    group->ShowHelp();
    EXPECT_EQ(Page(group), (PropertyList{{"Name:", "Empty"},
                                         {"Company:", ""},
                                         {"Description:", ""},
                                         {"Available Plugins:", ""}}));
    EXPECT_THAT(EngineCalls(), IsEmpty());
    EXPECT_THAT(m_messages.Texts(), IsEmpty());
    EXPECT_THAT(m_opener.Urls(), IsEmpty());
}

// Members flagged as new give the group overlay 2 and themselves overlay 1. Without the flag, the
// group has overlay 0.
TEST_F(CPluginGrpNodeTest, ANewMemberMarksTheGroupWithTheSecondOverlay) {
    CPluginGrpNode* fresh = GroupOf({"A", "B"}, kRecordFlagNewPlugin);
    EXPECT_EQ(OVERLAYINDEX(State(fresh)), 2u);
    EXPECT_TRUE(fresh->IsNew());
    EXPECT_EQ(OVERLAYINDEX(State(fresh->GetChildNodes()[0])), 1u);

    CPluginGrpNode* old = GroupOf({"C", "D"});
    EXPECT_EQ(OVERLAYINDEX(State(old)), 0u);
    EXPECT_FALSE(old->IsNew());
}

// Company text comes from the first member's module. A module without company information and a
// missing file each give their own fallback text.
TEST_F(CPluginGrpNodeTest, ThePageDescribesTheFirstMember) {
    struct Case {
        std::string file;
        std::string company;
    };
    const Case cases[] = {
        {kModule, "Halcyon Devices"},
        {kCompanies + "/CompanyEmpty.dll", "No company information available."},
        {kFixtures + "/missing.dll", "Not available"},
    };
    for (const Case& c : cases) {
        CPluginGrpNode* group = GroupOf({"A", "B"}, 0, c.file);
        EXPECT_EQ(Page(group), (PropertyList{{"Name:", "G"},
                                             {"Company:", c.company},
                                             {"Description:", ""},
                                             {"Available Plugins:", "A{1}\nB{1}"}}))
            << c.file;
    }
}

TEST_F(CPluginGrpNodeTest, HelpAndDescriptionAreTheFirstMembers) {
    auto* category = InsertRoot(std::make_unique<CCategoryNode>("Company"));
    CCatalogRecord first = PluginRecord("A", "/tools/a/a.dll", {"G"});
    first.m_strHelpFile = "a.html";
    first.m_strDescription = "Probes of A";
    category->AddPlugin(MakePlugin(first, "A"), TRUE);
    category->AddPlugin(MakePlugin("B", "/tools/b/b.dll", {"G"}), TRUE);
    CTreeNode* group = category->GetChildNodes()[0];
    group->ShowHelp();
    EXPECT_THAT(m_opener.Urls(), ElementsAre("file:///tools/a/a.html"));
    EXPECT_EQ(Page(group)[2], (std::pair<std::string, std::string>("Description:", "Probes of A")));
}

} // namespace
