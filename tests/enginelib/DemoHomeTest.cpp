/*
 * Builds the sample machine by running a CMake script (`-P`) into a temporary home, passing each
 * input path as a `-D` definition, and requires exit status 0. It then points the engine at that
 * home and its `system.reg` through two scoped environment variables. Finally it checks the
 * installation display names in key order, the number of new plug-ins, and one plug-in's name and
 * links.
 */
#include "EngineHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

// Builds the sample machine into a temporary home the way the run command does, and checks
// that the engine sees its installations and plug-in registrations.
TEST(DemoHomeTest, BuildsAndItsRegistrationsAreRead) {
    ScopedTempDir dir;
    std::string home = dir.File("demo-home");
    ASSERT_EQ(
        RunProcess({TOOLSHED_CMAKE, "-DDEMO_HOME=" + home, "-DDEMO_MODULES=" TOOLSHED_DEMO_MODULES,
                    "-DDEMO_REGISTRY=" TOOLSHED_DEMO_REGISTRY,
                    "-DDEMO_INSTALLER=" TOOLSHED_DEMO_INSTALLER,
                    "-DDEMO_ENGINE=" TOOLSHED_ENGINE_FILE, "-P", TOOLSHED_DEMO_SCRIPT}),
        0);

    ScopedEnv homeVariable("TOOLSHED_HOME", home.c_str());
    ScopedEnv registry("TOOLSHED_REGISTRY", (home + "/system.reg").c_str());
    CEngineLibrary engine;
    std::vector<std::string> names;
    for (const auto& [key, record] : engine.Catalog(kCatalogInstallations))
        names.push_back(record.m_strDisplayName);
    EXPECT_THAT(names, ElementsAre("Larkspur Workbench 2.5", "Larkspur Workbench 3.0",
                                   "Larkspur Workbench 4.0 Preview"));
    // Count-only detection reports the 9 new plug-ins. The next call enables them, so the plug-in
    // catalog read below has rows to look up.
    EXPECT_EQ(engine.iDetectNewPlugIns(kDetectCountOnly), 9);
    engine.iDetectNewPlugIns(kDetectEnable);
    auto plugins = engine.Catalog(kCatalogPlugins);
    EXPECT_EQ(plugins.at("HD_SignalProbe").m_strDisplayName, "Signal Probe {HD-SP-2}");
    EXPECT_THAT(plugins.at("NW_TraceViewer").m_links, ElementsAre("Trace Suite"));
    engine.bAbortDbUpdate();
}

} // namespace
