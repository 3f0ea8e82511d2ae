/*
 * Tests CLwbNode, the node for one installation, covering several areas: company-name matching by
 * longest common subsequence; filing plug-ins into category children; linking; property lists and
 * drawn pages, including the web settings block; and the retry rules of the web commands.
 * NodeTreeFixture supplies the shared tree, recorded engine, dialog, opener and messages.
 * AnsweringTree builds a separate document and tree whose scripted engine gives one fixed answer
 * for one entry point.
 */
#include "nodes/CLwbNode.h"

#include "engine/EngineApi.h"
#include "nodes/CCategoryNode.h"
#include "platform/CFixedMetricsDC.h"
#include "support/NodeTreeFixture.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kFixtures = TOOLSHED_PE_FIXTURES_DIR;
const std::string kCompanies = TOOLSHED_COMPANY_FIXTURES_DIR;

// Only "K_Linked" is listed, so the link test can check matching against a key that differs only
// in case.
CCatalogRecord InstallationRecord() {
    CCatalogRecord record;
    record.m_strDisplayName = "Larkspur Workbench 4";
    record.m_strFile = kFixtures + "/VersionAll.dll";
    record.m_links = {"K_Linked"};
    return record;
}

std::vector<std::string> Labels(const PropertyList& list) {
    std::vector<std::string> labels;
    for (const auto& pair : list)
        labels.push_back(pair.first);
    return labels;
}

// A document and tree of their own, over an engine that gives one answer.
struct AnsweringTree {
    // The answer is set before LoadEngine, and the calls are cleared after insertion, so only the
    // calls of the action under test remain. doc is declared before tree, so it is constructed
    // first and tree receives a live document.
    AnsweringTree(const std::string& entryPoint, long answer, IWebSettingsDialog& dialog,
                  IUrlOpener& opener)
        : tree(doc, dialog, opener) {
        engine.SetAnswer(entryPoint, answer);
        EXPECT_TRUE(doc.LoadEngine());
        lwb = static_cast<CLwbNode*>(tree.InsertRootNode(
            std::make_unique<CLwbNode>("lwb", InstallationRecord(), "LWB_KEY")));
        engine.ClearCalls();
    }

    ScriptedEngine engine{SCRIPTED_ENGINE_LIBRARY};
    ScriptedMessageService messages;
    CToolshedDoc doc{messages};
    CNodeTree tree;
    CLwbNode* lwb = nullptr;
};

class CLwbNodeTest : public NodeTreeFixture {
protected:
    CLwbNode* m_lwb = InsertRoot(
        std::make_unique<CLwbNode>("Larkspur Workbench 4", InstallationRecord(), "LWB_KEY"));

    std::vector<std::string> Categories() const {
        std::vector<std::string> names;
        for (const CTreeNode* child : m_lwb->GetChildNodes())
            names.push_back(child->GetName());
        return names;
    }
    std::vector<std::string> PluginsOf(std::size_t category) const {
        std::vector<std::string> names;
        for (const CTreeNode* plugin : m_lwb->GetChildNodes().at(category)->GetChildNodes())
            names.push_back(plugin->GetName());
        return names;
    }
};

// Matching is byte-wise and case-sensitive, so "cedar" and "CEDAR" share nothing. "abcbdab" and
// "bdcaba" share 4, for example "bcba".
TEST(CLwbNodeMatchTest, LongestCommonSubsequenceComparesBytesWithLetterCase) {
    EXPECT_EQ(LongestCommonSubsequence("", "abc"), 0u);
    EXPECT_EQ(LongestCommonSubsequence("abcbdab", "bdcaba"), 4u);
    EXPECT_EQ(LongestCommonSubsequence("Birch Systems", "Birch Systems GmbH"), 13u);
    EXPECT_EQ(LongestCommonSubsequence("cedar", "CEDAR"), 0u);
    EXPECT_EQ(LongestCommonSubsequence("same", "same"), 4u);
}

TEST(CLwbNodeMatchTest, CompanyNamesMergeWhenFourFifthsOfTheShorterAreShared) {
    struct Case {
        std::vector<std::string> companies;
        std::vector<std::string> matched;
    };
    // The first match that scores at least four-fifths of the shorter name counts, and a better
    // score beats an earlier match. For example, "ABCDEFGHIJ" scores 8 of 10 against "ABCDEFGHXX"
    // but 9 of 9 against "ABCDEFGIJ", so its second occurrence maps to the latter. "ABCDEFGIJ"
    // shares only 7 of 9 with "ABCDEFGHXX", so it is recorded as a new name.
    const Case cases[] = {
        {{"Alder", "Birch Systems", "Birch Systems GmbH"},
         {"Alder", "Birch Systems", "Birch Systems"}},
        // The recorded name stays the shorter one's only if it came first.
        {{"Birch Systems GmbH", "Birch Systems"}, {"Birch Systems GmbH", "Birch Systems GmbH"}},
        {{"cedar", "CEDAR"}, {"cedar", "CEDAR"}},
        // 4 of 5 shared is enough, 3 of 5 is not.
        {{"abcde", "abcdx", "abxyz"}, {"abcde", "abcde", "abxyz"}},
        // The first of equally good names wins.
        {{"aXXXXb", "aYYYYb", "ab"}, {"aXXXXb", "aYYYYb", "aXXXXb"}},
        // A name matched before is matched again against the names recorded since.
        {{"ABCDEFGHXX", "ABCDEFGHIJ", "ABCDEFGIJ", "ABCDEFGHIJ"},
         {"ABCDEFGHXX", "ABCDEFGHXX", "ABCDEFGIJ", "ABCDEFGIJ"}},
    };
    for (const Case& c : cases) {
        // A fresh node for each case keeps recorded names from carrying over between cases.
        CLwbNode node("lwb", CCatalogRecord(), "KEY");
        std::vector<std::string> matched;
        for (const std::string& company : c.companies)
            matched.push_back(node.MatchCompany(company));
        EXPECT_EQ(matched, c.matched) << c.companies.front();
    }
}

// Categories appear in the order their companies first occur. The Birch GmbH module merges into
// "Birch Systems". "cedar" and "CEDAR" stay apart. An empty company goes to "No company listed".
// An unreadable file goes to "Not available", with "<Not available>" as its version.
TEST_F(CLwbNodeTest, PluginsAreFiledByCompanyInTheOrderCompaniesFirstOccur) {
    const char* modules[] = {"CompanyAlder", "CompanyBirch",      "CompanyBirchGmbH",
                             "CompanyCedar", "CompanyCedarUpper", "CompanyEmpty"};
    for (const char* module : modules)
        m_lwb->AddPlugin(MakePlugin(module, kCompanies + "/" + module + ".dll"));
    m_lwb->AddPlugin(MakePlugin("Unreadable", kFixtures + "/missing.dll"));

    EXPECT_THAT(Categories(), ElementsAre("Alder Instruments", "Birch Systems", "cedar", "CEDAR",
                                          "No company listed", "Not available"));
    EXPECT_THAT(PluginsOf(1), ElementsAre("CompanyBirch <2.0.0.1>", "CompanyBirchGmbH <2.0.0.1>"));
    EXPECT_THAT(PluginsOf(5), ElementsAre("Unreadable <Not available>"));
    EXPECT_TRUE(dynamic_cast<CCategoryNode*>(m_lwb->GetChildNodes()[0]) != nullptr);
}

// "Linked" matches the listed key exactly, so it starts checked (image 2). "linked" does not, so
// it starts unchecked (image 1) and ghosted. Enabling it sends one link call with its own key.
TEST_F(CLwbNodeTest, APluginIsLinkedWhenTheInstallationListsItsExactKey) {
    const std::string module = kCompanies + "/CompanyAlder.dll";
    m_lwb->AddPlugin(MakePlugin("Linked", module));
    m_lwb->AddPlugin(MakePlugin("linked", module));
    const std::vector<CTreeNode*> plugins = m_lwb->GetChildNodes().at(0)->GetChildNodes();
    ASSERT_EQ(plugins.size(), 2u);
    EXPECT_EQ(StateImage(plugins[0]), 2u);
    EXPECT_EQ(StateImage(plugins[1]), 1u);
    EXPECT_TRUE(Ghosted(plugins[1]));

    // The plug-in links to this installation.
    static_cast<CPluginNode*>(plugins[1])->Enable(TRUE);
    EXPECT_THAT(EngineCalls(), ElementsAre("bLinkPlugIns(LWB_KEY, K_linked, 1)"));
}

// The summary list has 5 labels and the detailed list has 17. Index 15 ("Tag Name:") carries the
// installation key.
TEST_F(CLwbNodeTest, TheItemAndThePagesDescribeTheInstallation) {
    const TVITEM& item = m_lwb->GetItemDescription();
    EXPECT_EQ(item.iImage, 0);
    EXPECT_EQ(item.cChildren, 1);
    EXPECT_EQ(m_lwb->GetIconId(), 141u);
    EXPECT_FALSE(m_lwb->IsCurrent());

    PropertyList summary;
    m_lwb->GetProperties(summary);
    EXPECT_THAT(Labels(summary), ElementsAre("Installation Name:", "Last Access Date:", "Location:",
                                             "Processor(s) Supported:", "Product Info:"));
    PropertyList detailed;
    m_lwb->GetDetailedProperties(detailed);
    EXPECT_THAT(Labels(detailed),
                ElementsAre("Installation Name:", "Last Access Date:", "Location:", "SDK Version:",
                            "File Version:", "Company:", "Description:", "Processor(s) Supported:",
                            "Product Info:", "Internal Name:", "Copyright:", "Original Filename:",
                            "Product Name:", "Product Version:", "Sku:", "Tag Name:",
                            "Registration Numbers:"));
    EXPECT_EQ(detailed[15].second, "LWB_KEY");
    EXPECT_EQ(m_lwb->GetVersionText(), "1.00");
    EXPECT_EQ(m_lwb->GetLocationText(), m_lwb->GetEntry().GetLocation());
}

// For both cases, the detailed page draws its 17 pairs and then the web block, while the summary
// draws only its 5 pairs. The block heading starts at x 15 at the height of the page alone. Rows
// follow 17 below it, 30 apart, with values at x 155 in blue, so the page grows by 17 + 3 × 30 =
// 107. Without settings, every value reads "Not Available". With settings, the URL joins base and
// section with '/'.
TEST_F(CLwbNodeTest, OnlyTheDetailedPageEndsWithTheWebBlock) {
    struct Case {
        bool settings;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {false, {"Not Available", "Not Available", "Not Available"}},
        {true, {"https://updates.example/apps/advisor", "Every 0 days", "Yes"}},
    };
    for (const Case& c : cases) {
        CLwbNode node("lwb", CCatalogRecord(), "KEY");
        if (c.settings)
            node.SetWebSettings(TRUE, 0, "https://updates.example", "apps/advisor");
        CFixedMetricsDC summaryDc({0, 0, 800, 600});
        node.DrawInfo(&summaryDc, FALSE);

        CFixedMetricsDC dc({0, 0, 800, 600});
        const CSize detailed = node.DrawInfo(&dc, TRUE);
        const std::vector<CFixedMetricsDC::Drawn>& drawn = dc.Drawings();
        // Icon, heading, 17 pairs, then the block: its heading and three pairs.
        ASSERT_EQ(drawn.size(), 2 + 2 * 17 + 1 + 6u);
        CFixedMetricsDC measure({0, 0, 800, 600});
        // Calling the base class DrawInfo on a separate DC measures the page without the block,
        // which is the reference for the block's position.
        const CSize pageOnly = node.CTreeNode::DrawInfo(&measure, TRUE);
        const std::size_t block = 2 + 2 * 17;
        EXPECT_EQ(drawn[block].strText, "Web Update Settings");
        EXPECT_EQ(drawn[block].rect, (CRect{15, pageOnly.cy, 790, 590}));
        EXPECT_EQ(drawn[block].font, CFontSpec::FromPixels(17, FW_BOLD, "Arial"));
        const char* labels[] = {"URL:", "Frequency:", "Auto Update:"};
        for (int i = 0; i < 3; ++i) {
            const CFixedMetricsDC::Drawn& label = drawn[block + 1 + 2 * i];
            const CFixedMetricsDC::Drawn& value = drawn[block + 2 + 2 * i];
            EXPECT_EQ(label.strText, labels[i]);
            EXPECT_EQ(value.strText, c.values[i]);
            const LONG top = pageOnly.cy + 17 + 30 * i;
            EXPECT_EQ(label.rect.left, 15);
            EXPECT_EQ(label.rect.top, top);
            EXPECT_EQ(value.rect.left, 155);
            EXPECT_EQ(value.rect.top, top);
            EXPECT_EQ(value.textColor, RGB(0, 0, 255));
        }
        EXPECT_EQ(detailed.cx, pageOnly.cx);
        EXPECT_EQ(detailed.cy, pageOnly.cy + 17 + 3 * 30);
        EXPECT_EQ(summaryDc.Drawings().size(), 2 + 2 * 5u);
        EXPECT_EQ(dc.SelectedFont(), CFontSpec::FromPixels(16, FW_NORMAL, "System"));
    }
}

// Settings are stored as text properties, with FALSE spelled out and the day count in decimal.
TEST_F(CLwbNodeTest, WebSettingsAreKeptAsProperties) {
    m_lwb->SetWebSettings(FALSE, 14, "https://host", "sec");
    const std::map<std::string, std::string>& properties = m_lwb->GetEntry().m_properties;
    EXPECT_EQ(properties.at("AutoLaunch"), "FALSE");
    EXPECT_EQ(properties.at("Frequency"), "14");
    EXPECT_EQ(properties.at("UrlBase"), "https://host");
    EXPECT_EQ(properties.at("Section"), "sec");
}

// The dialog opens once with the current values and the defaults. Cancelling leaves the properties
// as they were, calls no engine entry point, and leaves the document unmodified.
TEST_F(CLwbNodeTest, ACancelledWebSettingsDialogChangesNothing) {
    m_lwb->SetWebSettings(TRUE, 7, "https://host", "sec");
    EXPECT_FALSE(m_lwb->EditWebSettings());
    ASSERT_EQ(m_dialog.OpenedWith().size(), 1u);
    const ScriptedWebSettingsDialog::Opened& opened = m_dialog.OpenedWith()[0];
    EXPECT_TRUE(opened.settings.bAutoCheck);
    EXPECT_EQ(opened.settings.nDays, 7);
    EXPECT_EQ(opened.settings.strUrlBase, "https://host");
    EXPECT_EQ(opened.settings.strSection, "sec");
    EXPECT_EQ(opened.defaultUrlBase, kDefaultWebUrlBase);
    EXPECT_EQ(opened.defaultSection, "apps/advisor");
    EXPECT_EQ(m_lwb->GetEntry().m_properties.at("Frequency"), "7");
    EXPECT_THAT(EngineCalls(), IsEmpty());
    EXPECT_FALSE(m_doc.IsModified());
}

// When the set call answers 1, one call is made. When it answers 0, startup with 1 follows and the
// set is retried once; the retry also gets 0, yet EditWebSettings still returns true. In both
// cases the node keeps the new values, shows no message, and marks the document modified.
TEST_F(CLwbNodeTest, ConfirmedWebSettingsAreKeptAndStoredWithOneRetry) {
    struct Case {
        long answer;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {1, {"bWebSetSetting(LWB_KEY, 0, 30, https://new, part)"}},
        {0,
         {"bWebSetSetting(LWB_KEY, 0, 30, https://new, part)", "bWebStartup(LWB_KEY, 1)",
          "bWebSetSetting(LWB_KEY, 0, 30, https://new, part)"}},
    };
    for (const Case& c : cases) {
        AnsweringTree t("bWebSetSetting", c.answer, m_dialog, m_opener);
        // These starting values differ from the confirmed ones, so the checks show the confirmed
        // values were applied.
        t.lwb->SetWebSettings(TRUE, 0, "", "");
        m_dialog.Confirm({FALSE, 30, "https://new", "part"});
        EXPECT_TRUE(t.lwb->EditWebSettings());
        EXPECT_EQ(t.engine.Calls(), c.calls);
        const CCatalogEntry& entry = t.lwb->GetEntry();
        EXPECT_EQ(entry.GetUpdateFrequency(), "Every 30 days");
        EXPECT_EQ(entry.GetWebUrl(), "https://new/part");
        EXPECT_EQ(entry.GetAutoLaunch(), "No");
        EXPECT_TRUE(t.doc.IsModified());
        EXPECT_THAT(t.messages.Texts(), IsEmpty());
    }
}

// On failure, bWebUpdate only runs startup with 0 and does not retry. bWebSupport runs startup
// with 1 and retries once. Neither shows a message or modifies the document.
TEST_F(CLwbNodeTest, WebCommandsRetryAsEachAllows) {
    struct Case {
        const char* command;
        long answer;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"bWebUpdate", 1, {"bWebUpdate(LWB_KEY)"}},
        {"bWebUpdate", 0, {"bWebUpdate(LWB_KEY)", "bWebStartup(LWB_KEY, 0)"}},
        {"bWebSupport", 1, {"bWebSupport(LWB_KEY)"}},
        {"bWebSupport",
         0,
         {"bWebSupport(LWB_KEY)", "bWebStartup(LWB_KEY, 1)", "bWebSupport(LWB_KEY)"}},
    };
    for (const Case& c : cases) {
        AnsweringTree t(c.command, c.answer, m_dialog, m_opener);
        if (std::string(c.command) == "bWebUpdate")
            t.lwb->WebUpdate();
        else
            t.lwb->WebSupport();
        EXPECT_EQ(t.engine.Calls(), c.calls) << c.command << c.answer;
        EXPECT_THAT(t.messages.Texts(), IsEmpty());
        EXPECT_FALSE(t.doc.IsModified());
    }
}

// Update fails and reports the message without calling the engine.
TEST_F(CLwbNodeTest, UpdateAlwaysReportsFailureWithoutTheEngine) {
    EXPECT_FALSE(m_lwb->Update());
    EXPECT_THAT(m_messages.Texts(), ElementsAre("Could not update Larkspur Workbench!"));
    EXPECT_THAT(EngineCalls(), IsEmpty());
}

} // namespace
