/*
 * Checks the engine library as a loaded shared object. The first test requires every required and
 * optional entry point to be exported and the interface version to match. The second requires that
 * destroying a CEngineLibrary unmaps it, so its pending catalog changes are stored and a fresh
 * load reads them. The third requires that bAbortDbUpdate drops only the pending changes while the
 * installer calls of the same load stay stored. Each test gets its own CEngineHome and a module
 * path under it.
 */
#include "EngineHarness.h"

#include <gtest/gtest.h>

namespace {

class EngineLibraryTest : public ::testing::Test {
protected:
    CEngineHome m_home;
    std::string m_strModule = m_home.Module("lwb/bin/lwb.exe");
};

TEST_F(EngineLibraryTest, ExportsEveryEntryPoint) {
    CEngineLibrary engine;
    // Each name is looked up through dlsym on the raw handle, and streaming the name makes a
    // failure say which symbol is absent.
    for (std::string_view name : kEngineEntryPoints)
        EXPECT_NE(dlsym(engine.Handle(), std::string(name).c_str()), nullptr) << name;
    for (std::string_view name : kOptionalEntryPoints)
        EXPECT_NE(dlsym(engine.Handle(), std::string(name).c_str()), nullptr) << name;
    EXPECT_EQ(engine.iGetInterfaceVersion(), kEngineInterfaceVersion);
}

TEST_F(EngineLibraryTest, FreeReallyUnloadsAndAppliesThePendingChanges) {
    {
        CEngineLibrary engine;
        ASSERT_TRUE(
            engine.bInstallLWB(m_strModule.c_str(), "2.00", "x86", "Acme-1-2.0", "Main", "", "R1"));
        // The count is read in the same load that installed, before the scope ends and frees the
        // library.
        ASSERT_EQ(engine.iGetCatalogCount(kCatalogInstallations), 1);
    }
    // Still mapped after dlclose would mean the next load reuses the old engine.
    EXPECT_EQ(dlopen(TOOLSHED_ENGINE_FILE, RTLD_NOW | RTLD_NOLOAD), nullptr);

    CEngineLibrary reloaded;
    EXPECT_EQ(reloaded.iGetCatalogCount(kCatalogInstallations), 1);
}

TEST_F(EngineLibraryTest, AbortDropsThePendingChangesButNotTheInstallerCalls) {
    {
        CEngineLibrary engine;
        ASSERT_TRUE(
            engine.bInstallLWB(m_strModule.c_str(), "2.00", "x86", "A-1-1", "Main", "", ""));
        const std::string key = engine.Catalog(kCatalogInstallations).begin()->first;
        // The web setting is a pending change, unlike the install and update calls around it.
        ASSERT_TRUE(engine.bWebSetSetting(key.c_str(), TRUE, 3, "https://u.example", "s"));
        ASSERT_TRUE(engine.bUpdateLWB(m_strModule.c_str(), "3.00", "A-1-1", "A-1-3", "Renamed"));
        // After the abort the UrlBase property is already gone in this load, while the
        // installation itself remains.
        EXPECT_TRUE(engine.bAbortDbUpdate());
        auto installs = engine.Catalog(kCatalogInstallations);
        ASSERT_EQ(installs.size(), 1u);
        EXPECT_FALSE(installs.begin()->second.m_properties.contains("UrlBase"));
    }
    CEngineLibrary reloaded;
    auto installs = reloaded.Catalog(kCatalogInstallations);
    ASSERT_EQ(installs.size(), 1u);
    const CCatalogRecord& record = installs.begin()->second;
    // The rename and SKU change from bUpdateLWB survive both the abort and the reload, but the
    // dropped UrlBase stays dropped.
    EXPECT_EQ(record.m_strDisplayName, "Renamed");
    EXPECT_EQ(record.m_strSku, "A-1-3");
    EXPECT_FALSE(record.m_properties.contains("UrlBase"));
}

} // namespace
