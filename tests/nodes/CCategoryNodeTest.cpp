/*
 * Tests CCategoryNode, the tree node for one company, covering its item appearance and how
 * AddPlugin files plug-ins either directly or under CPluginGrpNode groups. It also checks the
 * "Available Plugins:" property built from the children. The fixture inserts one category root
 * named "Halcyon Devices", and ChildNames reads the labels the tree shows.
 */
#include "nodes/CCategoryNode.h"

#include "nodes/CPluginGrpNode.h"
#include "support/NodeTreeFixture.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

const std::string kModule = std::string(TOOLSHED_PE_FIXTURES_DIR) + "/VersionAll.dll";

class CCategoryNodeTest : public NodeTreeFixture {
protected:
    CCategoryNode* m_category = InsertRoot(std::make_unique<CCategoryNode>("Halcyon Devices"));

    std::vector<std::string> ChildNames(const CTreeNode* node) const {
        std::vector<std::string> names;
        for (const CTreeNode* child : node->GetChildNodes())
            names.push_back(m_tree.GetItemText(child->GetTreeItem()));
        return names;
    }
    // This asserts that the first property is the name, then returns the value of the second one.
    std::string AvailablePlugins() const {
        PropertyList list;
        m_category->GetProperties(list);
        EXPECT_EQ(list.at(0), (std::pair<std::string, std::string>("Name:", "Halcyon Devices")));
        return list.at(1).second;
    }
};

// A category has image 1, claims children, sets no state mask, is not checkable, and refuses
// Enable. With no children, its plug-in list is empty.
TEST_F(CCategoryNodeTest, TheItemIsACompanyWithoutCheckBox) {
    const TVITEM& item = m_category->GetItemDescription();
    EXPECT_EQ(item.iImage, 1);
    EXPECT_EQ(item.cChildren, 1);
    EXPECT_EQ(item.stateMask, 0u);
    EXPECT_FALSE(m_category->IsCheckable());
    EXPECT_EQ(m_category->GetIconId(), 142u);
    EXPECT_EQ(m_category->GetTypeName(), "Category");
    EXPECT_FALSE(m_category->Enable(TRUE));
    EXPECT_EQ(AvailablePlugins(), "");
}

// An ungrouped plug-in keeps its own checked box (state image 2). A grouped member loses its box
// (state image 0), and the group carries the check instead. Labels append the module's version in
// angle brackets.
TEST_F(CCategoryNodeTest, UngroupedPluginsKeepTheirCheckBoxesGroupedOnesLeaveItToTheGroup) {
    m_category->AddPlugin(MakePlugin("Solo", kModule), TRUE);
    m_category->AddPlugin(MakePlugin("Member", kModule, {"Probes"}), TRUE);
    EXPECT_THAT(ChildNames(m_category), ElementsAre("Solo <1.2.3.4>", "Probes"));

    const std::vector<CTreeNode*> children = m_category->GetChildNodes();
    EXPECT_EQ(StateImage(children[0]), 2u);
    auto* group = dynamic_cast<CPluginGrpNode*>(children[1]);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(StateImage(group), 2u);
    EXPECT_TRUE(group->IsEnabled());
    CTreeNode* member = group->GetChildNodes().at(0);
    EXPECT_FALSE(member->IsCheckable());
    EXPECT_EQ(StateImage(member), 0u);
    EXPECT_EQ(AvailablePlugins(), "Solo <1.2.3.4>\nProbes");
}

// B names "Probes" first, so it joins that group, and "Other" is ignored. "probes" differs only in
// case, yet it forms a separate group.
TEST_F(CCategoryNodeTest, GroupsAreFoundByTheirExactNameAndOnlyTheFirstCounts) {
    m_category->AddPlugin(MakePlugin("A", kModule, {"Probes"}), TRUE);
    m_category->AddPlugin(MakePlugin("B", kModule, {"Probes", "Other"}), TRUE);
    m_category->AddPlugin(MakePlugin("C", kModule, {"probes"}), TRUE);
    EXPECT_THAT(ChildNames(m_category), ElementsAre("Probes", "probes"));
    EXPECT_THAT(ChildNames(m_category->GetChildNodes()[0]),
                ElementsAre("A <1.2.3.4>", "B <1.2.3.4>"));
    EXPECT_EQ(AvailablePlugins(), "Probes\nprobes");
}

// B, added unchecked and last, sets the group's state: unchecked (image 1) and ghosted. Each
// member is ghosted according to its own state.
TEST_F(CCategoryNodeTest, AGroupShowsTheStateOfTheMemberPlacedLast) {
    m_category->AddPlugin(MakePlugin("A", kModule, {"Probes"}), TRUE);
    m_category->AddPlugin(MakePlugin("B", kModule, {"Probes"}), FALSE);
    auto* group = static_cast<CPluginGrpNode*>(m_category->GetChildNodes()[0]);
    EXPECT_FALSE(group->IsEnabled());
    EXPECT_EQ(StateImage(group), 1u);
    EXPECT_TRUE(Ghosted(group));
    const std::vector<CTreeNode*> members = group->GetChildNodes();
    EXPECT_FALSE(Ghosted(members[0]));
    EXPECT_TRUE(Ghosted(members[1]));
}

} // namespace
