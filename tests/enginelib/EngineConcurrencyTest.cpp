/*
 * Checks that installer calls made by the driver executable in separate processes combine with the
 * changes a program's engine still holds. In one test, two driver installs run while the program
 * holds a link, an installer call and web settings. All of these must survive in a reload, with
 * values merged in call order. In the other test, unregistering everything from another process
 * must clear links the program enabled earlier.
 */
#include "EngineHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

// The vector is taken by value, so putting the driver path in front never changes the caller's
// arguments.
int RunDriver(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), TOOLSHED_ENGINE_DRIVER);
    return RunProcess(arguments);
}

TEST(EngineConcurrencyTest, InstallerRunDuringPendingChangesLosesNothing) {
    CEngineHome home;
    std::string module = home.Module("lwb/bin/lwb.exe");
    std::string other = home.Module("other/bin/lwb.exe");
    home.WriteRegistry({{"Probe", {{"File", home.Module("probe.dll")}, {"Processors", "x86"}}}});
    ASSERT_EQ(RunDriver({"install", module, "2.00", "x86", "Acme-1-2.0", "Main", "R-1"}), 0);

    std::string key;
    {
        CEngineLibrary program;
        program.iDetectNewPlugIns(kDetectKeepDisabled);
        // Only one installation exists at this point, so the first key is its key.
        key = program.Catalog(kCatalogInstallations).begin()->first;
        ASSERT_TRUE(program.bLinkPlugIns(key.c_str(), "Probe", 1));
        // An installer call is stored at once, ahead of the installer run below.
        ASSERT_TRUE(program.bInstallLWB(module.c_str(), "2.00", "x86", "", "", "", "R-PROGRAM"));
        ASSERT_TRUE(program.bWebSetSetting(key.c_str(), TRUE, 3, "https://u.example", "s"));

        // The installer commits while the program still holds its changes.
        ASSERT_EQ(RunDriver({"install", module, "2.00", "arm", "Beta-2-2.0", "", "R-2"}), 0);
        // A different folder gives a second installation, hence the size of 2 checked below.
        ASSERT_EQ(RunDriver({"install", other, "1.00", "dsp", "", "Other", ""}), 0);
    }

    CEngineLibrary reloaded;
    auto installs = reloaded.Catalog(kCatalogInstallations);
    ASSERT_EQ(installs.size(), 2u);
    const CCatalogRecord& main = installs.at(key);
    EXPECT_THAT(main.m_links, ElementsAre("Probe"));
    EXPECT_THAT(main.m_processors, ElementsAre("x86", "arm"));
    EXPECT_EQ(main.m_strSku, "Acme-1-2.0,Beta-2-2.0");
    // The order R-1, R-PROGRAM, R-2 follows the order in which the calls were made across the
    // processes.
    EXPECT_EQ(main.m_properties.at("Registration"), "R-1,R-PROGRAM,R-2");
    EXPECT_EQ(main.m_properties.at("UrlBase"), "https://u.example");
    EXPECT_EQ(main.m_strDisplayName, "Main");
    // The registry written above lists one plug-in.
    EXPECT_EQ(reloaded.iGetCatalogCount(kCatalogPlugins), 1);
}

TEST(EngineConcurrencyTest, UnregisterAllFromAnotherProcess) {
    CEngineHome home;
    std::string module = home.Module("lwb/bin/lwb.exe");
    home.WriteRegistry({{"Probe", {{"File", home.Module("probe.dll")}, {"Processors", "*"}}}});
    ASSERT_EQ(RunDriver({"install", module, "2.00", "x86", "", "Main", ""}), 0);
    {
        CEngineLibrary program;
        program.iDetectNewPlugIns(kDetectEnable);
    }
    ASSERT_EQ(RunDriver({"unregister-all"}), 0);
    CEngineLibrary reloaded;
    // The only installation's links must be empty after the other process ran.
    EXPECT_TRUE(reloaded.Catalog(kCatalogInstallations).begin()->second.m_links.empty());
}

} // namespace
