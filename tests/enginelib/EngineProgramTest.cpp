/*
 * Runs the toolshed executable as a child process in its installer modes: -i or /I to install, -u
 * to update and -ur to unregister every plug-in. Afterwards a separately loaded engine reads the
 * catalog to check the result. Environment members point the program at the engine under test and
 * at an offscreen display. Toolshed returns the exit code, and OnlyInstallation reads back the
 * single installation that is expected, failing the test on any other count.
 */
#include "EngineHarness.h"
#include "support/CatalogLock.h"
#include "support/ChildProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The program's installer modes against the real engine, each run a process of its own.
class EngineProgramTest : public ::testing::Test {
protected:
    CEngineHome m_home;
    ScopedEnv m_engine{"TOOLSHED_ENGINE", TOOLSHED_ENGINE_FILE};
    ScopedEnv m_display{"QT_QPA_PLATFORM", "offscreen"};
    std::string m_strModule = m_home.Module("lwb/bin/lwb.exe");

    static int Toolshed(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), TOOLSHED_EXECUTABLE);
        return RunProcess(arguments);
    }
    // Returns an empty record when the catalog is empty, so the caller's field checks fail instead
    // of reading begin() of an empty map.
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
    // After the module come the version, processors, SKU, display name and registration.
    ASSERT_EQ(Toolshed({"-i", m_strModule, "2.00", "x86,arm", "Acme-1-2.0", "Bench", "R-1"}), 0);
    CCatalogRecord installed = OnlyInstallation();
    EXPECT_EQ(installed.m_strDisplayName, "Bench");
    EXPECT_THAT(installed.m_processors, ElementsAre("x86", "arm"));
    EXPECT_EQ(installed.m_properties["Registration"], "R-1");

    // A second install of the same module merges into the first: its processors and registration
    // are appended to those already stored.
    ASSERT_EQ(Toolshed({"/I", m_strModule, "2.00", "dsp", "Beta-2-2.0", "Bench", "R-2"}), 0);
    ASSERT_EQ(Toolshed({"-u", m_strModule, "3.00", "Acme-1-2.0", "Acme-1-3.0", "Bench 3"}), 0);
    std::string key;
    CCatalogRecord updated = OnlyInstallation(&key);
    EXPECT_EQ(updated.m_strDisplayName, "Bench 3");
    EXPECT_DOUBLE_EQ(updated.m_dVersion, 3.0);
    // The update replaces only the SKU it names, keeping Beta-2-2.0 from the second install.
    EXPECT_EQ(updated.m_strSku, "Acme-1-3.0,Beta-2-2.0");
    EXPECT_THAT(updated.m_processors, ElementsAre("x86", "arm", "dsp"));
    EXPECT_EQ(updated.m_properties["Registration"], "R-1,R-2");

    m_home.WriteRegistry({{"Probe", {{"File", m_home.Module("probe.dll")}, {"Processors", "*"}}}});
    {
        CEngineLibrary engine;
        engine.iDetectNewPlugIns(kDetectEnable);
    }
    EXPECT_THAT(OnlyInstallation().m_links, ElementsAre("Probe"));
    // -ur removes the link that detection made, while the installation itself stays.
    ASSERT_EQ(Toolshed({"-ur"}), 0);
    EXPECT_TRUE(OnlyInstallation().m_links.empty());
}

// Each refusal ends with exit code 1 and says why on standard error; the catalog keeps the one
// installation it had.
TEST_F(EngineProgramTest, InstallerInputThatIsRefused) {
    ASSERT_EQ(Toolshed({"-i", m_strModule, "2.00", "x86", "S-1", "Bench", "R-1"}), 0);
    const std::string folder = m_home.File("lwb/bin/");
    const std::string otherCase = m_home.Module("LWB/bin/lwb.exe");
    const std::string bar = m_home.Module("a|b/lwb.exe");
    const std::string longPath = "/" + std::string(10000, 'p') + "/lwb.exe";
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> told;
    };
    const std::vector<std::string> notAVersion = {"is not a version number"};
    // The cases cover versions that are negative, use a decimal comma, are nan, inf, overflowing
    // or empty. They also cover a module path differing only in case, a path with "|", a folder, a
    // missing file, an empty path, a path too long for a key, and an update of a module never
    // installed.
    const std::vector<Case> cases = {
        {{"-i", m_strModule, "-1", "ZPX16", "-SKU", "-Beta", "R"}, {"\"-1\" is not a version"}},
        {{"-i", m_strModule, "5,00", "x86", "", "", ""}, notAVersion},
        {{"-i", m_strModule, "nan", "x86", "", "", ""}, notAVersion},
        {{"-i", m_strModule, "inf", "x86", "", "", ""}, notAVersion},
        {{"-i", m_strModule, "1e309", "x86", "", "", ""}, notAVersion},
        {{"-u", m_strModule, "", "S-1", "S-2", ""}, notAVersion},
        {{"-i", otherCase, "2.00", "x86", "", "Other", ""},
         {m_home.File("LWB/bin/"), folder, "installation key"}},
        {{"-u", otherCase, "2.00", "S-1", "S-2", "Other"},
         {m_home.File("LWB/bin/"), folder, "installation key"}},
        {{"-i", bar, "2.00", "x86", "", "Bar", ""}, {bar, "\"|\""}},
        {{"-i", folder, "2.00", "x86", "", "Folder", ""}, {"is a folder"}},
        {{"-i", m_home.File("nowhere/lwb.exe"), "2.00", "x86", "", "", ""},
         {"No such file or directory"}},
        {{"-i", "", "2.00", "x86", "", "", ""}, {"no program file given"}},
        {{"-i", longPath, "2.00", "x86", "", "", ""}, {"too long for an installation key"}},
        {{"-u", m_home.Module("other/lwb.exe"), "2.00", "A", "B", "Never installed"},
         {"no installation is registered at " + m_home.File("other/")}},
    };
    for (const Case& c : cases) {
        ChildProcess toolshed(TOOLSHED_EXECUTABLE, c.args);
        // Only the first 80 characters of the path go into the label, so the 10000-character case
        // stays readable.
        const std::string where = c.args[0] + " " + c.args[1].substr(0, 80) + " " + c.args[2];
        EXPECT_EQ(toolshed.Wait(), 1) << where;
        EXPECT_THAT(toolshed.Err(), HasSubstr("Unable to ")) << where;
        for (const std::string& part : c.told)
            EXPECT_THAT(toolshed.Err(), HasSubstr(part)) << where;
        // The existing installation is checked after every case, so no refusal may have changed
        // it.
        EXPECT_EQ(OnlyInstallation().m_strDisplayName, "Bench") << where;
    }
}

TEST_F(EngineProgramTest, ARelativePathFromADeletedWorkingFolderIsRefused) {
    const std::string gone = m_home.File("gone");
    std::filesystem::create_directory(gone);
    // The shell enters the folder, removes it, then runs toolshed with a relative module path, so
    // the working folder is gone when the path is resolved.
    ChildProcess shell("/bin/sh", {"-c",
                                   "cd \"$1\" && rmdir \"$1\" && exec \"$2\" -i lwb.exe 2.00 "
                                   "x86 S Name R",
                                   "sh", gone, TOOLSHED_EXECUTABLE});
    EXPECT_EQ(shell.Wait(), 1);
    EXPECT_THAT(shell.Err(), HasSubstr("the working folder is gone"));
    CEngineLibrary engine;
    EXPECT_EQ(engine.iGetCatalogCount(kCatalogInstallations), 0);
}

// The installer calls wait for the catalog as long as the engine waits for a busy one (seconds),
// then fail with the reason; nothing of them reaches the catalog later.
TEST_F(EngineProgramTest, ALockedCatalogFailsTheInstallerCalls) {
    m_home.WriteRegistry({{"Probe", {{"File", m_home.Module("probe.dll")}, {"Processors", "*"}}}});
    ASSERT_EQ(Toolshed({"-i", m_strModule, "2.00", "x86", "S-1", "Bench", "R-1"}), 0);
    {
        CEngineLibrary engine;
        engine.iDetectNewPlugIns(kDetectEnable);
    }
    const std::string other = m_home.Module("other/bin/lwb.exe");
    {
        // The lock is held while all three runs start and finish, and each must give up with the
        // locked-database reason.
        CatalogLock lock(m_home.Database());
        ChildProcess install(TOOLSHED_EXECUTABLE, {"-i", other, "3.00", "x86", "", "Other", ""});
        ChildProcess update(TOOLSHED_EXECUTABLE, {"-u", m_strModule, "3.00", "S-1", "S-2", "New"});
        ChildProcess unregister(TOOLSHED_EXECUTABLE, {"-ur"});
        for (ChildProcess* run : {&install, &update, &unregister}) {
            EXPECT_EQ(run->Wait(), 1);
            EXPECT_THAT(run->Err(), HasSubstr("catalog.db: database is locked"));
        }
    }
    // Once the lock is released, none of the three runs has left a trace: there is no second
    // installation, the name is unchanged and Probe is still linked.
    CCatalogRecord record = OnlyInstallation();
    EXPECT_EQ(record.m_strDisplayName, "Bench");
    EXPECT_THAT(record.m_links, ElementsAre("Probe"));
}

// -ur cannot do its work here: it says why instead of ending as if it had.
TEST_F(EngineProgramTest, UnregisterAllWithoutAUsableCatalogFails) {
    const std::string homeFile = m_home.File("home-file");
    std::ofstream(homeFile) << "a file, not a folder";
    struct Case {
        const char* what;
        std::function<void()> prepare;
        ChildProcess::EnvChanges env;
        std::string told;
    };
    // One case leaves text where catalog.db is expected, and the other points TOOLSHED_HOME at a
    // regular file; the message must name the file at fault.
    const std::vector<Case> cases = {
        {"not a database",
         [&] { std::ofstream(m_home.Database()) << "this is not a database, only some text"; },
         {},
         "catalog.db"},
        {"a home that is a file", [] {}, {{"TOOLSHED_HOME", homeFile}}, homeFile},
    };
    for (const Case& c : cases) {
        c.prepare();
        ChildProcess toolshed(TOOLSHED_EXECUTABLE, {"-ur"}, c.env);
        EXPECT_EQ(toolshed.Wait(), 1) << c.what;
        EXPECT_THAT(toolshed.Err(), HasSubstr("Unable to unregister the plug-ins: ")) << c.what;
        EXPECT_THAT(toolshed.Err(), HasSubstr(c.told)) << c.what;
    }
}

} // namespace
