// The program's window sets the user's locale for the whole process, and the engine runs inside
// it: a German desktop writes 2.5 as "2,5". The catalog's version texts must not follow it.

#include "EngineHarness.h"
#include "support/CommaLocale.h"

#include <clocale>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>

namespace {

class EngineLocaleTest : public ::testing::Test {
protected:
    CEngineHome m_home;
    std::string m_strModule = m_home.Module("lwb/bin/lwb.exe");
    std::string m_strKey;

    // Every test starts with one installation registered under the default locale, and its catalog
    // key is kept for the web calls.
    void SetUp() override {
        CEngineLibrary engine;
        ASSERT_TRUE(engine.bInstallLWB(m_strModule.c_str(), "2.00", "x86", "A-1", "Main", "", ""));
        m_strKey = engine.Catalog(kCatalogInstallations).begin()->first;
    }
};

TEST_F(EngineLocaleTest, RegisteredVersionIsReadAsWritten) {
    const std::string file = m_home.Module("plugins/tracer.dll");
    m_home.WriteRegistry({{"Tracer", {{"File", file}, {"Version", "2.5"}, {"Processors", "*"}}}});
    {
        CEngineLibrary installer;
        // Detection runs before the comma locale is made, so the plug-in is stored from the
        // registry's point-written "2.5".
        installer.iDetectNewPlugIns(kDetectKeepDisabled);
    }
    // The locale is held in an optional so that reset() ends it before the reload, letting the
    // last check read the catalog in the default locale.
    std::optional<CommaLocale> comma(std::in_place);
    if (!comma->Active())
        GTEST_SKIP() << "no decimal-comma locale could be made with localedef";
    {
        CEngineLibrary engine;
        DWORD flags = 0;
        // The registration has not changed, so nothing may be reported; a version read differently
        // under the comma locale would differ from the stored 2.5.
        EXPECT_FALSE(engine.bGetDbUpdateFlag(&flags));
        EXPECT_EQ(flags, 0u);
        EXPECT_DOUBLE_EQ(engine.Catalog(kCatalogPlugins).at("Tracer").m_dVersion, 2.5);
    }
    comma.reset();
    CEngineLibrary reloaded;
    EXPECT_DOUBLE_EQ(reloaded.Catalog(kCatalogPlugins).at("Tracer").m_dVersion, 2.5);
}

TEST_F(EngineLocaleTest, InstallerCheckAndWebPagesTakeVersionsWithAPoint) {
    std::optional<CommaLocale> comma(std::in_place);
    if (!comma->Active())
        GTEST_SKIP() << "no decimal-comma locale could be made with localedef";
    {
        CEngineLibrary engine;
        const std::string other = m_home.Module("other/bin/lwb.exe");
        // Both versions here are written with a point while the comma locale is active; the reload
        // checks they were kept as 3.25 and 2.75.
        EXPECT_TRUE(engine.bInstallLWB(other.c_str(), "3.25", "arm", "B-1", "Other", "", ""));
        EXPECT_TRUE(engine.bSetupLWB(m_strModule.c_str(), "2.75"));
        ASSERT_TRUE(engine.bWebStartup(m_strKey.c_str(), 1));
        ASSERT_TRUE(engine.bWebSetSetting(m_strKey.c_str(), FALSE, 7, "https://u.example", "up"));
        EXPECT_TRUE(engine.bWebUpdate(m_strKey.c_str()));
    }
    comma.reset();
    CEngineLibrary reloaded;
    auto installs = reloaded.Catalog(kCatalogInstallations);
    ASSERT_EQ(installs.size(), 2u);
    for (const auto& [key, record] : installs)
        EXPECT_DOUBLE_EQ(record.m_dVersion, key == m_strKey ? 2.75 : 3.25) << key;
    // The update page that was opened must carry the version written with a point, not with a
    // comma.
    EXPECT_NE(m_home.Opened().find("&version=2.75\n"), std::string::npos) << m_home.Opened();
}

} // namespace
