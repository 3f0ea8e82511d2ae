// The tree build on the reference engine over a real catalog, with real module files.

#include "EngineHarness.h"
#include "TableEngine.h"
#include "engine/CToolshedDoc.h"
#include "nodes/CLwbNode.h"
#include "nodes/CPluginNode.h"
#include "support/NodeTreeFixture.h"
#include "support/TreeOutline.h"
#include "views/CLeftView.h"

#include <chrono>
#include <gmock/gmock.h>
#include <map>
#include <thread>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace fs = std::filesystem;

// Both paths come from compile definitions: the company modules serve as plug-in files, and
// VersionAll.dll from the other folder is copied as each installation's lwb.exe.
const std::string kCompanies = TOOLSHED_COMPANY_FIXTURES_DIR;
const std::string kFixtures = TOOLSHED_PE_FIXTURES_DIR;

// The arguments of one bInstallLWB call; folder is relative to the engine home, and lwb.exe is
// placed inside it.
struct Installation {
    std::string folder;
    const char* version;
    const char* processors;
    const char* name;
};

// Each test gets its own engine home and a ScopedEnv for TOOLSHED_ENGINE. The document takes
// m_messages, and the view takes the document, dialog and opener, so these members must stay
// declared in this order.
class LeftViewBuildTest : public ::testing::Test {
protected:
    // A module file below the home, a copy of a fixture module (or "MZ" and nothing else).
    std::string Module(const std::string& relativePath, const std::string& fixture = {}) {
        const std::string path = m_home.Module(relativePath);
        if (!fixture.empty())
            fs::copy_file(fixture, path, fs::copy_options::overwrite_existing);
        return path;
    }
    static PluginRegistration Plugin(const std::string& key, const std::string& file,
                                     const std::string& name, const std::string& version,
                                     const std::string& processors,
                                     const std::string& groups = {}) {
        PluginRegistration plugin{key,
                                  {{"File", file},
                                   {"DisplayName", name},
                                   {"Version", version},
                                   {"Processors", processors}}};
        // Groups is written only when given, so a plug-in without a group has no Groups value at
        // all rather than an empty one.
        if (!groups.empty())
            plugin.values["Groups"] = groups;
        return plugin;
    }
    // Registers the plug-ins, installs the installations in this order and lets the engine
    // detect the plug-ins (linked when `link`), all written to the catalog.
    void MakeCatalog(const std::vector<PluginRegistration>& plugins,
                     const std::vector<Installation>& installations, bool link = false) {
        // The registry is written first, so that iDetectNewPlugIns, which runs only after every
        // installation exists, finds all of the plug-ins.
        m_home.WriteRegistry(plugins);
        CEngineLibrary engine;
        for (const Installation& install : installations) {
            const std::string module =
                Module(install.folder + "/lwb.exe", kFixtures + "/VersionAll.dll");
            // ASSERT_TRUE inside a void helper returns from MakeCatalog only; the calling test
            // carries on unless it checks for a fatal failure.
            ASSERT_TRUE(engine.bInstallLWB(module.c_str(), install.version, install.processors,
                                           "HD-1-1.0", install.name, "", "R-1"));
            // The engine tells the last installation used by its time, in milliseconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // kDetectEnable links every detected plug-in, which the outline shows as "[x]"; otherwise
        // they stay unchecked and ghosted with "~".
        engine.iDetectNewPlugIns(link ? kDetectEnable : kDetectKeepDisabled);
    }
    void Build() {
        // The document must load the catalog before the view's OnInitialUpdate builds the tree
        // from it.
        ASSERT_TRUE(m_doc.OnNewDocument());
        m_view.OnInitialUpdate();
    }
    std::vector<std::string> Outline() const { return TreeOutline(m_view.GetTreeCtrl()); }
    std::string SelectedText() const {
        const HTREEITEM item = m_view.GetTreeCtrl().GetSelectedItem();
        // "none" tells an empty selection apart from a selected item whose text is empty.
        return item == nullptr ? "none" : m_view.GetTreeCtrl().GetItemText(item);
    }

    CEngineHome m_home;
    ScopedEnv m_engine{"TOOLSHED_ENGINE", TOOLSHED_ENGINE_FILE};
    ScriptedMessageService m_messages;
    CToolshedDoc m_doc{m_messages};
    ScriptedWebSettingsDialog m_dialog;
    RecordingUrlOpener m_opener;
    CLeftView m_view{m_doc, m_dialog, m_opener};
};

TEST_F(LeftViewBuildTest, AnEmptyCatalogGivesAnEmptyTreeWithoutSelection) {
    Build();
    EXPECT_THAT(Outline(), IsEmpty());
    EXPECT_EQ(SelectedText(), "none");
    EXPECT_THAT(m_messages.Texts(), IsEmpty());
}

TEST_F(LeftViewBuildTest, PlugInsGoUnderTheInstallationsTheyMatch) {
    const std::string alder = Module("plugins/alder.dll", kCompanies + "/CompanyAlder.dll");
    const std::string birch = Module("plugins/birch.dll", kCompanies + "/CompanyBirch.dll");
    // Worked case for Workbench B (1.50, ZPX32): Star (1.5, "*") and Zpx Only (ZPX32 listed)
    // appear, while Newer (2.0 is above 1.50) and Dsp (DSP only) do not. Newer appears only under
    // C, which is 3.00.
    MakeCatalog({Plugin("P_Star", alder, "Star {AL-1}", "1.5", "*"),
                 Plugin("P_Zpx", birch, "Zpx Only{BI-2}", "1.0", "ZPX16,ZPX32"),
                 Plugin("P_Newer", alder, "Newer", "2.0", "*"),
                 Plugin("P_Dsp", birch, "Dsp", "1.0", "DSP")},
                // Installations are kept in name order, whatever the catalog's order.
                {{"w15", "1.50", "ZPX32", "Workbench B"},
                 {"wall", "1.50", "*", "Workbench A"},
                 {"w30", "3.00", "ZPX16", "Workbench C"}});
    Build();
    // "*" on either side matches, a plug-in never goes under a lower version, and the name ends
    // before its first brace, the blank before it kept.
    EXPECT_THAT(Outline(),
                ElementsAre("Workbench A", "  Birch Systems", "    [ ] Dsp <2.0.0.1> ~",
                            "    [ ] Zpx Only <2.0.0.1> ~", "  Alder Instruments",
                            "    [ ] Star  <2.0.0.1> ~", "Workbench B", "  Alder Instruments",
                            "    [ ] Star  <2.0.0.1> ~", "  Birch Systems",
                            "    [ ] Zpx Only <2.0.0.1> ~", "Workbench C", "  Alder Instruments",
                            "    [ ] Newer <2.0.0.1> ~", "    [ ] Star  <2.0.0.1> ~",
                            "  Birch Systems", "    [ ] Zpx Only <2.0.0.1> ~"));
}

TEST_F(LeftViewBuildTest, LinkedPlugInsAreCheckedAndTheirGroupWithThem) {
    const std::string alder = Module("plugins/alder.dll", kCompanies + "/CompanyAlder.dll");
    // With link=true, Alone and the Suite group are checked; One and Two sit under the single
    // "Suite" node with no check box of their own.
    MakeCatalog({Plugin("P_One", alder, "One", "1.0", "*", "Suite"),
                 Plugin("P_Two", alder, "Two", "1.0", "*", "Suite"),
                 Plugin("P_Alone", alder, "Alone", "1.0", "*")},
                {{"lwb", "1.00", "*", "Workbench"}}, true);
    Build();
    EXPECT_THAT(Outline(),
                ElementsAre("Workbench", "  Alder Instruments", "    [x] Alone <2.0.0.1>",
                            "    [x] Suite", "      One <2.0.0.1>", "      Two <2.0.0.1>"));
}

TEST_F(LeftViewBuildTest, BadRecordsAndModulesStillGiveATree) {
    const std::string gone = Module("plugins/gone.dll", kFixtures + "/VersionAll.dll");
    MakeCatalog({Plugin("P_Gone", gone, "Gone", "1.0", "*"),
                 Plugin("P_NoName", Module("plugins/noname.dll", kFixtures + "/VersionAll.dll"), "",
                        "not a number", "*"),
                 Plugin("P_NotPe", Module("plugins/text.dll"), "Not PE", "1.0", ",,,"),
                 Plugin("P_NoVersion", Module("plugins/none.dll", kFixtures + "/VersionNone.dll"),
                        "No Version", "1.0", "*")},
                {{"lwb", "1.00", "*", "Workbench"}, {"zpx", "1.00", "ZPX16", "Zpx"}});
    // A module file and an installation's module folder that went after the catalog was made.
    fs::remove(gone);
    // Takes away the folder of the first installation's module, "Workbench", which sorts first
    // among the roots.
    fs::remove_all(m_home.File("lwb"));
    Build();
    // A plug-in whose module went stays (only a registration that is gone removes one) and shows
    // what is known; a name-less one goes by its key, and a processor list of commas is empty:
    // only an installation for every family shows it.
    EXPECT_THAT(
        Outline(),
        ElementsAre("Workbench", "  Not available", "    [ ] Gone <Not available> ~",
                    "    [ ] Not PE <Not available> ~", "    [ ] No Version <Not available> ~",
                    "  Halcyon Devices", "    [ ] P_NoName <1.2.3.4> ~", "Zpx", "  Not available",
                    "    [ ] Gone <Not available> ~", "    [ ] No Version <Not available> ~",
                    "  Halcyon Devices", "    [ ] P_NoName <1.2.3.4> ~"));
    // The first root is Workbench, whose lwb.exe is gone, so the entry at index 4 of its detailed
    // page reports the file version as not available.
    const CTreeNode* install = m_view.GetTreeCtrl().GetNode(m_view.GetTreeCtrl().GetRootItem());
    PropertyList page;
    install->GetDetailedProperties(page);
    EXPECT_EQ(page.at(4), (std::pair<std::string, std::string>("File Version:", "Not available")));
    EXPECT_THAT(m_messages.Texts(), IsEmpty());
}

TEST_F(LeftViewBuildTest, TheLastInstallationUsedIsExpandedAndSelected) {
    // Each installation waits 2 ms after the one before it, so "Three", installed last, has the
    // latest time and must be selected.
    MakeCatalog({}, {{"one", "1.00", "*", "One"},
                     {"two", "1.00", "*", "Two"},
                     {"three", "1.00", "*", "Three"}});
    Build();
    EXPECT_EQ(SelectedText(), "Three");
    const CNodeTree& tree = m_view.GetTreeCtrl();
    // Only the selected root may be expanded; every other root must stay collapsed.
    for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item))
        EXPECT_EQ(tree.GetItemState(item, TVIS_EXPANDED) != 0, item == tree.GetSelectedItem())
            << tree.GetItemText(item);
}

TEST_F(LeftViewBuildTest, MissingWebSettingsGetTheEngineDefaults) {
    MakeCatalog({}, {{"lwb", "1.00", "*", "Workbench"}});
    Build();
    // The root is a CLwbNode, so the static_cast holds; no web settings were written, so each
    // value must be the engine default.
    const auto* install = static_cast<const CLwbNode*>(
        m_view.GetTreeCtrl().GetNode(m_view.GetTreeCtrl().GetRootItem()));
    PropertyList web;
    install->GetWebUpdateProperties(web);
    EXPECT_THAT(web, ElementsAre(std::pair<std::string, std::string>(
                                     "URL:", std::string(kDefaultWebUrlBase) + "/apps/advisor"),
                                 std::pair<std::string, std::string>("Frequency:", "Every 30 days"),
                                 std::pair<std::string, std::string>("Auto Update:", "No")));
}

TEST_F(LeftViewBuildTest, ARebuildFreesTheEarlierBuildsNodes) {
    const std::string alder = Module("plugins/alder.dll", kCompanies + "/CompanyAlder.dll");
    MakeCatalog({Plugin("P_One", alder, "One", "1.0", "*")}, {{"lwb", "1.00", "*", "Workbench"}});
    Build();
    // A second OnInitialUpdate must replace the nodes rather than add to them, so the node count
    // and the outline stay the same; OnDestroy must then empty both the node list and the control.
    const std::size_t nodes = m_view.GetTreeCtrl().GetNodes().size();
    const std::vector<std::string> outline = Outline();
    m_view.OnInitialUpdate();
    EXPECT_EQ(m_view.GetTreeCtrl().GetNodes().size(), nodes);
    EXPECT_EQ(Outline(), outline);
    m_view.OnDestroy();
    EXPECT_THAT(m_view.GetTreeCtrl().GetNodes(), IsEmpty());
    EXPECT_EQ(m_view.GetTreeCtrl().GetCount(), 0u);
}

} // namespace

namespace {

// In this unnamed namespace, which is the same one as above, this function hides the Installation
// struct's name from here on. The third field, false, marks a record whose read is not refused.
CTableEngine::Entry Installation(const std::string& key, const std::string& name, DWORD flags) {
    CTableEngine::Entry entry{key, {}, false};
    entry.record.m_strDisplayName = name;
    entry.record.m_processors = {"*"};
    entry.record.m_dwFlags = flags;
    return entry;
}

// The tree view over a table engine, with nobody to answer.
struct TableEngineView {
    // messages is declared before doc and view last, so each is constructed before anything that
    // takes it.
    explicit TableEngineView(CTableEngine& engine) : doc(messages, engine) {}
    // Returns false instead of asserting, so that a test's ASSERT_TRUE can stop that test.
    bool Build() {
        if (!doc.OnNewDocument())
            return false;
        view.OnInitialUpdate();
        return true;
    }

    ScriptedMessageService messages;
    CToolshedDoc doc;
    ScriptedWebSettingsDialog dialog;
    RecordingUrlOpener opener;
    CLeftView view{doc, dialog, opener};
};

TEST(LeftViewTableEngineTest, OfTwoFlaggedInstallationsTheLaterInTheCatalogIsSelected) {
    CTableEngine engine;
    // Beta and Alpha are both flagged; Alpha comes later in the catalog, so Alpha must be the one
    // selected and the only root expanded.
    engine.installations = {Installation("K_B", "Beta", kRecordFlagSelect),
                            Installation("K_C", "Gamma", 0),
                            Installation("K_A", "Alpha", kRecordFlagSelect),
                            // Refused: shown with an empty record, and never selected.
                            {"K_X", {}, true}};
    TableEngineView built(engine);
    ASSERT_TRUE(built.Build());
    const CLeftView& view = built.view;
    // Sorted by name: the refused read's empty name first.
    EXPECT_THAT(TreeOutline(view.GetTreeCtrl()), ElementsAre("", "Alpha", "Beta", "Gamma"));
    const CNodeTree& tree = view.GetTreeCtrl();
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "Alpha");
    std::vector<std::string> expanded;
    for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item))
        if (tree.GetItemState(item, TVIS_EXPANDED) != 0)
            expanded.push_back(tree.GetItemText(item));
    EXPECT_THAT(expanded, ElementsAre("Alpha"));
}

TEST(LeftViewTableEngineTest, PlugInsOfOneKeyWithDifferentRecordsKeepTheirOwnNamesAndModules) {
    // A build shares one entry among a plug-in's nodes only while the records read are equal.
    CTableEngine engine;
    engine.installations = {Installation("K_A", "Alpha", 0), Installation("K_B", "Beta", 0)};
    CTableEngine::Entry one{"P", {}, false};
    one.record.m_strDisplayName = "One";
    one.record.m_strFile = kFixtures + "/VersionAll.dll";
    one.record.m_processors = {"*"};
    // Both entries share the key P but differ in name and file, so each installation must show One
    // with the module's version and Two as not available.
    CTableEngine::Entry two = one;
    two.record.m_strDisplayName = "Two";
    two.record.m_strFile = kFixtures + "/missing.dll";
    engine.plugins = {one, two};
    TableEngineView built(engine);
    ASSERT_TRUE(built.Build());
    const CLeftView& view = built.view;
    std::vector<std::string> plugins;
    for (const std::string& line : TreeOutline(view.GetTreeCtrl()))
        if (line.find('<') != std::string::npos)
            plugins.push_back(line.substr(line.find_first_not_of(" []x")));
    // Unlinked, so ghosted.
    EXPECT_THAT(plugins, ElementsAre("One <1.2.3.4> ~", "Two <Not available> ~", "One <1.2.3.4> ~",
                                     "Two <Not available> ~"));
}

} // namespace

namespace {

TEST(LeftViewTableEngineTest, EachInstallationChecksItsOwnLinksWhateverWasReadBefore) {
    // The records' links are read into one list in turn: more links, fewer, none, a refused read.
    CTableEngine engine;
    engine.installations = {Installation("K_A", "Alpha", 0),
                            Installation("K_B", "Beta", 0),
                            {"K_X", {}, true},
                            Installation("K_C", "Gamma", 0)};
    // Alpha reads three links, Beta one, the refused K_X none and Gamma none, so links left from
    // an earlier read would show up as extra checks.
    engine.installations[0].record.m_links = {"P1", "P2", "P3"};
    engine.installations[1].record.m_links = {"P2"};
    for (const char* key : {"P1", "P2", "P3"}) {
        CTableEngine::Entry plugin{key, {}, false};
        plugin.record.m_strDisplayName = key;
        plugin.record.m_strFile = kFixtures + "/VersionAll.dll";
        plugin.record.m_processors = {"*"};
        engine.plugins.push_back(plugin);
    }
    TableEngineView built(engine);
    ASSERT_TRUE(built.Build());
    std::map<std::string, std::vector<std::string>> checked;
    std::string installation;
    for (const std::string& line : TreeOutline(built.view.GetTreeCtrl())) {
        if (line.empty() || line[0] != ' ')
            checked[installation = line];
        else if (line.find("[x] ") != std::string::npos)
            checked[installation].push_back(line.substr(line.find("[x] ") + 4, 2));
    }
    EXPECT_THAT(checked["Alpha"], ElementsAre("P1", "P2", "P3"));
    EXPECT_THAT(checked["Beta"], ElementsAre("P2"));
    EXPECT_THAT(checked["Gamma"], IsEmpty());
    EXPECT_THAT(checked[""], IsEmpty());
    // Four entries mean the loop found exactly the four installations and no stray key.
    EXPECT_EQ(checked.size(), 4u);
}

} // namespace
