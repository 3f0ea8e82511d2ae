// The Build Tools branches of a tree build over a real registry file: which installation gets
// one, the families, tool sets and tools in it, the stored selections, and a selection that a
// Save writes and the next build finds.

#include "TableEngine.h"
#include "engine/CToolshedDoc.h"
#include "nodes/CCodeGenToolsetNode.h"
#include "platform/registry/Registry.h"
#include "support/FileText.h"
#include "support/MakerKeyText.h"
#include "support/NodeTreeFixture.h"
#include "support/ScopedEnv.h"
#include "support/ScopedTempDir.h"
#include "support/TreeOutline.h"
#include "views/CLeftView.h"
#include "views/CommandIds.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds an engine entry for one installation whose key is "K_" plus the name. The file path
// decides which registry key serves the installation, and the families go into the record's
// processor list, which the branch shows as family items.
CTableEngine::Entry Installation(const std::string& name, const std::string& file,
                                 std::list<std::string> families) {
    CTableEngine::Entry entry{"K_" + name, {}, false};
    entry.record.m_strDisplayName = name;
    entry.record.m_strFile = file;
    entry.record.m_processors = std::move(families);
    return entry;
}

// Registry text for one tool set: its key with ProductName and Version, then for each family and
// tool pair the family key, its Build Tools key, and a tool key whose CLSID is the tool name in
// braces. For example, {"ZPX1", "cc"} under CGT_|OPT|CGT|B| adds CGT_|OPT|CGT|B|\ZPX1\Build
// Tools\cc.
std::string Toolset(const std::string& key, const std::string& product,
                    std::initializer_list<std::pair<std::string, std::string>> familyTools) {
    std::string text = Key(key, "\"ProductName\"=\"" + product + "\"\n\"Version\"=\"1.0\"");
    for (const auto& [family, tool] : familyTools)
        text += Key(key + "\\" + family) + Key(key + "\\" + family + "\\Build Tools") +
                Key(key + "\\" + family + "\\Build Tools\\" + tool, "\"CLSID\"=\"{" + tool + "}\"");
    return text;
}

// The stored selection of one family of an installation: the default value of its Build Tools key
// names the chosen tool set's key, with or without the maker's path.
std::string Selection(const std::string& installKey, const std::string& family,
                      const std::string& value) {
    return Key(installKey + "\\" + family) +
           Key(installKey + "\\" + family + "\\Build Tools", "@=\"" + value + "\"");
}

// Installations:
//   Workbench A in /opt/lwb/ide/bin/ (key LWB_|OPT|LWB|IDE|, nearer than LWB_|OPT|LWB|), ZPX1-3
//   Workbench B in /opt/lwb2/bin/, ZPX1
//   No Families in /opt/lwb3/bin/, registered without families
//   Workbench C in /opt/lwb4/bin/, ZPX1, whose stored selection names no tool set
//   Unregistered in /opt/other/bin/, ZPX1
// Tool sets: Alpha (ZPX1 with three tools, zpx2), Beta (ZPX1), Gamma (ZPX1, ZPX2), Delta (ZPX9).
const std::string kMachine = RegistryText({
    Toolset("CGT_|OPT|CGT|A|", "Alpha",
            {{"ZPX1", "link"}, {"ZPX1", "Cc"}, {"ZPX1", "asm"}, {"zpx2", "cc"}}),
    Toolset("CGT_|OPT|CGT|B|", "Beta", {{"ZPX1", "cc"}}),
    Toolset("CGT_|OPT|CGT|C|", "Gamma", {{"ZPX1", "cc"}, {"ZPX2", "cc"}}),
    Toolset("CGT_|OPT|CGT|D|", "Delta", {{"ZPX9", "cc"}}),
    Key("LWB_|OPT|LWB|"),
    Key("LWB_|OPT|LWB|IDE|"),
    Selection("LWB_|OPT|LWB|IDE|", "ZPX1", "SOFTWARE\\\\Halcyon Devices\\\\CGT_|OPT|CGT|B|"),
    Selection("LWB_|OPT|LWB|IDE|", "ZPX2", "cgt_|opt|cgt|c|"),
    Key("LWB_|OPT|LWB2|"),
    Selection("LWB_|OPT|LWB2|", "ZPX1", "CGT_|OPT|CGT|A|"),
    Key("LWB_|OPT|LWB3|"),
    Selection("LWB_|OPT|LWB4|", "ZPX1", "SOFTWARE\\\\Halcyon Devices\\\\CGT_|OPT|GONE|"),
});

// The tools appear as asm, Cc, link, sorted without regard to case rather than in the order Alpha
// lists them. Every tool set of a family that is not the stored selection, and each of its tools,
// carries " ~".
const std::vector<std::string> kWorkbenchA = {
    "Workbench A",  "  Build Tools",  "    ZPX1",        "      [ ] Alpha ~", "        asm ~",
    "        Cc ~", "        link ~", "      [x] Beta",  "        cc",        "      [ ] Gamma ~",
    "        cc ~", "    ZPX2",       "      [x] Gamma", "        cc",        "    ZPX3"};

class BuildToolsBranchTest : public ::testing::Test {
protected:
    BuildToolsBranchTest() {
        // Reset here and in the destructor, so no test starts from or leaves behind another test's
        // machine registry.
        RegResetMachine();
        WriteFileText(m_path, kMachine);
        m_engine.installations = {
            Installation("Workbench A", "/opt/lwb/ide/bin/lwb.exe", {"ZPX1", "ZPX2", "ZPX3"}),
            Installation("Workbench B", "/opt/lwb2/bin/lwb.exe", {"ZPX1"}),
            Installation("No Families", "/opt/lwb3/bin/lwb.exe", {}),
            Installation("Workbench C", "/opt/lwb4/bin/lwb.exe", {"ZPX1"}),
            Installation("Unregistered", "/opt/other/bin/lwb.exe", {"ZPX1"})};
        // Probe names every family with "*"; its lines under the installations are the "    [ ]
        // Probe" ones that BranchOf skips.
        CCatalogRecord plugin;
        plugin.m_strDisplayName = "Probe";
        plugin.m_processors = {"*"};
        m_engine.plugins = {{"P_Probe", plugin, false}};
    }
    ~BuildToolsBranchTest() override { RegResetMachine(); }

    void Build() {
        // Called a second time, it builds the tree anew from what the registry file holds at that
        // point, which is how a saved selection is checked.
        ASSERT_TRUE(m_doc.OnNewDocument());
        m_view.OnInitialUpdate();
    }
    // The lines of the installation's subtree, without its plug-ins.
    std::vector<std::string> BranchOf(const std::string& installation) const {
        std::vector<std::string> lines;
        bool inside = false;
        for (const std::string& line : TreeOutline(m_view.GetTreeCtrl())) {
            // An unindented line is an installation and starts or ends the wanted subtree. The
            // rfind(..., 0) calls test prefixes, dropping the "Not available" and Probe lines
            // inside the subtree.
            if (line[0] != ' ')
                inside = line == installation;
            else if (line.rfind("  Not available", 0) == 0 || line.rfind("    [ ] Probe", 0) == 0)
                continue;
            if (inside)
                lines.push_back(line);
        }
        return lines;
    }
    // The item at the end of a path of texts from the top.
    CTreeNode* Find(std::initializer_list<std::string> path) const {
        const CNodeTree& tree = m_view.GetTreeCtrl();
        HTREEITEM item = TVI_ROOT;
        for (const std::string& text : path) {
            // Each text steps one level down to the first child whose text matches, so duplicate
            // names resolve to the earliest sibling.
            item = tree.GetChildItem(item);
            while (item != nullptr && tree.GetItemText(item) != text)
                item = tree.GetNextSiblingItem(item);
            // Any step that finds no match makes the whole path unknown.
            if (item == nullptr)
                return nullptr;
        }
        return tree.GetNode(item);
    }
    CCodeGenToolsetNode* FindToolset(std::initializer_list<std::string> path) const {
        // Null both when the path is not found and when its item is not a tool set.
        return dynamic_cast<CCodeGenToolsetNode*>(Find(path));
    }

    ScopedTempDir m_dir;
    // Members are built in declaration order, so m_dir must precede m_path, and m_path must
    // precede m_registry, which points TOOLSHED_REGISTRY at the file for the fixture's life.
    std::string m_path = m_dir.File("system.reg");
    ScopedEnv m_registry{"TOOLSHED_REGISTRY", m_path.c_str()};
    ScopedTempDir m_runtime;
    // Gives each test a runtime folder of its own.
    ScopedEnv m_runtimeEnv{"XDG_RUNTIME_DIR", m_runtime.Path().c_str()};
    CTableEngine m_engine;
    ScriptedMessageService m_messages;
    // The document and the view take references to members declared above them, which therefore
    // exist before they do.
    CToolshedDoc m_doc{m_messages, m_engine};
    ScriptedWebSettingsDialog m_dialog;
    RecordingUrlOpener m_opener;
    CLeftView m_view{m_doc, m_dialog, m_opener};
};

TEST_F(BuildToolsBranchTest, EachRegisteredInstallationShowsItsFamiliesToolSetsAndSelections) {
    Build();
    // A stored selection with the maker's path, one without it in other letter case; ZPX3 has
    // none and no tool set, zpx2 is not ZPX2, and ZPX9 is no family of the installation.
    EXPECT_EQ(BranchOf("Workbench A"), kWorkbenchA);
    EXPECT_THAT(BranchOf("Workbench B"),
                ElementsAre("Workbench B", "  Build Tools", "    ZPX1", "      [x] Alpha",
                            "        asm", "        Cc", "        link", "      [ ] Beta ~",
                            "        cc ~", "      [ ] Gamma ~", "        cc ~"));
    EXPECT_THAT(BranchOf("No Families"), ElementsAre("No Families", "  Build Tools"));
    EXPECT_THAT(BranchOf("Workbench C"),
                ElementsAre("Workbench C", "  Build Tools", "    ZPX1", "      [ ] Alpha ~",
                            "        asm ~", "        Cc ~", "        link ~", "      [ ] Beta ~",
                            "        cc ~", "      [ ] Gamma ~", "        cc ~"));
    EXPECT_THAT(BranchOf("Unregistered"), ElementsAre("Unregistered"));
    // The branch comes before the plug-ins.
    EXPECT_EQ(Find({"Workbench A"})->GetChildNodes().front()->GetName(), "Build Tools");
    EXPECT_EQ(Find({"Workbench A"})->GetChildNodes().size(), 2u);
    EXPECT_THAT(m_messages.Texts(), IsEmpty());
}

TEST_F(BuildToolsBranchTest, AToolSetOfTwoInstallationsWritesToEachOnesOwnKey) {
    Build();
    // Alpha appears under the ZPX1 of both installations. Each node writes to its own
    // installation's key, and A's key is the nearer LWB_|OPT|LWB|IDE| rather than LWB_|OPT|LWB|.
    const CCodeGenToolsetNode* inA = FindToolset({"Workbench A", "Build Tools", "ZPX1", "Alpha"});
    const CCodeGenToolsetNode* inB = FindToolset({"Workbench B", "Build Tools", "ZPX1", "Alpha"});
    ASSERT_NE(inA, nullptr);
    ASSERT_NE(inB, nullptr);
    EXPECT_EQ(inA->GetRegKey(), "Software\\Halcyon Devices\\LWB_|OPT|LWB|IDE|\\ZPX1\\Build Tools");
    EXPECT_EQ(inB->GetRegKey(), "Software\\Halcyon Devices\\LWB_|OPT|LWB2|\\ZPX1\\Build Tools");
    // The value carries the maker's path even for B, whose stored selection names the tool set key
    // without it.
    for (const CCodeGenToolsetNode* toolset : {inA, inB})
        EXPECT_EQ(toolset->GetRegValue(), "SOFTWARE\\Halcyon Devices\\CGT_|OPT|CGT|A|");
    // The enabled state follows the installation's stored selection: Beta for A, Alpha for B.
    EXPECT_FALSE(inA->IsEnabled());
    EXPECT_TRUE(inB->IsEnabled());
}

TEST_F(BuildToolsBranchTest, ASelectionSavedIsFoundByTheNextBuild) {
    Build();
    CCodeGenToolsetNode* alpha = FindToolset({"Workbench A", "Build Tools", "ZPX1", "Alpha"});
    ASSERT_NE(alpha, nullptr);
    m_view.GetTreeCtrl().SelectItem(alpha->GetTreeItem());
    ASSERT_TRUE(m_view.IsCommandEnabled(ID_ENABLE));
    // Enabling queues one value, keyed by A's Build Tools key, and marks the document modified.
    m_view.OnCommand(ID_ENABLE);
    const std::map<std::string, std::string> pending = {
        {"Software\\Halcyon Devices\\LWB_|OPT|LWB|IDE|\\ZPX1\\Build Tools",
         "SOFTWARE\\Halcyon Devices\\CGT_|OPT|CGT|A|"}};
    EXPECT_EQ(m_doc.PendingRegValues(), pending);
    EXPECT_TRUE(m_doc.IsModified());

    m_doc.OnFileSave();
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_THAT(m_messages.Texts(), IsEmpty());
    // The file keeps backslashes doubled, as in the fixture text.
    EXPECT_THAT(ReadFileText(m_path),
                ::testing::HasSubstr("@=\"SOFTWARE\\\\Halcyon Devices\\\\CGT_|OPT|CGT|A|\""));
    Build();
    // Alpha is now checked and Beta ghosted, so a family holds a single selection, while ZPX2
    // keeps Gamma.
    EXPECT_THAT(BranchOf("Workbench A"),
                ElementsAre("Workbench A", "  Build Tools", "    ZPX1", "      [x] Alpha",
                            "        asm", "        Cc", "        link", "      [ ] Beta ~",
                            "        cc ~", "      [ ] Gamma ~", "        cc ~", "    ZPX2",
                            "      [x] Gamma", "        cc", "    ZPX3"));
    // The other installation's selection of the same family stays its own.
    EXPECT_TRUE(FindToolset({"Workbench B", "Build Tools", "ZPX1", "Alpha"})->IsEnabled());
}

TEST_F(BuildToolsBranchTest, UncheckingTheSelectionChangesNothingStored) {
    Build();
    CCodeGenToolsetNode* beta = FindToolset({"Workbench A", "Build Tools", "ZPX1", "Beta"});
    ASSERT_NE(beta, nullptr);
    // Unchecking the current selection is accepted but shows a warning. Save then leaves the file
    // exactly as written, and the rebuilt branch still shows Beta checked.
    EXPECT_TRUE(m_view.EnableItem(beta->GetTreeItem(), FALSE));
    EXPECT_THAT(m_messages.Texts(),
                ElementsAre("This action may impact target support in Larkspur Workbench."));
    m_doc.OnFileSave();
    EXPECT_EQ(ReadFileText(m_path), kMachine);
    Build();
    EXPECT_EQ(BranchOf("Workbench A"), kWorkbenchA);
}

} // namespace
