#include "EngineHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

// The program's installer modes against the real engine, each run a process of its own.
class EngineProgramTest : public ::testing::Test {
protected:
    CEngineHome m_home;
    ScopedEnv m_engine{"TOOLSHED_ENGINE", TOOLSHED_ENGINE_FILE};
    ScopedEnv m_display{"QT_QPA_PLATFORM", "offscreen"};
    std::string m_strModule = m_home.File("lwb/bin/lwb.exe");

    static int Toolshed(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), TOOLSHED_EXECUTABLE);
        return RunProcess(arguments);
    }
    CCatalogRecord OnlyInstallation(std::string* key = nullptr) {
        CEngineLibrary engine;
        auto installs = engine.Catalog(kCatalogInstallations);
        EXPECT_EQ(installs.size(), 1u);
        if (installs.empty())
            return {};
        if (key)
            *key = installs.begin()->first;
        return installs.begin()->second;
    }
};

TEST_F(EngineProgramTest, InstallUpdateAndUnregisterChangeTheCatalog) {
    ASSERT_EQ(Toolshed({"-i", m_strModule, "2.00", "x86,arm", "Acme-1-2.0", "Bench", "R-1"}), 0);
    CCatalogRecord installed = OnlyInstallation();
    EXPECT_EQ(installed.m_strDisplayName, "Bench");
    EXPECT_THAT(installed.m_processors, ElementsAre("x86", "arm"));
    EXPECT_EQ(installed.m_properties["Registration"], "R-1");

    ASSERT_EQ(Toolshed({"/I", m_strModule, "2.00", "dsp", "Beta-2-2.0", "Bench", "R-2"}), 0);
    ASSERT_EQ(Toolshed({"-u", m_strModule, "3.00", "Acme-1-2.0", "Acme-1-3.0", "Bench 3"}), 0);
    std::string key;
    CCatalogRecord updated = OnlyInstallation(&key);
    EXPECT_EQ(updated.m_strDisplayName, "Bench 3");
    EXPECT_DOUBLE_EQ(updated.m_dVersion, 3.0);
    EXPECT_EQ(updated.m_strSku, "Acme-1-3.0,Beta-2-2.0");
    EXPECT_THAT(updated.m_processors, ElementsAre("x86", "arm", "dsp"));
    EXPECT_EQ(updated.m_properties["Registration"], "R-1,R-2");

    m_home.WriteRegistry({{"Probe", {{"File", m_home.Module("probe.dll")}, {"Processors", "*"}}}});
    {
        CEngineLibrary engine;
        engine.iDetectNewPlugIns(kDetectEnable);
    }
    EXPECT_THAT(OnlyInstallation().m_links, ElementsAre("Probe"));
    ASSERT_EQ(Toolshed({"-ur"}), 0);
    EXPECT_TRUE(OnlyInstallation().m_links.empty());
}

TEST_F(EngineProgramTest, RefusedInstallEndsWithExitCodeOne) {
    EXPECT_EQ(Toolshed({"-i", m_strModule, "not a version", "x86", "", "Bench", ""}), 1);
    EXPECT_EQ(Toolshed({"-u", m_strModule, "2.00", "A", "B", "Never installed"}), 1);
    CEngineLibrary engine;
    EXPECT_EQ(engine.iGetCatalogCount(kCatalogInstallations), 0);
}

} // namespace
