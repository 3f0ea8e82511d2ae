/*
 * Drives the engine's plug-in handling against a registry file that the harness writes. The tests
 * cover detecting new registrations, linking them to installations by processor and group,
 * reporting removals and regrouping, and unlinking. SetUp registers one installation for x86 and
 * one for arm and dsp, then finds their keys by display name. Register appends to m_plugins and
 * rewrites the whole registry, so the file holds every registration made so far. Most tests store
 * plug-ins in one load through AddNew and check what a later load reads back.
 */
#include "EngineHarness.h"
#include "platform/AsciiCase.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

class EnginePluginTest : public ::testing::Test {
protected:
    CEngineHome m_home;
    std::string m_strX86 = m_home.Module("x86/bin/lwb.exe");
    std::string m_strArm = m_home.Module("arm/bin/lwb.exe");
    std::string m_strX86Key, m_strArmKey;
    std::vector<PluginRegistration> m_plugins;

    void SetUp() override {
        CEngineLibrary engine;
        // The processor lists differ so that plug-ins restricted to x86 or arm link to one
        // installation only.
        engine.bInstallLWB(m_strX86.c_str(), "2.00", "x86", "", "X86 bench", "", "");
        engine.bInstallLWB(m_strArm.c_str(), "3.00", "arm,dsp", "", "Arm bench", "", "");
        // Keys are picked by display name rather than by position in the catalog.
        for (const auto& [key, record] : engine.Catalog(kCatalogInstallations))
            (record.m_strDisplayName == "X86 bench" ? m_strX86Key : m_strArmKey) = key;
    }

    void Register(const std::string& key, std::map<std::string, std::string> values) {
        // A registration without a File value gets a module under plugins/ named after its key; a
        // File given explicitly, even an empty one, is kept as given.
        if (!values.contains("File"))
            values["File"] = m_home.Module("plugins/" + key + ".dll");
        m_plugins.push_back({key, std::move(values)});
        // The whole list is rewritten each time, so an earlier registration is only lost when
        // m_plugins itself is edited.
        m_home.WriteRegistry(m_plugins);
    }
    // Probe is for x86 only and Tracer for arm only, while Everywhere and Future take any
    // processor; only Tracer (2.5) and Future (9.0) carry a version.
    void RegisterUsual() {
        Register("Probe", {{"DisplayName", "Probe {x86}"}, {"Processors", "x86"}});
        Register("Tracer", {{"DisplayName", "Tracer"}, {"Processors", "arm"}, {"Version", "2.5"}});
        Register("Everywhere", {{"DisplayName", "Everywhere"}, {"Processors", "*"}});
        Register("Future", {{"DisplayName", "Future"}, {"Processors", "*"}, {"Version", "9.0"}});
    }
    // Asking for the update flag makes this a reporting load, so what iDetectNewPlugIns found is
    // stored when the library is freed at the end of the scope.
    void AddNew(int mode) {
        CEngineLibrary engine;
        engine.iDetectNewPlugIns(mode);
        DWORD flags = 0;
        engine.bGetDbUpdateFlag(&flags);
    }
    // at() throws for an unknown key, which fails the test instead of yielding an empty list.
    static std::list<std::string> LinksOf(const CEngineLibrary& engine, const std::string& key) {
        return engine.Catalog(kCatalogInstallations).at(key).m_links;
    }
};

TEST_F(EnginePluginTest, NewRegistrationsAreCountedReportedAndAddedLinked) {
    RegisterUsual();
    {
        CEngineLibrary engine;
        // Count-only mode reports all four registrations without adding any, yet still raises the
        // flags for the query that follows.
        EXPECT_EQ(engine.iDetectNewPlugIns(kDetectCountOnly), 4);
        EXPECT_EQ(engine.iGetCatalogCount(kCatalogPlugins), 0);
        DWORD flags = 0;
        EXPECT_TRUE(engine.bGetDbUpdateFlag(&flags));
        EXPECT_EQ(flags, kDbFlagInstalled | kDbFlagChangesDetected);

        // Enable mode adds all four, each marked new. Future takes every processor but is linked
        // to neither installation: its version 9.0 is above both installations' 2.00 and 3.00.
        EXPECT_EQ(engine.iDetectNewPlugIns(kDetectEnable), 4);
        auto plugins = engine.Catalog(kCatalogPlugins);
        ASSERT_EQ(plugins.size(), 4u);
        for (const auto& [key, record] : plugins)
            EXPECT_EQ(record.m_dwFlags, kRecordFlagNewPlugin) << key;
        EXPECT_THAT(LinksOf(engine, m_strX86Key), ElementsAre("Everywhere", "Probe"));
        EXPECT_THAT(LinksOf(engine, m_strArmKey), ElementsAre("Everywhere", "Tracer"));
    }
    CEngineLibrary reloaded;
    EXPECT_EQ(reloaded.iDetectNewPlugIns(kDetectCountOnly), 0);
    // The flags are preset to a nonzero value so the test sees the query clear them rather than
    // leave them alone.
    DWORD flags = 0xFFFF;
    EXPECT_FALSE(reloaded.bGetDbUpdateFlag(&flags));
    EXPECT_EQ(flags, 0u);
    auto plugins = reloaded.Catalog(kCatalogPlugins);
    ASSERT_EQ(plugins.size(), 4u);
    // The new-plugin mark is gone once stored, and the braces in the display name are kept as
    // written.
    EXPECT_EQ(plugins.at("Probe").m_dwFlags, 0u);
    EXPECT_EQ(plugins.at("Probe").m_strDisplayName, "Probe {x86}");
    EXPECT_THAT(LinksOf(reloaded, m_strX86Key), ElementsAre("Everywhere", "Probe"));
}

TEST_F(EnginePluginTest, NewRegistrationsKeptDisabledAreAddedUnlinked) {
    RegisterUsual();
    AddNew(kDetectKeepDisabled);
    CEngineLibrary engine;
    // Keep-disabled mode stores all four records but links none of them.
    EXPECT_EQ(engine.iGetCatalogCount(kCatalogPlugins), 4);
    EXPECT_THAT(LinksOf(engine, m_strX86Key), IsEmpty());
    EXPECT_THAT(LinksOf(engine, m_strArmKey), IsEmpty());
}

TEST_F(EnginePluginTest, RecordCarriesEveryRegisteredValue) {
    std::string module = m_home.Module("tools/probe/probe.dll");
    Register("Probe", {{"File", module},
                       {"DisplayName", "Probe"},
                       {"Version", "1.5"},
                       {"Processors", "x86, arm"},
                       {"Groups", "Suite,Other"},
                       {"HelpFile", "probe.html"},
                       {"Description", "Looks inside"},
                       {"Sku", "Acme-1-1.5"}});
    AddNew(kDetectKeepDisabled);
    CEngineLibrary engine;
    CCatalogRecord record = engine.Catalog(kCatalogPlugins).at("Probe");
    EXPECT_EQ(record.m_strFile, module);
    EXPECT_EQ(record.m_strDisplayName, "Probe");
    EXPECT_DOUBLE_EQ(record.m_dVersion, 1.5);
    // The spaced "x86, arm" comes back as two trimmed entries, and the Groups value is what fills
    // the record's links.
    EXPECT_THAT(record.m_processors, ElementsAre("x86", "arm"));
    EXPECT_THAT(record.m_links, ElementsAre("Suite", "Other"));
    EXPECT_EQ(record.m_strHelpFile, "probe.html");
    EXPECT_EQ(record.m_strDescription, "Looks inside");
    EXPECT_EQ(record.m_strSku, "Acme-1-1.5");
}

TEST_F(EnginePluginTest, RegistrationsWithMissingValues) {
    Register("OnlyFile", {});
    Register("NoFile", {{"File", ""}, {"DisplayName", "No file"}});
    Register("GoneFile", {{"File", m_home.File("nowhere.dll")}});
    Register("BadVersion", {{"Version", "new"}, {"Processors", "x86"}});
    // A 255-character key is accepted and a 256-character key is not, as the expected key set
    // below shows.
    Register(std::string(255, 'k'), {{"File", m_home.Module("plugins/long.dll")}});
    Register(std::string(256, 'l'), {{"File", m_home.Module("plugins/long.dll")}});
    AddNew(kDetectKeepDisabled);

    CEngineLibrary engine;
    auto plugins = engine.Catalog(kCatalogPlugins);
    std::vector<std::string> keys;
    for (const auto& [key, record] : plugins)
        keys.push_back(key);
    // NoFile, whose File is empty, and GoneFile, whose file does not exist, are dropped along with
    // the 256-character key.
    EXPECT_THAT(keys, UnorderedElementsAre("OnlyFile", "BadVersion", std::string(255, 'k')));
    const CCatalogRecord& bare = plugins.at("OnlyFile");
    EXPECT_EQ(bare.m_strDisplayName, "OnlyFile");
    // A missing version and the unparsable "new" both read as 1.0, and a missing display name
    // falls back to the key.
    EXPECT_DOUBLE_EQ(bare.m_dVersion, 1.0);
    EXPECT_THAT(bare.m_processors, IsEmpty());
    EXPECT_THAT(bare.m_links, IsEmpty());
    EXPECT_DOUBLE_EQ(plugins.at("BadVersion").m_dVersion, 1.0);
}

TEST_F(EnginePluginTest, RemovedAndRegroupedComponentsAreReportedAndStoredOnceReported) {
    Register("Probe", {{"Processors", "x86"}, {"Groups", "Suite"}});
    Register("Tracer", {{"Processors", "x86"}});
    AddNew(kDetectEnable);

    // Tracer is unregistered and Probe moves from group Suite to Other, with no detection run in
    // between.
    m_plugins.erase(m_plugins.begin() + 1);
    m_plugins[0].values["Groups"] = "Other";
    m_home.WriteRegistry(m_plugins);
    {
        // An installer run reports nothing, so it stores none of it.
        CEngineLibrary installer;
        EXPECT_EQ(installer.iGetCatalogCount(kCatalogPlugins), 1);
    }
    {
        CEngineLibrary engine;
        DWORD flags = 0;
        // This load reports the removal, the regrouping and the change, and stores them when it is
        // freed.
        EXPECT_TRUE(engine.bGetDbUpdateFlag(&flags));
        EXPECT_EQ(flags, kDbFlagRemoved | kDbFlagGroupsModified | kDbFlagChangesDetected);
        auto plugins = engine.Catalog(kCatalogPlugins);
        ASSERT_EQ(plugins.size(), 1u);
        EXPECT_THAT(plugins.at("Probe").m_links, ElementsAre("Other"));
        // The x86 installation keeps its link to Probe through the group change, while Tracer's
        // x86 link goes with it.
        EXPECT_THAT(LinksOf(engine, m_strX86Key), ElementsAre("Probe"));
    }
    CEngineLibrary reloaded;
    DWORD flags = 0;
    // Once reported and stored, the same registry raises no flag again.
    EXPECT_FALSE(reloaded.bGetDbUpdateFlag(&flags));
    EXPECT_EQ(reloaded.iGetCatalogCount(kCatalogPlugins), 1);
}

TEST_F(EnginePluginTest, MissingOrUnreadableRegistrationsRemoveNothing) {
    RegisterUsual();
    AddNew(kDetectEnable);
    const std::string registry = m_home.File("system.reg");
    // Each breakage makes the registry unreadable or leaves it without the plug-ins key, and none
    // of them may count as the registrations having been removed.
    const std::vector<std::pair<const char*, std::function<void()>>> breakages = {
        {"no header", [&] { std::ofstream(registry) << "[Software\\Halcyon Devices]\n"; }},
        {"empty file", [&] { std::ofstream(registry).close(); }},
        {"no file", [&] { std::filesystem::remove(registry); }},
        {"no plug-ins key", [&] { std::ofstream(registry) << "WINE REGISTRY Version 2\n"; }},
        {"a folder",
         [&] {
             std::filesystem::remove(registry);
             std::filesystem::create_directory(registry);
         }},
    };
    for (const auto& [what, breakRegistry] : breakages) {
        breakRegistry();
        {
            CEngineLibrary engine;
            DWORD flags = 0;
            EXPECT_FALSE(engine.bGetDbUpdateFlag(&flags)) << what;
            EXPECT_EQ(flags, 0u) << what;
            EXPECT_EQ(engine.iGetCatalogCount(kCatalogPlugins), 4) << what;
            // The installer checks must still succeed while the registry is broken.
            EXPECT_TRUE(engine.bSetupLWB(m_strX86.c_str(), "2.00")) << what;
            EXPECT_TRUE(engine.bPrepareLWB(m_strArmKey.c_str())) << what;
        }
        // remove_all also clears the folder left by the last case before the registry is written
        // back.
        std::filesystem::remove_all(registry);
        m_home.WriteRegistry(m_plugins);
        CEngineLibrary engine;
        EXPECT_EQ(engine.iGetCatalogCount(kCatalogPlugins), 4) << what;
        // Links made before the breakage are all present again once the registry is restored.
        EXPECT_THAT(LinksOf(engine, m_strX86Key), ElementsAre("Everywhere", "Probe")) << what;
        EXPECT_THAT(LinksOf(engine, m_strArmKey), ElementsAre("Everywhere", "Tracer")) << what;
    }
    // A readable registry without any registration is another matter: they were removed.
    m_home.WriteRegistry({});
    {
        CEngineLibrary engine;
        DWORD flags = 0;
        EXPECT_TRUE(engine.bGetDbUpdateFlag(&flags));
        EXPECT_EQ(flags, kDbFlagRemoved | kDbFlagChangesDetected);
    }
    CEngineLibrary engine;
    // The removal was reported above, so this load no longer has any plug-in records.
    EXPECT_EQ(engine.iGetCatalogCount(kCatalogPlugins), 0);
}

TEST_F(EnginePluginTest, TheDatabaseCheckReadsTheRegistryAsItIsThen) {
    RegisterUsual();
    AddNew(kDetectEnable);
    CEngineLibrary engine;
    ASSERT_EQ(engine.iGetCatalogCount(kCatalogPlugins), 4);
    // Edited by hand while the engine is loaded, as the check's question has it.
    m_plugins[0].values["DisplayName"] = "Probe, renamed";
    Register("Late", {{"DisplayName", "Late"}, {"Processors", "x86"}});
    // bSetupLWB rereads the registry within this same load and picks up the rename, while Late is
    // only counted and not added.
    EXPECT_TRUE(engine.bSetupLWB(m_strX86.c_str(), "2.00"));
    EXPECT_EQ(engine.Catalog(kCatalogPlugins).at("Probe").m_strDisplayName, "Probe, renamed");
    EXPECT_EQ(engine.iDetectNewPlugIns(kDetectCountOnly), 1);
}

// Each load reports and stores what it found, as the program does when the user saves.
TEST_F(EnginePluginTest, AModuleThatIsAwayForAWhileOrARegistrationInOtherCaseKeepsItsLinks) {
    RegisterUsual();
    AddNew(kDetectEnable);
    // The module path is read before any step runs, so the later steps can move the file back.
    const std::string probeModule = m_plugins[0].values["File"];
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"module file gone", [&] { std::filesystem::rename(probeModule, probeModule + ".away"); }},
        {"module file back", [&] { std::filesystem::rename(probeModule + ".away", probeModule); }},
        {"registered as PROBE",
         [&] {
             m_plugins[0].key = "PROBE";
             m_home.WriteRegistry(m_plugins);
         }},
    };
    // The steps build on each other in order: the module is moved away, then moved back, then the
    // key changes case.
    for (const auto& [what, step] : steps) {
        step();
        {
            CEngineLibrary engine;
            DWORD flags = 0;
            // None of the three steps may be reported as a change, and none may count as a new
            // registration.
            EXPECT_FALSE(engine.bGetDbUpdateFlag(&flags)) << what;
            EXPECT_EQ(engine.iDetectNewPlugIns(kDetectCountOnly), 0) << what;
            EXPECT_TRUE(engine.bSetupLWB(m_strX86.c_str(), "2.00")) << what;
        }
        CEngineLibrary engine;
        EXPECT_THAT(LinksOf(engine, m_strX86Key), ElementsAre("Everywhere", "Probe")) << what;
        EXPECT_EQ(engine.iGetCatalogCount(kCatalogPlugins), 4) << what;
    }
    // Keys from the program in any case reach the same plug-in and installation.
    {
        CEngineLibrary engine;
        // A lowercased installation key and the key "probe" must still reach the stored records.
        // Unlinking through them therefore removes Probe from the x86 list.
        std::string lowerKey = m_strX86Key;
        for (char& c : lowerKey)
            c = AsciiToLower(c);
        EXPECT_TRUE(engine.bLinkPlugIns(lowerKey.c_str(), "probe", 0));
    }
    CEngineLibrary engine;
    EXPECT_THAT(LinksOf(engine, m_strX86Key), ElementsAre("Everywhere"));
}

TEST_F(EnginePluginTest, LinkingAGroupMemberLinksTheGroup) {
    Register("SuiteA", {{"Processors", "x86"}, {"Groups", "Suite"}});
    Register("SuiteB", {{"Processors", "x86"}, {"Groups", "Suite"}});
    Register("SuiteArm", {{"Processors", "arm"}, {"Groups", "Suite"}});
    Register("Alone", {{"Processors", "x86"}});
    AddNew(kDetectKeepDisabled);
    {
        CEngineLibrary engine;
        // Linking SuiteA also links SuiteB, its x86 group mate, but not SuiteArm, whose processor
        // does not match.
        EXPECT_TRUE(engine.bLinkPlugIns(m_strX86Key.c_str(), "SuiteA", 1));
        EXPECT_TRUE(engine.bLinkPlugIns(m_strX86Key.c_str(), "Alone", 1));
        // Both an unknown plug-in and an unknown installation key make the call fail.
        EXPECT_FALSE(engine.bLinkPlugIns(m_strX86Key.c_str(), "Missing", 1));
        EXPECT_FALSE(engine.bLinkPlugIns("LWB_|NOWHERE|", "Alone", 1));
    }
    {
        CEngineLibrary engine;
        EXPECT_THAT(LinksOf(engine, m_strX86Key), ElementsAre("Alone", "SuiteA", "SuiteB"));
        // Unlinking one group member unlinks the whole group, leaving only Alone.
        EXPECT_TRUE(engine.bLinkPlugIns(m_strX86Key.c_str(), "SuiteB", 0));
    }
    CEngineLibrary engine;
    EXPECT_THAT(LinksOf(engine, m_strX86Key), ElementsAre("Alone"));
}

TEST_F(EnginePluginTest, PrepareLinksEveryMatchingPluginAndStoresAtOnce) {
    RegisterUsual();
    AddNew(kDetectKeepDisabled);
    {
        CEngineLibrary engine;
        // Prepare links every plug-in whose processor matches the arm installation; as before,
        // Future is left out.
        EXPECT_TRUE(engine.bPrepareLWB(m_strArmKey.c_str()));
        EXPECT_FALSE(engine.bPrepareLWB("LWB_|NOWHERE|"));
        // The abort comes after prepare has already stored its links, so it cannot undo them.
        engine.bAbortDbUpdate();
    }
    CEngineLibrary engine;
    EXPECT_THAT(LinksOf(engine, m_strArmKey), ElementsAre("Everywhere", "Tracer"));
    EXPECT_THAT(LinksOf(engine, m_strX86Key), IsEmpty());
    // The prepared installation is now the one used last.
    EXPECT_EQ(engine.Catalog(kCatalogInstallations).at(m_strArmKey).m_dwFlags, kRecordFlagSelect);
}

TEST_F(EnginePluginTest, DatabaseCheckDropsLinksOfGoneComponentsAndFixesTheVersion) {
    RegisterUsual();
    AddNew(kDetectEnable);
    {
        CEngineLibrary engine;
        // Probe's registration is removed while this load is still open.
        m_plugins.erase(m_plugins.begin());
        m_home.WriteRegistry(m_plugins);
        // The check for the installed module rereads the registry, drops the x86 link to Probe in
        // this same load and records version 2.75.
        EXPECT_TRUE(engine.bSetupLWB(m_strX86.c_str(), "2.75"));
        // A module path with no installation behind it fails the check.
        EXPECT_FALSE(engine.bSetupLWB(m_home.File("elsewhere/lwb.exe").c_str(), "2.00"));
        EXPECT_THAT(LinksOf(engine, m_strX86Key), ElementsAre("Everywhere"));
    }
    CEngineLibrary engine;
    auto install = engine.Catalog(kCatalogInstallations).at(m_strX86Key);
    EXPECT_THAT(install.m_links, ElementsAre("Everywhere"));
    EXPECT_DOUBLE_EQ(install.m_dVersion, 2.75);
    // Probe's record is gone as well, leaving three plug-ins.
    EXPECT_EQ(engine.iGetCatalogCount(kCatalogPlugins), 3);
}

// Also the links of a plug-in whose registration is missing just then: they would come back
// with it.
TEST_F(EnginePluginTest, UnregisterAllUnlinksEveryPlugin) {
    RegisterUsual();
    AddNew(kDetectEnable);
    const std::vector<PluginRegistration> all = m_plugins;
    // Probe, the first entry, is missing from the registry while the unregister call runs.
    m_home.WriteRegistry({all.begin() + 1, all.end()});
    {
        CEngineLibrary engine;
        engine.vUnRegAllPlgN();
        // The call reports no error even though one linked plug-in has no registration.
        EXPECT_EQ(engine.ErrorText(), "");
    }
    // Probe's registration comes back, but its link must not come back with it.
    m_home.WriteRegistry(all);
    CEngineLibrary engine;
    EXPECT_THAT(LinksOf(engine, m_strX86Key), IsEmpty());
    EXPECT_THAT(LinksOf(engine, m_strArmKey), IsEmpty());
    EXPECT_EQ(engine.iGetCatalogCount(kCatalogPlugins), 4);
}

} // namespace
