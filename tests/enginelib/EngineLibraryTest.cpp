#include "EngineHarness.h"

#include <gtest/gtest.h>

namespace {

class EngineLibraryTest : public ::testing::Test {
protected:
    CEngineHome m_home;
    std::string m_strModule = m_home.File("lwb/bin/lwb.exe");
};

TEST_F(EngineLibraryTest, ExportsEveryEntryPoint) {
    CEngineLibrary engine;
    for (std::string_view name : kEngineEntryPoints)
        EXPECT_NE(dlsym(engine.Handle(), std::string(name).c_str()), nullptr) << name;
}

TEST_F(EngineLibraryTest, FreeReallyUnloadsAndAppliesThePendingChanges) {
    {
        CEngineLibrary engine;
        ASSERT_TRUE(
            engine.bInstallLWB(m_strModule.c_str(), "2.00", "x86", "Acme-1-2.0", "Main", "", "R1"));
        ASSERT_EQ(engine.iGetCatalogCount(kCatalogInstallations), 1);
    }
    // Still mapped after dlclose would mean the next load reuses the old engine.
    EXPECT_EQ(dlopen(TOOLSHED_ENGINE_FILE, RTLD_NOW | RTLD_NOLOAD), nullptr);

    CEngineLibrary reloaded;
    EXPECT_EQ(reloaded.iGetCatalogCount(kCatalogInstallations), 1);
}

TEST_F(EngineLibraryTest, AbortDropsThePendingChanges) {
    {
        CEngineLibrary engine;
        ASSERT_TRUE(engine.bInstallLWB(m_strModule.c_str(), "2.00", "x86", "", "Main", "", ""));
        EXPECT_TRUE(engine.bAbortDbUpdate());
        EXPECT_EQ(engine.iGetCatalogCount(kCatalogInstallations), 0);
    }
    CEngineLibrary reloaded;
    EXPECT_EQ(reloaded.iGetCatalogCount(kCatalogInstallations), 0);
}

TEST_F(EngineLibraryTest, AbortKeepsWhatWasStoredBefore) {
    {
        CEngineLibrary engine;
        engine.bInstallLWB(m_strModule.c_str(), "2.00", "x86", "A-1-1", "Main", "", "");
    }
    {
        CEngineLibrary engine;
        engine.bUpdateLWB(m_strModule.c_str(), "3.00", "A-1-1", "A-1-3", "Renamed");
        engine.bAbortDbUpdate();
    }
    CEngineLibrary reloaded;
    auto installs = reloaded.Catalog(kCatalogInstallations);
    ASSERT_EQ(installs.size(), 1u);
    EXPECT_EQ(installs.begin()->second.m_strDisplayName, "Main");
    EXPECT_EQ(installs.begin()->second.m_strSku, "A-1-1");
}

} // namespace
