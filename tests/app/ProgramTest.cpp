/*
 * Runs the built executable as a child process against a scripted engine that logs each call with
 * the caller's process id, then checks exit codes, output and the engine calls of each process.
 * Covers the command-line modes without a display, help and unknown options, engines that fail to
 * load, later starts handing their request to a first instance, starts that cannot show a window,
 * the executable's dynamic dependencies and a held named mutex. XDG_RUNTIME_DIR points at a fresh
 * folder per test, so instances of different tests never find each other.
 */
#include "cli/CModeRunner.h"
#include "cli/GuiModule.h"
#include "platform/NamedMutex.h"
#include "support/ChildProcess.h"
#include "support/EngineLoadFailures.h"
#include "support/ScopedEnv.h"
#include "support/ScopedTempDir.h"
#include "support/ScriptedEngine.h"

#include <algorithm>
#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// Without a display: a program that created its GUI here would abort.
const ChildProcess::EnvChanges kNoDisplay = {
    {"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};

class ProgramTest : public ::testing::Test {
protected:
    // Keeps the calls prefixed with this process id and a space, and strips the prefix.
    std::vector<std::string> CallsOf(pid_t pid) const {
        const std::string prefix = std::to_string(pid) + " ";
        std::vector<std::string> calls;
        for (const std::string& call : m_engine.CallsWithPid()) {
            if (call.compare(0, prefix.size(), prefix) == 0)
                calls.push_back(call.substr(prefix.size()));
        }
        return calls;
    }

    // Waits until `pid` has made `count` engine calls.
    bool WaitForCalls(pid_t pid, std::size_t count) const {
        // Polls every 50 ms for about 20 seconds and returns once `count` calls are seen, without
        // checking what they are.
        for (int i = 0; i < 400; ++i) {
            if (CallsOf(pid).size() >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    ScopedTempDir m_runtime;
    // Declared after m_runtime, whose folder must exist first.
    ScopedEnv m_runtimeEnv{"XDG_RUNTIME_DIR", m_runtime.Path().c_str()};
    ScriptedEngine m_engine{SCRIPTED_ENGINE_LIBRARY};
};

TEST_F(ProgramTest, ModesRunWithoutADisplay) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string out;
        std::string err;
        std::vector<std::string> calls;
    };
    const std::string usage = UsageText() + "\n";
    const std::vector<std::string> loadOnly = {"#load", "#unload"};
    // -? and -h print usage with exit 0 yet load the engine; -i with six values passes an empty
    // one before the last, with five it exits 2 after only loading; /u and -UR are accepted; -ur
    // or -r with an extra argument exit 2; --version makes no engine call.
    const std::vector<Case> cases = {
        {{"-?"}, 0, usage, "", {"#load", "bAbortDbUpdate()", "#unload"}},
        {{"-h", "more"}, 0, usage, "", {"#load", "bAbortDbUpdate()", "#unload"}},
        {{"-i", "/opt/lwb/bin/lwb", "2.50", "*", "PRO", "Workbench", "R-1"},
         0,
         "",
         "",
         {"#load", "bInstallLWB(/opt/lwb/bin/lwb, 2.50, *, PRO, Workbench, , R-1)", "#unload"}},
        {{"-i", "/opt/lwb/bin/lwb", "2.50", "*", "PRO", "Workbench"}, 2, "", usage, loadOnly},
        {{"/u", "/opt/lwb/bin/lwb", "2.60", "PRO", "PRO-2", "Workbench"},
         0,
         "",
         "",
         {"#load", "bUpdateLWB(/opt/lwb/bin/lwb, 2.60, PRO, PRO-2, Workbench)", "#unload"}},
        {{"-UR"}, 0, "", "", {"#load", "vUnRegAllPlgN()", "#unload"}},
        {{"-ur", "x"}, 2, "", usage, loadOnly},
        {{"-r", "x"}, 2, "", usage, loadOnly},
        {{"--version"}, 0, std::string("toolshed ") + TOOLSHED_VERSION + "\n", "", {}},
    };
    for (const Case& c : cases) {
        ChildProcess program(TOOLSHED_EXECUTABLE, c.args, kNoDisplay);
        const std::string where = c.args[0];
        EXPECT_EQ(program.Wait(), c.exitCode) << where << program.Err();
        EXPECT_EQ(program.Out(), c.out) << where;
        EXPECT_EQ(program.Err(), c.err) << where;
        EXPECT_EQ(CallsOf(program.Pid()), c.calls) << where;
    }
}

TEST_F(ProgramTest, HelpListsTheLongOptionsWithoutTheEngine) {
    ChildProcess program(TOOLSHED_EXECUTABLE, {"--help"}, kNoDisplay);
    EXPECT_EQ(program.Wait(), 0);
    // Unlike -? and -h, --help never loads the engine.
    EXPECT_THAT(program.Out(), StartsWith(UsageText()));
    EXPECT_THAT(m_engine.Calls(), IsEmpty());

    ChildProcess unknown(TOOLSHED_EXECUTABLE, {"--no-such-option"}, kNoDisplay);
    EXPECT_EQ(unknown.Wait(), 2);
}

TEST_F(ProgramTest, EngineThatCannotBeLoadedEndsWithExitCodeOne) {
    // Each failure exits 1 with its message as the only stderr line and nothing on stdout.
    for (const EngineLoadFailure& c : EngineLoadFailures(m_runtime)) {
        ChildProcess::EnvChanges env = kNoDisplay;
        env.push_back({"TOOLSHED_ENGINE", c.library});
        ChildProcess program(TOOLSHED_EXECUTABLE, {"-ur"}, env);
        EXPECT_EQ(program.Wait(), 1);
        EXPECT_EQ(program.Err(), c.message + "\n");
        EXPECT_EQ(program.Out(), "");
    }
}

TEST_F(ProgramTest, SecondStartActivatesTheFirstAndDashRMakesItRefresh) {
    ChildProcess first(TOOLSHED_EXECUTABLE, {});
    // The start's new-document step, then the tree's build.
    ASSERT_TRUE(WaitForCalls(first.Pid(), 4)) << first.Err();
    EXPECT_THAT(CallsOf(first.Pid()), ElementsAre("#load", "iDetectNewPlugIns(2)",
                                                  "bGetDbUpdateFlag()", "iGetCatalogCount(0)"));

    // The later starts reach the first with neither a display nor the window module.
    ChildProcess::EnvChanges noWindow = kNoDisplay;
    // A missing window module shows that a start which only hands over its request never needs
    // one.
    noWindow.push_back({"TOOLSHED_GUI_MODULE", m_runtime.File("libabsent_gui.so")});
    ChildProcess plain(TOOLSHED_EXECUTABLE, {}, noWindow);
    EXPECT_EQ(plain.Wait(), 0) << plain.Err();
    EXPECT_THAT(CallsOf(plain.Pid()), IsEmpty());

    ChildProcess document(TOOLSHED_EXECUTABLE, {"notes.txt"}, noWindow);
    EXPECT_EQ(document.Wait(), 0) << document.Err();
    EXPECT_THAT(CallsOf(document.Pid()), ElementsAre("#load", "bAbortDbUpdate()", "#unload"));
    // Activation leaves the first instance's engine calls untouched.
    EXPECT_EQ(CallsOf(first.Pid()).size(), 4u);

    ChildProcess refresh(TOOLSHED_EXECUTABLE, {"-r"}, noWindow);
    EXPECT_EQ(refresh.Wait(), 0) << refresh.Err();
    EXPECT_THAT(CallsOf(refresh.Pid()), ElementsAre("#load", "bAbortDbUpdate()", "#unload"));
    // -r makes the first instance unload the engine and repeat its start's calls; checked straight
    // after Wait, since the answer comes only once the refresh is done.
    EXPECT_THAT(CallsOf(first.Pid()),
                ElementsAre("#load", "iDetectNewPlugIns(2)", "bGetDbUpdateFlag()",
                            "iGetCatalogCount(0)", "#unload", "#load", "iDetectNewPlugIns(2)",
                            "bGetDbUpdateFlag()", "iGetCatalogCount(0)"));
    first.Terminate();
}

TEST_F(ProgramTest, RefreshOrUnknownArgumentWithoutAnInstanceStartsInteractively) {
    for (const char* arg : {"-r", "notes.txt"}) {
        m_engine.ClearCalls();
        ChildProcess program(TOOLSHED_EXECUTABLE, {arg});
        // With no instance to reach, the start first loads, aborts and unloads as a passing
        // request would, then runs interactively with a first start's four calls.
        ASSERT_TRUE(WaitForCalls(program.Pid(), 7)) << arg << program.Err();
        EXPECT_THAT(CallsOf(program.Pid()),
                    ElementsAre("#load", "bAbortDbUpdate()", "#unload", "#load",
                                "iDetectNewPlugIns(2)", "bGetDbUpdateFlag()",
                                "iGetCatalogCount(0)"))
            << arg;
        program.Terminate();
    }
}

TEST_F(ProgramTest, StartThatCannotShowTheWindowSaysWhyInOneLine) {
    const std::string absent = m_runtime.File("libabsent_gui.so");
    const std::string shared = m_runtime.File("shared");
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((shared + "/toolshed").c_str(), 0777), 0);
    // mkdir's mode is cut by the umask, so chmod opens the folder to all, which the start must
    // refuse.
    ASSERT_EQ(chmod((shared + "/toolshed").c_str(), 0777), 0);
    // No room in a socket address for the path below it.
    const std::string deep = m_runtime.File(std::string(120, 'd'));
    ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
    const std::string refused = "toolshed: cannot load the window module ";
    struct Case {
        ChildProcess::EnvChanges env;
        std::string start;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {{{"TOOLSHED_GUI_MODULE", absent}}, refused + absent + ": ", "No such file"},
        {{{"TOOLSHED_GUI_MODULE", FOREIGN_GUI_WITHOUT_ENTRY}},
         refused + FOREIGN_GUI_WITHOUT_ENTRY + ": not a window module of Toolshed: ",
         "ToolshedGuiModule"},
        {{{"TOOLSHED_GUI_MODULE", FOREIGN_GUI_OTHER_VERSION}},
         refused + FOREIGN_GUI_OTHER_VERSION + ": made for interface version " +
             std::to_string(kGuiInterfaceVersion + 1),
         "this program needs version " + std::to_string(kGuiInterfaceVersion)},
        {kNoDisplay, "toolshed: no display to show the window on", "DISPLAY"},
        {{{"XDG_RUNTIME_DIR", shared}},
         "toolshed: cannot look for a running Toolshed: " + shared + "/toolshed",
         "not a private folder"},
        {{{"XDG_RUNTIME_DIR", deep}},
         "toolshed: cannot look for a running Toolshed: the socket path " + deep,
         "too long"},
    };
    // Each case exits 1 with one newline-terminated stderr line that begins with its start and
    // contains its reason, and nothing on stdout.
    for (const Case& c : cases) {
        ChildProcess program(TOOLSHED_EXECUTABLE, {}, c.env);
        EXPECT_EQ(program.Wait(), 1) << c.start;
        const std::string err = program.Err();
        EXPECT_THAT(err, StartsWith(c.start));
        EXPECT_THAT(err, HasSubstr(c.reason));
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(err.back(), '\n') << err;
        EXPECT_EQ(program.Out(), "");
    }
    // No case reaches the engine.
    EXPECT_THAT(m_engine.Calls(), IsEmpty());
}

TEST_F(ProgramTest, ProgramLinksNoQtLibrary) {
    // Every NEEDED entry of the dynamic section must lack Qt, so Qt can only come in through a
    // module loaded at run time.
    ChildProcess readelf(TOOLSHED_READELF, {"--dynamic", TOOLSHED_EXECUTABLE});
    ASSERT_EQ(readelf.Wait(), 0) << readelf.Err();
    std::vector<std::string> needed;
    std::istringstream lines(readelf.Out());
    for (std::string line; std::getline(lines, line);) {
        if (line.find("(NEEDED)") != std::string::npos)
            needed.push_back(line);
    }
    EXPECT_THAT(needed, Not(IsEmpty()));
    EXPECT_THAT(needed, Each(Not(HasSubstr("Qt"))));
}

TEST_F(ProgramTest, HeldMutexWithoutAWindowEndsTheStartSilently) {
    // The test holds the named mutex while no instance listens; the start then exits 0 with
    // nothing on stderr and no engine call.
    NamedMutex held = NamedMutex::Create("LW_ToolshedMutex");
    ASSERT_FALSE(held.AlreadyExisted());
    ChildProcess program(TOOLSHED_EXECUTABLE, {});
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_EQ(program.Err(), "");
    EXPECT_THAT(m_engine.Calls(), IsEmpty());
}

} // namespace
