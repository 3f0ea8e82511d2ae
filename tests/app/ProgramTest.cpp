#include "cli/CModeRunner.h"
#include "platform/NamedMutex.h"
#include "support/ChildProcess.h"
#include "support/EngineLoadFailures.h"
#include "support/ScopedEnv.h"
#include "support/ScopedTempDir.h"
#include "support/ScriptedEngine.h"

#include <chrono>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Without a display: a program that created its GUI here would abort.
const ChildProcess::EnvChanges kNoDisplay = {
    {"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};

class ProgramTest : public ::testing::Test {
protected:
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
        for (int i = 0; i < 400; ++i) {
            if (CallsOf(pid).size() >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    ScopedTempDir m_runtime;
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
    EXPECT_THAT(program.Out(), StartsWith(UsageText()));
    EXPECT_THAT(m_engine.Calls(), IsEmpty());

    ChildProcess unknown(TOOLSHED_EXECUTABLE, {"--no-such-option"}, kNoDisplay);
    EXPECT_EQ(unknown.Wait(), 2);
}

TEST_F(ProgramTest, EngineThatCannotBeLoadedEndsWithExitCodeOne) {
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
    ASSERT_TRUE(WaitForCalls(first.Pid(), 3)) << first.Err();
    EXPECT_THAT(CallsOf(first.Pid()),
                ElementsAre("#load", "iDetectNewPlugIns(2)", "bGetDbUpdateFlag()"));

    ChildProcess plain(TOOLSHED_EXECUTABLE, {});
    EXPECT_EQ(plain.Wait(), 0) << plain.Err();
    EXPECT_THAT(CallsOf(plain.Pid()), IsEmpty());

    ChildProcess document(TOOLSHED_EXECUTABLE, {"notes.txt"});
    EXPECT_EQ(document.Wait(), 0) << document.Err();
    EXPECT_THAT(CallsOf(document.Pid()), ElementsAre("#load", "bAbortDbUpdate()", "#unload"));
    EXPECT_EQ(CallsOf(first.Pid()).size(), 3u);

    ChildProcess refresh(TOOLSHED_EXECUTABLE, {"-r"});
    EXPECT_EQ(refresh.Wait(), 0) << refresh.Err();
    EXPECT_THAT(CallsOf(refresh.Pid()), ElementsAre("#load", "bAbortDbUpdate()", "#unload"));
    EXPECT_THAT(CallsOf(first.Pid()),
                ElementsAre("#load", "iDetectNewPlugIns(2)", "bGetDbUpdateFlag()", "#unload",
                            "#load", "iDetectNewPlugIns(2)", "bGetDbUpdateFlag()"));
    first.Terminate();
}

TEST_F(ProgramTest, RefreshOrUnknownArgumentWithoutAnInstanceStartsInteractively) {
    for (const char* arg : {"-r", "notes.txt"}) {
        m_engine.ClearCalls();
        ChildProcess program(TOOLSHED_EXECUTABLE, {arg});
        ASSERT_TRUE(WaitForCalls(program.Pid(), 6)) << arg << program.Err();
        EXPECT_THAT(CallsOf(program.Pid()),
                    ElementsAre("#load", "bAbortDbUpdate()", "#unload", "#load",
                                "iDetectNewPlugIns(2)", "bGetDbUpdateFlag()"))
            << arg;
        program.Terminate();
    }
}

TEST_F(ProgramTest, HeldMutexWithoutAWindowEndsTheStartSilently) {
    NamedMutex held = NamedMutex::Create("LW_ToolshedMutex");
    ASSERT_FALSE(held.AlreadyExisted());
    ChildProcess program(TOOLSHED_EXECUTABLE, {});
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_EQ(program.Err(), "");
    EXPECT_THAT(m_engine.Calls(), IsEmpty());
}

} // namespace
