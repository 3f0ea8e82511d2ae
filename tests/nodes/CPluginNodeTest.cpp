/*
 * Checks how a plugin node made from a catalog record shows itself and acts in the tree. It covers
 * the label with the module's file version, the check box and new-item overlay in its item state,
 * and linking and unlinking through the engine's bLinkPlugIns call. It also covers the order of
 * its property-page labels and opening its help file as a file URL beside the module. Some tests
 * build a node on its own to read its item description; the rest insert it into the fixture's
 * tree, because the state image and ghosting are only read back from a tree item. Engine calls,
 * the modified flag, messages and opened URLs are read from the fixture's recorders after each
 * action.
 */
#include "nodes/CPluginNode.h"

#include "platform/version/CVersionCacheScope.h"
#include "support/NodeTreeFixture.h"
#include "support/ScopedTempDir.h"

#include <filesystem>
#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace fs = std::filesystem;

const std::string kFixtures = TOOLSHED_PE_FIXTURES_DIR;
const std::string kCompanies = TOOLSHED_COMPANY_FIXTURES_DIR;

// Keeps only the label of each pair, in order, so page layouts can be compared with ElementsAre
// apart from their values.
std::vector<std::string> Labels(const PropertyList& list) {
    std::vector<std::string> labels;
    for (const auto& pair : list)
        labels.push_back(pair.first);
    return labels;
}

class CPluginNodeTest : public NodeTreeFixture {
protected:
    // The installation key "INST" and the default plugin key "PLUG" become the first two arguments
    // of the bLinkPlugIns call the engine records; the tree takes ownership, and the returned
    // pointer is the node as inserted.
    CPluginNode* InsertPlugin(const CCatalogRecord& record, const std::string& key = "PLUG") {
        auto node = std::make_unique<CPluginNode>("Probe", record, key);
        node->SetInstallationKey(std::make_shared<const std::string>("INST"));
        return InsertRoot(std::move(node));
    }
};

TEST_F(CPluginNodeTest, TheItemShowsTheVersionACheckBoxAndTheNewOverlay) {
    struct Case {
        std::string file;
        DWORD flags;
        std::string label;
        UINT state;
        UINT stateMask;
    };
    // State 0x1000 is state image 1, the unchecked box, under a mask that covers the state-image
    // bits; a new plugin adds overlay 1 (0x0100) and the mask widens by 0x0F00 to take it in.
    // kRecordFlagSelect does not check the box here, and a missing module shows "Not available" in
    // place of the version.
    const Case cases[] = {
        {kFixtures + "/VersionAll.dll", 0, "Probe <1.2.3.4>", 0x1000, 0xF010},
        {kFixtures + "/VersionAll.dll", kRecordFlagNewPlugin | kRecordFlagSelect, "Probe <1.2.3.4>",
         0x1100, 0xFF10},
        {kFixtures + "/missing.dll", 0, "Probe <Not available>", 0x1000, 0xF010},
    };
    for (const Case& c : cases) {
        CPluginNode node("Probe", PluginRecord("Probe", c.file, {}, c.flags), "PLUG");
        const TVITEM& item = node.GetItemDescription();
        EXPECT_EQ(node.GetName(), c.label);
        // The item text is the node's own name buffer, not a copy of it.
        EXPECT_EQ(item.pszText, node.GetName().data());
        EXPECT_EQ(item.state, c.state) << c.label;
        EXPECT_EQ(item.stateMask, c.stateMask);
        EXPECT_EQ(node.IsNew(), (c.flags & kRecordFlagNewPlugin) != 0);
        EXPECT_EQ(item.iImage, 3);
        EXPECT_EQ(item.iSelectedImage, 3);
        EXPECT_EQ(node.GetIconId(), 144u);
        EXPECT_TRUE(node.IsCheckable());
        // A node outside a tree reports itself not enabled, whatever its record flags.
        EXPECT_FALSE(node.IsEnabled());
    }
}

// Each node reads the module's version and company when it is constructed; inside one
// CVersionCacheScope, nodes made before the module is replaced keep the old values and a node made
// afterwards reads the new file.
TEST_F(CPluginNodeTest, NodesSharingAnEntryShowTheModuleAsItIsWhenEachIsMade) {
    // A build makes one node per installation from one entry; the module is replaced between.
    ScopedTempDir dir;
    const std::string module = dir.File("plugin.dll");
    fs::copy_file(kFixtures + "/VersionAll.dll", module);
    const auto entry =
        std::make_shared<const CCatalogEntry>(PluginRecord("Probe", module, {}), "PLUG");
    const CVersionCacheScope build;
    const CPluginNode first("Probe", entry);
    const CPluginNode again("Probe", entry);
    // The replacement is copied beside the module and renamed over it, so the module path names a
    // different file rather than one rewritten in place.
    fs::copy_file(kCompanies + "/CompanyBirch.dll", dir.File("new.dll"));
    fs::rename(dir.File("new.dll"), module);
    const CPluginNode after("Probe", entry);

    EXPECT_EQ(first.GetName(), "Probe <1.2.3.4>");
    EXPECT_EQ(first.GetFilingCompany(), "Halcyon Devices");
    EXPECT_EQ(again.GetName(), "Probe <1.2.3.4>");
    EXPECT_EQ(after.GetName(), "Probe <2.0.0.1>");
    EXPECT_EQ(after.GetFilingCompany(), "Birch Systems");
}

TEST_F(CPluginNodeTest, AHiddenCheckBoxLeavesOnlyTheOverlay) {
    for (DWORD flags : {DWORD{0}, kRecordFlagNewPlugin}) {
        auto node = std::make_unique<CPluginNode>(
            "Probe", PluginRecord("Probe", kFixtures + "/VersionAll.dll", {}, flags), "PLUG");
        node->HideCheckBox();
        EXPECT_FALSE(node->IsCheckable());
        CPluginNode* plugin = InsertRoot(std::move(node));
        // With the box hidden only the overlay bits are set: 0x0100 for a new plugin, 0 otherwise.
        EXPECT_EQ(State(plugin), flags ? 0x0100u : 0u);

        // Shown enabled or not, it never gets a check box; disabled, it is ghosted.
        plugin->SetEnabledState(TRUE);
        EXPECT_EQ(StateImage(plugin), 0u);
        EXPECT_FALSE(Ghosted(plugin));
        plugin->SetEnabledState(FALSE);
        EXPECT_EQ(StateImage(plugin), 0u);
        EXPECT_TRUE(Ghosted(plugin));
    }
}

TEST_F(CPluginNodeTest, EnablingLinksThroughTheEngineAndShowsTheNewState) {
    CPluginNode* plugin = InsertPlugin(PluginRecord("Probe", kFixtures + "/VersionAll.dll"));
    plugin->SetEnabledState(FALSE);
    EXPECT_TRUE(Ghosted(plugin));

    // Enabling passes the installation key, the plugin key and 1 to the engine, then shows state
    // image 2, the checked box, clears the ghosting and marks the document modified.
    EXPECT_TRUE(plugin->Enable(TRUE));
    EXPECT_THAT(EngineCalls(), ElementsAre("bLinkPlugIns(INST, PLUG, 1)"));
    EXPECT_EQ(StateImage(plugin), 2u);
    EXPECT_FALSE(Ghosted(plugin));
    EXPECT_TRUE(plugin->IsEnabled());
    EXPECT_TRUE(m_doc.IsModified());

    // Already linked: the engine is still asked, and the document is marked again.
    m_doc.SetModifiedFlag(FALSE);
    // Enable does not compare with the current state, so an already linked plugin is linked again
    // and the engine has now been called twice.
    EXPECT_TRUE(plugin->Enable(TRUE));
    EXPECT_EQ(EngineCalls().size(), 2u);
    EXPECT_TRUE(m_doc.IsModified());

    // Unlinking passes 0 and returns the item to state image 1, ghosted; a change the engine
    // accepts shows no message.
    EXPECT_TRUE(plugin->Enable(FALSE));
    EXPECT_EQ(EngineCalls().back(), "bLinkPlugIns(INST, PLUG, 0)");
    EXPECT_EQ(StateImage(plugin), 1u);
    EXPECT_TRUE(Ghosted(plugin));
    EXPECT_THAT(m_messages.Texts(), IsEmpty());
}

TEST_F(CPluginNodeTest, ARefusedLinkSaysSoAndChangesNothing) {
    // An answer of 0 makes every bLinkPlugIns call fail, in both passes of the loop.
    m_engine.SetAnswer("bLinkPlugIns", 0);
    for (BOOL enable : {TRUE, FALSE}) {
        // Each pass has its own message service, document and tree, so the messages and modified
        // flag checked belong to that pass alone.
        ScriptedMessageService messages;
        CToolshedDoc doc(messages);
        ASSERT_TRUE(doc.LoadEngine());
        CNodeTree tree(doc, m_dialog, m_opener);
        auto* plugin = static_cast<CPluginNode*>(tree.InsertRootNode(std::make_unique<CPluginNode>(
            "Probe", PluginRecord("Probe", kFixtures + "/VersionAll.dll"), "PLUG")));
        // Starting from the opposite state makes the request a real change, which the refusal must
        // then leave undone.
        plugin->SetEnabledState(!enable);
        // The whole state word is saved, so a change to any bit, not only the check box, would
        // show.
        const UINT before = tree.GetItemState(plugin->GetTreeItem(), 0xFFFF);

        // A refused link returns FALSE and names the direction asked for, while the state word,
        // the enabled flag and the modified flag stay as they were.
        EXPECT_FALSE(plugin->Enable(enable));
        EXPECT_THAT(messages.Texts(),
                    ElementsAre(enable ? "Unable to add plugin!" : "Unable to remove plugin!"));
        EXPECT_EQ(tree.GetItemState(plugin->GetTreeItem(), 0xFFFF), before);
        EXPECT_EQ(plugin->IsEnabled(), !enable);
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST_F(CPluginNodeTest, PagesListTheRecordsValuesInOrder) {
    CCatalogRecord record = PluginRecord("Probe", kFixtures + "/VersionAll.dll");
    record.m_strHelpFile = "probe.hlp";
    CPluginNode node("Probe", record, "Probe_Key");

    PropertyList summary;
    node.GetProperties(summary);
    EXPECT_THAT(Labels(summary),
                ElementsAre("Name:", "File Version:", "Company:", "Copyright:", "Description:",
                            "Processor(s) Supported:", "Product Info:"));
    // The name value carries "{1}" after the name, and the company comes from the module's version
    // data.
    EXPECT_EQ(summary[0].second, "Probe{1}");
    EXPECT_EQ(summary[2].second, "Halcyon Devices");

    PropertyList detailed;
    node.GetDetailedProperties(detailed);
    EXPECT_THAT(Labels(detailed),
                ElementsAre("Name:", "Location:", "File Version:", "Company:", "Copyright:",
                            "Description:", "Processor(s) Supported:", "Product Info:",
                            "SDK Version:", "Internal Name:", "Original Filename:", "Product Name:",
                            "Product Version:", "Tag Name:", "Sku:", "Help File:"));
    // Tag Name at index 13 holds the key given to the constructor, Sku at 14 shows "Not
    // Available", and Help File at 15 is the record's help file as set.
    EXPECT_EQ(detailed[13].second, "Probe_Key");
    EXPECT_EQ(detailed[14].second, "Not Available");
    EXPECT_EQ(detailed[15].second, "probe.hlp");
}

TEST_F(CPluginNodeTest, HelpOpensTheFileBesideTheModule) {
    struct Case {
        std::string module;
        std::string helpFile;
        std::vector<std::string> urls;
    };
    // The URL is the module's directory joined with the help file name as a file URL, with spaces
    // and bytes above 0x7F percent-encoded byte by byte; an empty help file opens nothing and
    // shows no message.
    const Case cases[] = {
        {"/tools/Probe/probe.dll", "probe.hlp", {"file:///tools/Probe/probe.hlp"}},
        {"/opt/Mes outils/Sond\xC3\xA9/probe.dll",
         "aide sonde.html",
         {"file:///opt/Mes%20outils/Sond%C3%A9/aide%20sonde.html"}},
        {"/tools/Probe/probe.dll", "", {}},
    };
    for (const Case& c : cases) {
        // A fresh opener and tree for each case keep each case's opened URLs apart.
        RecordingUrlOpener opener;
        CNodeTree tree(m_doc, m_dialog, opener);
        CCatalogRecord record = PluginRecord("Probe", c.module);
        record.m_strHelpFile = c.helpFile;
        auto* plugin = static_cast<CPluginNode*>(
            tree.InsertRootNode(std::make_unique<CPluginNode>("Probe", record, "PLUG")));
        plugin->ShowHelp();
        EXPECT_EQ(opener.Urls(), c.urls) << c.module;
        for (const std::string& url : opener.Urls())
            EXPECT_TRUE(IsOpenableUrl(url)) << url;
    }
    EXPECT_THAT(m_messages.Texts(), IsEmpty());
}

TEST_F(CPluginNodeTest, AHelpFileThatCannotBeOpenedIsReported) {
    CCatalogRecord record = PluginRecord("Probe", "/tools/Probe/probe.dll");
    record.m_strHelpFile = "probe.hlp";
    CPluginNode* plugin = InsertPlugin(record);
    // When the opener fails, the message names the help file by its plain path, not its URL,
    // followed by the opener's own error text.
    m_opener.FailWith("xdg-open exited with 2");
    plugin->ShowHelp();
    EXPECT_THAT(m_messages.Texts(), ElementsAre("Unable to open the help file "
                                                "/tools/Probe/probe.hlp: xdg-open exited with 2"));
}

} // namespace
