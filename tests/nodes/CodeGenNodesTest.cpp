/*
 * Checks the build-tool branch: a root of tool-set families, a family node, tool sets with a check
 * box that act as one choice per family, and their tools. The tools follow their tool set's
 * ghosting without a box of their own. The fixture builds Build Tools > ARM > GCC, Clang and
 * Vendor, each holding cc and ld, and shows Clang selected through SetEnabledState. Choosing a
 * tool set records its name under the family key in the document's pending registry values and
 * makes no engine call.
 */
#include "nodes/CCGToolSetsNode.h"
#include "nodes/CCodeGenToolNode.h"
#include "nodes/CCodeGenToolsetNode.h"
#include "nodes/CISANode.h"
#include "nodes/CLwbNode.h"
#include "support/NodeTreeFixture.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every tool set registers under this one key with its own name as value, so a choice is a single
// key-to-name entry.
const std::string kFamilyKey = "Software\\Halcyon Devices\\LWB\\ARM";
const std::string kDeselectWarning = "This action may impact target support in Larkspur Workbench.";

// Build Tools > ARM > three tool sets of two tools each; the second is selected.
class CodeGenNodesTest : public NodeTreeFixture {
protected:
    CodeGenNodesTest() {
        auto* buildTools = InsertRoot(std::make_unique<CCGToolSetsNode>("Build Tools"));
        m_family = AddTo(buildTools, std::make_unique<CISANode>("ARM"));
        for (const char* name : {"GCC", "Clang", "Vendor"}) {
            auto* toolset = AddTo(m_family, std::make_unique<CCodeGenToolsetNode>(
                                                name, std::string("/opt/") + name + "/", "1.0"));
            toolset->SetRegistration(kFamilyKey, name);
            AddTo(toolset,
                  std::make_unique<CCodeGenToolNode>("cc", "{1}", std::vector<std::string>{}));
            AddTo(toolset,
                  std::make_unique<CCodeGenToolNode>("ld", "{2}", std::vector<std::string>{}));
            m_toolsets.push_back(toolset);
        }
        // SetEnabledState only sets the shown state, so each test starts with nothing pending and
        // the document unmodified.
        for (std::size_t i = 0; i < m_toolsets.size(); ++i)
            m_toolsets[i]->SetEnabledState(i == 1);
    }

    // Checked and not ghosted, with its tools not ghosted; or unchecked and all ghosted.
    void ExpectShown(const CCodeGenToolsetNode* toolset, bool selected) {
        // State image 2 is the checked box and 1 the unchecked one; tools never get a box, but are
        // ghosted along with an unchecked tool set.
        EXPECT_EQ(StateImage(toolset), selected ? 2u : 1u) << toolset->GetName();
        EXPECT_EQ(Ghosted(toolset), !selected) << toolset->GetName();
        EXPECT_EQ(toolset->IsEnabled(), selected);
        for (const CTreeNode* tool : toolset->GetChildNodes()) {
            EXPECT_EQ(Ghosted(tool), !selected) << toolset->GetName();
            EXPECT_EQ(StateImage(tool), 0u);
        }
    }

    CISANode* m_family = nullptr;
    std::vector<CCodeGenToolsetNode*> m_toolsets;
};

TEST_F(CodeGenNodesTest, SelectingAToolSetDeselectsItsSiblingsAndRecordsOneValue) {
    // Checking Vendor unchecks both siblings and records only Vendor's name, not one value for
    // each tool set changed.
    EXPECT_TRUE(m_toolsets[2]->Enable(TRUE));
    ExpectShown(m_toolsets[0], false);
    ExpectShown(m_toolsets[1], false);
    ExpectShown(m_toolsets[2], true);
    EXPECT_EQ(m_doc.PendingRegValues(),
              (std::map<std::string, std::string>{{kFamilyKey, "Vendor"}}));
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_THAT(m_messages.Texts(), IsEmpty());
    EXPECT_THAT(EngineCalls(), IsEmpty());
}

TEST_F(CodeGenNodesTest, EnablingToTheStateItHasDoesNothing) {
    // Asking for the state a tool set already has returns TRUE and leaves messages, pending values
    // and the modified flag untouched.
    EXPECT_TRUE(m_toolsets[1]->Enable(TRUE));
    EXPECT_TRUE(m_toolsets[0]->Enable(FALSE));
    EXPECT_THAT(m_messages.Texts(), IsEmpty());
    EXPECT_THAT(m_doc.PendingRegValues(), IsEmpty());
    EXPECT_FALSE(m_doc.IsModified());
    ExpectShown(m_toolsets[1], true);
}

TEST_F(CodeGenNodesTest, UncheckingTheSelectedToolSetWarnsAndRecordsNothing) {
    // Unchecking the only checked tool set leaves none selected and warns; it records no value yet
    // still marks the document modified.
    EXPECT_TRUE(m_toolsets[1]->Enable(FALSE));
    EXPECT_THAT(m_messages.Texts(), ElementsAre(kDeselectWarning));
    for (const CCodeGenToolsetNode* toolset : m_toolsets)
        ExpectShown(toolset, false);
    EXPECT_THAT(m_doc.PendingRegValues(), IsEmpty());
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(CodeGenNodesTest, ItemsAndPagesOfTheBranch) {
    struct Case {
        const CTreeNode* node;
        int image;
        UINT icon;
        std::string type;
        bool checkable;
    };
    CTreeNode* buildTools = m_tree.GetNode(m_tree.GetRootItem());
    // Image index, icon id, type name and checkability for each level; only the tool set is
    // checkable.
    const Case cases[] = {
        {buildTools, 5, 146, "Code Gen Toolsets", false},
        {m_family, 6, 148, "ISA", false},
        {m_toolsets[0], 7, 147, "Code Gen Toolset", true},
        {m_toolsets[0]->GetChildNodes()[0], 8, 149, "Code Gen Tool", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.node->GetItemDescription().iImage, c.image) << c.type;
        EXPECT_EQ(c.node->GetIconId(), c.icon);
        EXPECT_EQ(c.node->GetTypeName(), c.type);
        EXPECT_EQ(c.node->IsCheckable(), c.checkable);
    }
    // Enable on the root or on a tool refuses the change.
    EXPECT_FALSE(buildTools->Enable(TRUE));
    EXPECT_FALSE(m_toolsets[0]->GetChildNodes()[0]->Enable(TRUE));

    PropertyList page;
    m_family->GetDetailedProperties(page);
    EXPECT_EQ(page, (PropertyList{{"Name:", "ARM"}}));
    page.clear();
    buildTools->GetProperties(page);
    EXPECT_EQ(page, (PropertyList{{"Name:", "Build Tools"}}));
}

TEST_F(CodeGenNodesTest, AFamilyWithoutToolSetsStillOffersToExpand) {
    auto* empty = AddTo(m_tree.GetNode(m_tree.GetRootItem()), std::make_unique<CISANode>("MIPS"));
    // A family with no tool sets still reports children, so the tree offers to expand it.
    EXPECT_TRUE(m_tree.ItemHasChildren(empty->GetTreeItem()));
    EXPECT_THAT(empty->GetChildNodes(), IsEmpty());
}

TEST(CodeGenPagesTest, ToolSetAndToolPages) {
    CCodeGenToolsetNode unknown("Vendor C", "", "2.1");
    PropertyList page;
    unknown.GetProperties(page);
    // An empty directory is shown as "<Unknown>".
    EXPECT_EQ(page, (PropertyList{{"Name:", "Vendor C"},
                                  {"Installed Directory:", "<Unknown>"},
                                  {"Version:", "2.1"}}));
    const TVITEM& item = unknown.GetItemDescription();
    // Outside a tree a tool set shows the unchecked state image under the same mask as a plugin,
    // and cChildren 1.
    EXPECT_EQ(item.state, 0x1000u);
    EXPECT_EQ(item.stateMask, 0xF010u);
    EXPECT_EQ(item.cChildren, 1);

    CCodeGenToolNode tool("cc", "{CLSID}", {"/opt/inc", "/opt/lib"});
    page.clear();
    tool.GetProperties(page);
    EXPECT_EQ(page, (PropertyList{{"Tool Name:", "cc"},
                                  {"CLSID:", "{CLSID}"},
                                  {"Search Dirs:", "1\t/opt/inc\n2\t/opt/lib\n"}}));
    CCodeGenToolNode bare("ld", "", {});
    page.clear();
    bare.GetProperties(page);
    EXPECT_EQ(page.back().second, "");
}

} // namespace
