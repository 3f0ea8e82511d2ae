/*
 * Tests the engine's installer entry points and catalog reads against a temporary home. Installing
 * fills a record, a second install at the same path merges into it, and an update swaps one SKU
 * entry. Refused calls store nothing, and key reads fill a caller's buffer only when the key and
 * its NUL fit. The catalog must be an SQLite file in WAL mode with `user_version` 2, a
 * first-schema catalog is read with its rows kept, and foreign files fail every entry point
 * without being changed. Helpers open a fresh CEngineLibrary each time, so each read sees what
 * earlier engines left behind.
 */
#include "EngineHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <regex>
#include <sqlite3.h>

using ::testing::ElementsAre;

namespace {

// Builds the expected key: "LWB_" plus the folder, with '/' turned into '|' and every other
// character upper-cased. For example, "/h/lwb/bin/" gives "LWB_|H|LWB|BIN|". The cast to unsigned
// char keeps bytes above 127 valid input for toupper.
std::string KeyOf(const std::string& directory) {
    std::string key = "LWB_" + directory;
    for (char& c : key)
        c = c == '/' ? '|' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

class EngineInstallTest : public ::testing::Test {
protected:
    CEngineHome m_home;
    // Members initialise in declaration order, so m_home exists before these two use it.
    std::string m_strModule = m_home.Module("lwb/bin/lwb.exe");
    // The trailing "/" makes the key end in '|', as the engine's key for this module does.
    std::string m_strKey = KeyOf(m_home.File("lwb/bin/"));

    void Install(const char* cpus, const char* sku, const char* registration,
                 const char* version = "2.50", const char* name = "Workbench") {
        // Each install runs in its own engine, which is destroyed when this helper returns.
        CEngineLibrary engine;
        ASSERT_TRUE(
            engine.bInstallLWB(m_strModule.c_str(), version, cpus, sku, name, "", registration));
    }
    CCatalogRecord OnlyInstallation() {
        CEngineLibrary engine;
        auto installs = engine.Catalog(kCatalogInstallations);
        EXPECT_EQ(installs.size(), 1u);
        EXPECT_EQ(installs.begin()->first, m_strKey);
        // Returns an empty record when nothing was found, so begin() is never dereferenced on an
        // empty map.
        return installs.empty() ? CCatalogRecord() : installs.begin()->second;
    }
};

TEST_F(EngineInstallTest, InstallFillsEveryFieldOfTheRecord) {
    // "x86, arm" comes back as {"x86", "arm"}, so the blank after the comma is dropped.
    Install("x86, arm", "Acme-100-2.5", "R-1,R-2");
    CCatalogRecord record = OnlyInstallation();

    EXPECT_EQ(record.m_strFile, m_strModule);
    EXPECT_EQ(record.m_strDisplayName, "Workbench");
    EXPECT_DOUBLE_EQ(record.m_dVersion, 2.5);
    EXPECT_THAT(record.m_processors, ElementsAre("x86", "arm"));
    EXPECT_EQ(record.m_strSku, "Acme-100-2.5");
    EXPECT_EQ(record.m_properties["Registration"], "R-1,R-2");
    EXPECT_TRUE(record.m_links.empty());
    // The only installation is the one used last.
    EXPECT_EQ(record.m_dwFlags, kRecordFlagSelect);
    // The date follows the first ")" and a blank.
    std::size_t paren = record.m_strLastAccess.find(')');
    ASSERT_NE(paren, std::string::npos);
    // substr(paren + 2) skips the ")" and the blank, leaving only the date and time to match.
    EXPECT_TRUE(std::regex_match(record.m_strLastAccess.substr(paren + 2),
                                 std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d)")))
        << record.m_strLastAccess;
}

TEST_F(EngineInstallTest, InstallAtTheSamePathMerges) {
    Install("x86", "Acme-100-2.5", "R-1", "2.50", "First");
    // Merging keeps the first order and adds new entries once. Processors "arm,x86" add only arm,
    // giving x86, arm, and registrations "R-2,R-1" give R-1,R-2. Version and name are replaced by
    // the newer call.
    Install("arm,x86", "Acme-100-2.5,Beta-7-1.0", "R-2,R-1", "2.60", "Second");
    CCatalogRecord record = OnlyInstallation();

    EXPECT_THAT(record.m_processors, ElementsAre("x86", "arm"));
    EXPECT_EQ(record.m_strSku, "Acme-100-2.5,Beta-7-1.0");
    EXPECT_EQ(record.m_properties["Registration"], "R-1,R-2");
    EXPECT_DOUBLE_EQ(record.m_dVersion, 2.6);
    EXPECT_EQ(record.m_strDisplayName, "Second");
}

TEST_F(EngineInstallTest, UpdateReplacesTheOldSkuEntry) {
    Install("x86", "Acme-100-2.5,Beta-7-1.0", "");
    {
        CEngineLibrary engine;
        // The old SKU "Acme-100-2.5" is replaced in place, so "Beta-7-1.0" keeps second position.
        ASSERT_TRUE(engine.bUpdateLWB(m_strModule.c_str(), "3.00", "Acme-100-2.5", "Acme-100-3.0",
                                      "Updated"));
    }
    CCatalogRecord record = OnlyInstallation();
    EXPECT_EQ(record.m_strSku, "Acme-100-3.0,Beta-7-1.0");
    EXPECT_DOUBLE_EQ(record.m_dVersion, 3.0);
    EXPECT_EQ(record.m_strDisplayName, "Updated");
}

TEST_F(EngineInstallTest, RefusedInstallerCallsStoreNothing) {
    // A folder of 260 characters makes the derived key longer than the engine accepts.
    std::string tooDeep = m_home.File(std::string(260, 'd') + "/lwb.exe");
    CEngineLibrary engine;
    // Update fails when no installation exists at the path.
    EXPECT_FALSE(engine.bUpdateLWB(m_strModule.c_str(), "3.00", "A", "B", "Unknown"));
    // "two" is not a number, so the version is refused.
    EXPECT_FALSE(engine.bInstallLWB(m_strModule.c_str(), "two", "x86", "", "Bad version", "", ""));
    EXPECT_FALSE(engine.bInstallLWB("", "2.00", "x86", "", "No path", "", ""));
    EXPECT_FALSE(engine.bInstallLWB(tooDeep.c_str(), "2.00", "x86", "", "Long key", "", ""));
    EXPECT_EQ(engine.iGetCatalogCount(kCatalogInstallations), 0);
}

TEST_F(EngineInstallTest, KeysAtTheLimitFitAndLongerOnesAreRefused) {
    // The key is "LWB_" + the module's folder; make it exactly 255 characters.
    std::string folder = m_home.Path() + "/";
    // With folder size f including its trailing "/", adding 255-4-f-1 'k' characters and a "/"
    // gives a folder of 251 characters. "LWB_" plus that folder is then exactly 255.
    folder += std::string(255 - 4 - folder.size() - 1, 'k') + "/";
    std::string atLimit = m_home.Module(folder.substr(m_home.Path().size() + 1) + "lwb.exe");
    // The extra "x/" makes the key 257 characters, over the limit.
    std::string overLimit = m_home.Module(folder.substr(m_home.Path().size() + 1) + "x/lwb.exe");
    CEngineLibrary engine;
    ASSERT_TRUE(engine.bInstallLWB(atLimit.c_str(), "2.00", "x86", "", "Limit", "", ""));
    EXPECT_FALSE(engine.bInstallLWB(overLimit.c_str(), "2.00", "x86", "", "Over", "", ""));

    // Eight spare bytes filled with 'x' reveal any write past kCatalogKeySize.
    char key[kCatalogKeySize + 8];
    std::memset(key, 'x', sizeof key);
    DWORD size = kCatalogKeySize;
    CCatalogRecord record;
    ASSERT_TRUE(engine.bGetCatalogByNdx(kCatalogInstallations, 0, &size, key, &record));
    EXPECT_EQ(std::strlen(key), 255u);
    EXPECT_EQ(size, 255u);
    // The byte just past kCatalogKeySize is untouched, so the 255-character key and its NUL fit
    // inside the buffer.
    EXPECT_EQ(key[kCatalogKeySize], 'x');
}

TEST_F(EngineInstallTest, KeyThatDoesNotFitIsRefusedWithoutWritingPastTheBuffer) {
    Install("x86", "", "");
    CEngineLibrary engine;
    char key[kCatalogKeySize];
    std::memset(key, 'x', sizeof key);
    // Far smaller than the key, so the read must fail.
    DWORD size = 8;
    CCatalogRecord record;
    EXPECT_FALSE(engine.bGetCatalogByNdx(kCatalogInstallations, 0, &size, key, &record));
    // On failure only the first byte becomes NUL, the rest of the buffer is untouched, and size
    // reports the length needed including the NUL.
    EXPECT_EQ(key[0], '\0');
    EXPECT_EQ(std::string(key + 1, sizeof key - 1), std::string(sizeof key - 1, 'x'));
    EXPECT_EQ(size, m_strKey.size() + 1);
    EXPECT_TRUE(record.m_strDisplayName.empty());

    // Exactly the key and its NUL fit.
    DWORD exact = static_cast<DWORD>(m_strKey.size() + 1);
    EXPECT_TRUE(engine.bGetCatalogByNdx(kCatalogInstallations, 0, &exact, key, &record));
    EXPECT_EQ(key, m_strKey);
}

TEST_F(EngineInstallTest, OutOfRangeReadsFail) {
    Install("x86", "", "");
    CEngineLibrary engine;
    char key[kCatalogKeySize] = {};
    DWORD size = kCatalogKeySize;
    CCatalogRecord record;
    // The cases are a negative index, index 1 past the single installation, an empty plug-in
    // catalog, and kind 7, which no catalog uses.
    for (auto [kind, index] : {std::pair{kCatalogInstallations, -1},
                               {kCatalogInstallations, 1},
                               {kCatalogPlugins, 0},
                               {7, 0}})
        EXPECT_FALSE(engine.bGetCatalogByNdx(kind, index, &size, key, &record))
            << kind << " " << index;
    EXPECT_EQ(engine.iGetCatalogCount(7), 0);
}

TEST_F(EngineInstallTest, KeyLookupsFindTheInstallation) {
    Install("x86", "", "");
    CEngineLibrary engine;
    CCatalogRecord record;
    EXPECT_TRUE(engine.bGetCatalogByKey(kCatalogInstallations, m_strKey.c_str(), &record));
    EXPECT_EQ(record.m_strDisplayName, "Workbench");
    EXPECT_FALSE(engine.bGetCatalogByKey(kCatalogInstallations, "LWB_|NOWHERE|", &record));

    char key[kCatalogKeySize];
    DWORD size = kCatalogKeySize;
    // The key is derived from the module path and matches the one KeyOf builds.
    EXPECT_TRUE(engine.bGetKeyLWB(m_strModule.c_str(), &size, key));
    EXPECT_EQ(key, m_strKey);
}

TEST_F(EngineInstallTest, CatalogIsSqliteInWalModeWithItsSchemaVersion) {
    Install("x86", "", "");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(m_home.Database().c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    // Returns the first column of the first row, or "" when there is no row; the prepare result is
    // not checked.
    auto query = [&](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        std::string value;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return value;
    };
    EXPECT_EQ(query("PRAGMA journal_mode"), "wal");
    // The schema version of the current catalog is 2; the first-schema catalog below has 1.
    EXPECT_EQ(query("PRAGMA user_version"), "2");
    EXPECT_EQ(query("SELECT name FROM installations"), "Workbench");
    sqlite3_close(db);
}

// A catalog as the first schema wrote it.
constexpr const char* kFirstSchemaCatalog = R"sql(
PRAGMA application_id = 1414744132; PRAGMA user_version = 1;
CREATE TABLE installations(key TEXT PRIMARY KEY NOT NULL, file TEXT NOT NULL, name TEXT NOT NULL,
    version REAL NOT NULL, processors TEXT NOT NULL, sku TEXT NOT NULL,
    registration TEXT NOT NULL, help_file TEXT NOT NULL, description TEXT NOT NULL,
    access_time INTEGER NOT NULL, access_event TEXT NOT NULL);
CREATE TABLE plugins(key TEXT PRIMARY KEY NOT NULL, file TEXT NOT NULL, name TEXT NOT NULL,
    version REAL NOT NULL, processors TEXT NOT NULL, groups TEXT NOT NULL,
    help_file TEXT NOT NULL, description TEXT NOT NULL, sku TEXT NOT NULL);
CREATE TABLE links(
    install_key TEXT NOT NULL REFERENCES installations(key) ON DELETE CASCADE,
    plugin_key TEXT NOT NULL REFERENCES plugins(key) ON DELETE CASCADE,
    PRIMARY KEY(install_key, plugin_key)) WITHOUT ROWID;
CREATE INDEX links_by_plugin ON links(plugin_key);
CREATE TABLE web_settings(
    install_key TEXT PRIMARY KEY NOT NULL REFERENCES installations(key) ON DELETE CASCADE,
    auto_launch INTEGER NOT NULL, frequency INTEGER NOT NULL, url_base TEXT NOT NULL,
    section TEXT NOT NULL);
INSERT INTO installations VALUES('LWB_|OPT|A|', '/opt/a/lwb.exe', 'Bench', 2.5, 'x86', 'S-1',
    'R-1', '', '', 1700000000000, 'installed');
INSERT INTO plugins VALUES('Probe', '/opt/p.dll', 'Probe', 1.0, 'x86', 'Suite', '', '', '');
INSERT INTO plugins VALUES('Tracer', '/opt/t.dll', 'Tracer', 1.0, 'x86', '', '', '', '');
INSERT INTO links VALUES('LWB_|OPT|A|', 'Probe');
INSERT INTO links VALUES('LWB_|OPT|A|', 'Tracer');
INSERT INTO web_settings VALUES('LWB_|OPT|A|', 1, 7, 'https://u.example', 's');
)sql";

// A version-1 catalog written directly with SQL must load with its rows, links and web settings.
// Lower-case key arguments must still match, and keys written afterwards are stored upper-cased.
TEST_F(EngineInstallTest, ACatalogOfTheFirstSchemaKeepsItsRowsAndItsKeysLoseTheirCase) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_home.Database().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, kFirstSchemaCatalog, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    m_home.WriteRegistry({{"Probe", {{"File", m_home.Module("p.dll")}}},
                          {"Tracer", {{"File", m_home.Module("t.dll")}}}});
    {
        CEngineLibrary engine;
        auto installs = engine.Catalog(kCatalogInstallations);
        ASSERT_EQ(installs.size(), 1u);
        const CCatalogRecord& bench = installs.at("LWB_|OPT|A|");
        EXPECT_EQ(bench.m_strDisplayName, "Bench");
        EXPECT_THAT(bench.m_links, ElementsAre("Probe", "Tracer"));
        EXPECT_EQ(bench.m_properties.at("UrlBase"), "https://u.example");
        EXPECT_EQ(engine.iGetCatalogCount(kCatalogPlugins), 2);
        // Lower-case installation key and upper-case plug-in name both match the stored rows.
        EXPECT_TRUE(engine.bLinkPlugIns("lwb_|opt|a|", "TRACER", 0));
    }
    CEngineLibrary engine;
    EXPECT_THAT(engine.Catalog(kCatalogInstallations).at("LWB_|OPT|A|").m_links,
                ElementsAre("Probe"));
    ASSERT_EQ(sqlite3_open(m_home.Database().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // Only Probe stays linked, and the raw table now stores its key as 'PROBE'.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM links WHERE plugin_key = 'PROBE'", -1,
                                 &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 1);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(EngineInstallTest, MissingFolderIsCreated) {
    std::string nested = m_home.File("a/b/home");
    ScopedEnv home("TOOLSHED_HOME", nested.c_str());
    Install("x86", "", "");
    // The engine creates each missing folder of the home before writing catalog.db.
    EXPECT_TRUE(std::filesystem::exists(nested + "/catalog.db"));
}

// Files that are not a catalog of ours: every entry point fails and the file stays as it was.
struct ForeignFile {
    // Used as the suffix of the instantiated test's name.
    const char* name;
    const char* sql; // nullptr: raw bytes
    // Written as the whole file when sql is nullptr.
    const char* bytes;
};

class EngineForeignDatabaseTest : public EngineInstallTest,
                                  public ::testing::WithParamInterface<ForeignFile> {};

TEST_P(EngineForeignDatabaseTest, IsRefusedAndNeverOverwritten) {
    const ForeignFile& foreign = GetParam();
    if (foreign.sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_home.Database().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, foreign.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    } else {
        // Raw bytes replace the file without SQLite touching it.
        std::ofstream(m_home.Database(), std::ios::binary) << foreign.bytes;
    }
    // The file's bytes before any engine call, compared after the engine is destroyed.
    const std::string before = ReadFileText(m_home.Database());
    {
        CEngineLibrary engine;
        EXPECT_FALSE(engine.bInstallLWB(m_strModule.c_str(), "2.00", "x86", "", "Main", "", ""));
        EXPECT_EQ(engine.iGetCatalogCount(kCatalogInstallations), 0);
        EXPECT_EQ(engine.iDetectNewPlugIns(kDetectCountOnly), 0);
        DWORD flags = 0;
        // The update flag cannot be read from a file that is not our catalog.
        EXPECT_FALSE(engine.bGetDbUpdateFlag(&flags));
    }
    EXPECT_EQ(ReadFileText(m_home.Database()), before);
}

// Four files: plain text, a file holding only a database header string, a database of another
// program's tables, and one whose user_version is 99. The name lambda turns each case's name into
// the test name.
INSTANTIATE_TEST_SUITE_P(
    Files, EngineForeignDatabaseTest,
    ::testing::Values(
        ForeignFile{"Garbage", nullptr, "this is not a database, just text that is long enough"},
        ForeignFile{"TruncatedHeader", nullptr, "SQLite format 3"},
        ForeignFile{"OtherProgram", "CREATE TABLE notes(text); INSERT INTO notes VALUES('x');",
                    nullptr},
        ForeignFile{"NewerSchema",
                    "PRAGMA application_id = 1414744132; PRAGMA user_version = 99; "
                    "CREATE TABLE future(x);",
                    nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
