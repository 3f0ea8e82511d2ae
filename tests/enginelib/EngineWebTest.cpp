/*
 * Tests the engine library's per-installation web settings: reading and writing the URL base,
 * section, day count and auto flag; creating defaults in bWebStartup; buffer-size limits; and the
 * URLs that bWebUpdate and bWebSupport hand to the opener, which m_home records. SetUp installs
 * one LWB module into a fresh engine and keeps the key of the catalog's first entry, which every
 * test then uses. Get reads the settings back through zeroed fixed-size buffers and copies them
 * into a Settings value.
 */
#include "EngineHarness.h"

#include <gtest/gtest.h>

namespace {

class EngineWebTest : public ::testing::Test {
protected:
    CEngineHome m_home;
    std::unique_ptr<CEngineLibrary> m_engine;
    std::string m_strKey;

    // The key is the catalog's first entry, so this relies on the new engine holding no
    // installation other than the one just registered.
    void SetUp() override {
        m_engine = std::make_unique<CEngineLibrary>();
        std::string module = m_home.Module("lwb/bin/lwb.exe");
        ASSERT_TRUE(
            m_engine->bInstallLWB(module.c_str(), "2.50", "x86", "Acme-1 2,Beta", "Main", "", ""));
        m_strKey = m_engine->Catalog(kCatalogInstallations).begin()->first;
    }

    struct Settings {
        BOOL bAuto = FALSE;
        int nDays = -1;
        std::string strUrlBase;
        std::string strSection;
    };
    // Both sizes go by pointer, so the engine can report the size it needs. The buffers start
    // zeroed, so a failed call leaves empty strings rather than garbage, and the strings are
    // copied even when ok is FALSE.
    BOOL Get(Settings& settings, DWORD urlBaseSize = kWebSettingSize,
             DWORD sectionSize = kWebSettingSize) {
        char urlBase[kWebSettingSize] = {};
        char section[kWebSettingSize] = {};
        BOOL ok = m_engine->bWebGetSetting(m_strKey.c_str(), &settings.bAuto, &settings.nDays,
                                           &urlBaseSize, urlBase, &sectionSize, section);
        settings.strUrlBase = urlBase;
        settings.strSection = section;
        return ok;
    }
    // Auto, day count and section are fixed here (TRUE, 7, "updates"), so only the base differs
    // between the tests that use it.
    void SetBase(const std::string& base) {
        ASSERT_TRUE(m_engine->bWebSetSetting(m_strKey.c_str(), TRUE, 7, base.c_str(), "updates"));
    }
};

// With 0, startup succeeds but writes nothing, so Get still fails. With 1, it writes the defaults.
// An unknown key makes startup fail. A later startup with 1 keeps stored values, so the 14 days
// survive.
TEST_F(EngineWebTest, StartupCreatesMissingDefaultsOnly) {
    Settings settings;
    EXPECT_FALSE(Get(settings));
    EXPECT_TRUE(m_engine->bWebStartup(m_strKey.c_str(), 0));
    EXPECT_FALSE(Get(settings));
    EXPECT_FALSE(m_engine->bWebStartup("LWB_|NOWHERE|", 1));

    EXPECT_TRUE(m_engine->bWebStartup(m_strKey.c_str(), 1));
    ASSERT_TRUE(Get(settings));
    EXPECT_EQ(settings.strUrlBase, kDefaultWebUrlBase);
    EXPECT_EQ(settings.strSection, kDefaultWebSection);
    EXPECT_EQ(settings.nDays, kDefaultWebDays);

    ASSERT_TRUE(m_engine->bWebSetSetting(m_strKey.c_str(), TRUE, 14, "https://a.example", "s"));
    EXPECT_TRUE(m_engine->bWebStartup(m_strKey.c_str(), 1));
    ASSERT_TRUE(Get(settings));
    EXPECT_EQ(settings.nDays, 14);
}

// Reading after a new CEngineLibrary is created shows the values were persisted rather than held
// in the old object. The catalog record shows the same values as text properties, with TRUE
// spelled out and the day count in decimal.
TEST_F(EngineWebTest, SettingsAreStoredAndShownInTheRecord) {
    ASSERT_TRUE(
        m_engine->bWebSetSetting(m_strKey.c_str(), TRUE, 14, "https://u.example/x", "apps/a"));
    m_engine.reset();
    m_engine = std::make_unique<CEngineLibrary>();
    Settings settings;
    ASSERT_TRUE(Get(settings));
    EXPECT_EQ(settings.bAuto, TRUE);
    EXPECT_EQ(settings.nDays, 14);
    EXPECT_EQ(settings.strUrlBase, "https://u.example/x");
    EXPECT_EQ(settings.strSection, "apps/a");

    auto properties = m_engine->Catalog(kCatalogInstallations).at(m_strKey).m_properties;
    EXPECT_EQ(properties["AutoLaunch"], "TRUE");
    EXPECT_EQ(properties["Frequency"], "14");
    EXPECT_EQ(properties["UrlBase"], "https://u.example/x");
    EXPECT_EQ(properties["Section"], "apps/a");
}

// kWebSettingSize - 1 characters plus the terminator fill the buffer exactly. kWebSettingSize
// characters are refused for either text.
TEST_F(EngineWebTest, TextsAtTheBufferLimits) {
    const std::string longest(kWebSettingSize - 1, 's');
    const std::string tooLong(kWebSettingSize, 's');
    EXPECT_FALSE(m_engine->bWebSetSetting(m_strKey.c_str(), FALSE, 1, tooLong.c_str(), "s"));
    EXPECT_FALSE(m_engine->bWebSetSetting(m_strKey.c_str(), FALSE, 1, "u", tooLong.c_str()));
    ASSERT_TRUE(
        m_engine->bWebSetSetting(m_strKey.c_str(), FALSE, 1, longest.c_str(), longest.c_str()));
    Settings settings;
    ASSERT_TRUE(Get(settings));
    EXPECT_EQ(settings.strUrlBase, longest);
    EXPECT_EQ(settings.strSection, longest);

    // A smaller buffer is refused and nothing is written past it.
    char urlBase[64];
    char section[64];
    std::memset(urlBase, 'x', sizeof urlBase);
    std::memset(section, 'x', sizeof section);
    // A 16-byte URL buffer is too small for the stored longest text. The call fails and reports
    // the size it needs (kWebSettingSize) through urlBaseSize. Bytes 16 to 63 stay 'x', and the
    // section buffer is left untouched as well.
    DWORD urlBaseSize = 16;
    DWORD sectionSize = 64;
    BOOL autoCheck = FALSE;
    int days = 0;
    EXPECT_FALSE(m_engine->bWebGetSetting(m_strKey.c_str(), &autoCheck, &days, &urlBaseSize,
                                          urlBase, &sectionSize, section));
    EXPECT_EQ(urlBaseSize, kWebSettingSize);
    EXPECT_EQ(std::string(urlBase + 16, 48), std::string(48, 'x'));
    EXPECT_EQ(std::string(section, 64), std::string(64, 'x'));
}

// Opened() logs each launch as "1\n" followed by the URL. Both pages get the same query. Example:
// the sku "Acme-1 2,Beta" from SetUp becomes "Acme-1%202%2CBeta" (blank becomes %20, comma becomes
// %2C).
TEST_F(EngineWebTest, UpdateAndSupportOpenTheirPageWithEscapedQuery) {
    SetBase("https://u.example/lwb");
    EXPECT_TRUE(m_engine->bWebUpdate(m_strKey.c_str()));
    EXPECT_TRUE(m_engine->bWebSupport(m_strKey.c_str()));

    std::string key;
    // Only '|' needs escaping in the key, as %7C. The other characters of the key pass unchanged.
    for (char c : m_strKey)
        key += c == '|' ? std::string("%7C") : std::string(1, c);
    const std::string query = "?key=" + key + "&sku=Acme-1%202%2CBeta&version=2.50\n";
    EXPECT_EQ(m_home.Opened(), "1\nhttps://u.example/lwb/updates" + query +
                                   "1\nhttps://u.example/lwb/support" + query);
}

// Schemes other than http(s), a blank, or an embedded newline each make both calls fail before
// anything is launched, so the log stays empty.
TEST_F(EngineWebTest, UrlBasesThatAreNotWebAddressesAreNotOpened) {
    for (const char* base : {"file:///etc/passwd", "javascript:alert(1)", "ftp://f.example",
                             "https://has blank.example", "https://x.example\n--new-window"}) {
        SetBase(base);
        EXPECT_FALSE(m_engine->bWebUpdate(m_strKey.c_str())) << base;
        EXPECT_FALSE(m_engine->bWebSupport(m_strKey.c_str())) << base;
    }
    EXPECT_EQ(m_home.Opened(), "");
}

// Shell metacharacters are accepted and arrive verbatim in a single opener launch. No "pwned" file
// appears in the working directory, so the URL was not run through a shell.
TEST_F(EngineWebTest, ShellCharactersReachTheOpenerAsOneArgument) {
    SetBase("https://x.example/a;touch${IFS}pwned&$(id)`id`'\"");
    EXPECT_TRUE(m_engine->bWebUpdate(m_strKey.c_str()));
    EXPECT_EQ(m_home.Opened().substr(0, 2), "1\n");
    EXPECT_NE(m_home.Opened().find("a;touch${IFS}pwned&$(id)`id`'\"/updates?"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

// An opener that exits nonzero ("false") or a path that does not exist makes the call fail. The
// second ScopedEnv replaces the first while both are alive.
TEST_F(EngineWebTest, FailingOpenerOrUnknownInstallationFails) {
    SetBase("https://u.example");
    ScopedEnv failing("TOOLSHED_OPEN_COMMAND", "false");
    EXPECT_FALSE(m_engine->bWebUpdate(m_strKey.c_str()));
    ScopedEnv missing("TOOLSHED_OPEN_COMMAND", m_home.File("no-such-opener").c_str());
    EXPECT_FALSE(m_engine->bWebSupport(m_strKey.c_str()));
    EXPECT_FALSE(m_engine->bWebUpdate("LWB_|NOWHERE|"));
}

} // namespace
