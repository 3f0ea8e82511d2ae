/*
 * Tests CModeRunner, which takes a parsed CToolshedCommandLineInfo and drives a scripted engine
 * library and a scripted message service. RunMode prepends the program name, parses and runs. Each
 * test then checks the engine's call log, the ModeResult flags and exit code, and the messages
 * shown. The cases cover every mode with exact, short and long argument lists, engines that
 * refuse, engines that cannot be loaded, and the exact usage text.
 */
#include "cli/CModeRunner.h"

#include "support/EngineLoadFailures.h"
#include "support/ScopedEnv.h"
#include "support/ScriptedEngine.h"
#include "support/ScriptedMessageService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Whether the usage text must be shown, and with which role: Usage for a help request, Report when
// a mode got the wrong number of arguments.
enum class Shows { Nothing, Usage, UsageAsFailure };

struct ModeCase {
    std::vector<const char*> argv;
    std::vector<std::string> calls;
    bool continueInteractive;
    int exitCode;
    bool refresh;
    Shows shows;
};

// ParseCommandLine takes a full argc/argv, so the program name is put in front of the test's
// arguments.
ModeResult RunMode(const std::vector<const char*>& args, IMessageService& messages) {
    std::vector<const char*> argv = {"toolshed"};
    argv.insert(argv.end(), args.begin(), args.end());
    CToolshedCommandLineInfo commandLine;
    commandLine.ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    return CModeRunner(messages).Run(commandLine);
}

std::string Describe(const std::vector<const char*>& argv) {
    std::string text;
    for (const char* arg : argv)
        text += std::string(" ") + arg;
    return text;
}

TEST(CModeRunnerTest, EveryModeWithEveryArgumentCount) {
    const std::vector<std::string> none;
    const std::vector<std::string> abort = {"bAbortDbUpdate()"};
    // Options are accepted with "-", "/" or no sign and in any letter case. Install needs exactly
    // six values and update exactly five; "-ur" and "-r" take none. The six install values fill
    // seven engine parameters, with an empty sixth ("Workbench, , R-77"). Help ignores whatever
    // follows it, while unknown options and plain names such as "notes.txt" or "-ir" fall through
    // to the interactive program.
    const std::vector<ModeCase> cases = {
        {{"-I", "/opt/lwb/bin/lwb", "2.50", "arm,x86", "PRO-1", "Workbench", "R-77"},
         {"bInstallLWB(/opt/lwb/bin/lwb, 2.50, arm,x86, PRO-1, Workbench, , R-77)"},
         false,
         0,
         false,
         Shows::Nothing},
        {{"i", "p", "v", "c", "s", "n"}, none, false, 2, false, Shows::UsageAsFailure},
        {{"-i", "p", "v", "c", "s", "n", "r", "extra"},
         none,
         false,
         2,
         false,
         Shows::UsageAsFailure},
        {{"/u", "/opt/lwb/bin/lwb", "2.60", "PRO-1", "PRO-2", "Workbench"},
         {"bUpdateLWB(/opt/lwb/bin/lwb, 2.60, PRO-1, PRO-2, Workbench)"},
         false,
         0,
         false,
         Shows::Nothing},
        {{"-u", "p", "v", "o", "n"}, none, false, 2, false, Shows::UsageAsFailure},
        {{"-u", "p", "v", "o", "n", "name", "extra"}, none, false, 2, false, Shows::UsageAsFailure},
        {{"-UR"}, {"vUnRegAllPlgN()"}, false, 0, false, Shows::Nothing},
        {{"-ur", "x"}, none, false, 2, false, Shows::UsageAsFailure},
        {{"-r"}, abort, true, 0, true, Shows::Nothing},
        {{"/R", "x"}, none, false, 2, false, Shows::UsageAsFailure},
        {{"-?"}, abort, false, 0, false, Shows::Usage},
        {{"/?", "-i", "a", "b", "c", "d", "e", "f"}, abort, false, 0, false, Shows::Usage},
        {{"h", "x"}, abort, false, 0, false, Shows::Usage},
        {{"-H"}, abort, false, 0, false, Shows::Usage},
        {{"notes.txt"}, abort, true, 0, false, Shows::Nothing},
        {{"-x", "-i"}, abort, true, 0, false, Shows::Nothing},
        {{"-"}, abort, true, 0, false, Shows::Nothing},
        {{"-ir"}, abort, true, 0, false, Shows::Nothing},
    };
    for (const ModeCase& c : cases) {
        // A new scripted engine for each case keeps the call log from carrying over between cases.
        ScriptedEngine engine(SCRIPTED_ENGINE_LIBRARY);
        ScriptedMessageService messages;
        const ModeResult result = RunMode(c.argv, messages);
        const std::string where = Describe(c.argv);

        // Every case loads and unloads the engine once, even a usage failure that makes no engine
        // call in between.
        std::vector<std::string> expected = {"#load"};
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        expected.push_back("#unload");
        EXPECT_EQ(engine.Calls(), expected) << where;
        EXPECT_EQ(result.continueInteractive, c.continueInteractive) << where;
        EXPECT_EQ(result.exitCode, c.exitCode) << where;
        EXPECT_EQ(result.refreshRequested, c.refresh) << where;
        if (c.shows == Shows::Nothing) {
            EXPECT_THAT(messages.Texts(), IsEmpty()) << where;
            continue;
        }
        ASSERT_EQ(messages.ShownMessages().size(), 1u) << where;
        const ScriptedMessageService::Shown& shown = messages.ShownMessages()[0];
        EXPECT_EQ(shown.text, UsageText()) << where;
        EXPECT_EQ(shown.type, MB_OK) << where;
        EXPECT_EQ(shown.role, c.shows == Shows::Usage ? MessageRole::Usage : MessageRole::Report)
            << where;
    }
}

// With no arguments the engine is never loaded, unlike "-" or a file name, which load it and call
// bAbortDbUpdate.
TEST(CModeRunnerTest, NoArgumentsLoadsNothing) {
    ScriptedEngine engine(SCRIPTED_ENGINE_LIBRARY);
    ScriptedMessageService messages;
    const ModeResult result = RunMode({}, messages);
    EXPECT_TRUE(result.continueInteractive);
    EXPECT_FALSE(result.refreshRequested);
    EXPECT_THAT(engine.Calls(), IsEmpty());
}

TEST(CModeRunnerTest, FailingEngineEndsWithExitCodeOneAndItsReason) {
    const std::string noReason = ": the engine gave no reason.";
    struct Case {
        const char* library;
        std::vector<const char*> argv;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {SCRIPTED_ENGINE_LIBRARY,
         {"-i", "p", "v", "c", "s", "n", "r"},
         "Unable to register the installation" + noReason},
        {SCRIPTED_ENGINE_LIBRARY,
         {"-u", "p", "v", "o", "n", "name"},
         "Unable to update the installation" + noReason},
        {SCRIPTED_ENGINE_OURS_LIBRARY,
         {"-i", "p", "v", "c", "s", "n", "r"},
         "Unable to register the installation: scripted refusal"},
        {SCRIPTED_ENGINE_OURS_LIBRARY,
         {"-u", "p", "v", "o", "n", "name"},
         "Unable to update the installation: scripted refusal"},
        {SCRIPTED_ENGINE_OURS_LIBRARY,
         {"-ur"},
         "Unable to unregister the plug-ins: scripted refusal"},
    };
    for (const Case& c : cases) {
        ScriptedEngine engine(c.library);
        // Install and update are made to fail by their answers. The shown text is the action's
        // prefix followed by either the engine's reason or the fixed no-reason tail, depending on
        // the library.
        engine.SetAnswer("bInstallLWB", 0);
        engine.SetAnswer("bUpdateLWB", 0);
        engine.SetAnswer("bGetErrorText", 1);
        ScriptedMessageService messages;
        const ModeResult result = RunMode(c.argv, messages);
        const std::string where = Describe(c.argv);
        EXPECT_FALSE(result.continueInteractive) << where;
        EXPECT_EQ(result.exitCode, kExitEngineFailure) << where;
        EXPECT_THAT(messages.Texts(), ElementsAre(c.shown)) << where;
    }
}

TEST(CModeRunnerTest, AnEngineWithNothingToTellSucceeds) {
    ScriptedEngine engine(SCRIPTED_ENGINE_OURS_LIBRARY);
    // The OURS library with its default answers lets both modes succeed without showing anything.
    for (const std::vector<const char*>& argv :
         {std::vector<const char*>{"-i", "p", "v", "c", "s", "n", "r"},
          std::vector<const char*>{"-ur"}}) {
        ScriptedMessageService messages;
        const ModeResult result = RunMode(argv, messages);
        EXPECT_EQ(result.exitCode, kExitSuccess) << Describe(argv);
        EXPECT_THAT(messages.Texts(), IsEmpty()) << Describe(argv);
    }
}

TEST(CModeRunnerTest, EngineThatCannotBeLoadedEndsTheProgram) {
    ScriptedEngine engine(SCRIPTED_ENGINE_LIBRARY);
    // Each way the engine can fail to load, set through TOOLSHED_ENGINE, ends the refresh, file
    // and help modes alike, with that failure's message as the only text; so the engine is loaded
    // before help is shown.
    for (const EngineLoadFailure& c : EngineLoadFailures(engine.Folder())) {
        ScopedEnv library("TOOLSHED_ENGINE", c.library.c_str());
        for (const char* mode : {"-r", "notes.txt", "-?"}) {
            ScriptedMessageService messages;
            const ModeResult result = RunMode({mode}, messages);
            EXPECT_FALSE(result.continueInteractive) << mode;
            EXPECT_EQ(result.exitCode, kExitEngineFailure) << mode;
            EXPECT_THAT(messages.Texts(), ElementsAre(c.message)) << mode;
        }
    }
}

TEST(UsageTextTest, EighteenLinesExactly) {
    const std::string expected =
        "Toolshed GUI:\n"
        "Usage:\ttoolshed\n"
        "\n"
        "Install/Merge LWB:\n"
        "Usage:\ttoolshed -i \"FullPathName\" \"SDK Version\" \"CPU Support LIST\" \"SKU\"\n"
        "\t \"Installation Name\" \"Registration Number\" \n"
        "\n"
        "Update LWB:\n"
        "Usage:\ttoolshed -u \"FullPathName\" \"SDK Version\" \"OLD-SKU\" \"NEW-SKU\" "
        "\"Installation Name\"\n"
        "\n"
        "Unregister all plugins:\n"
        "Usage:\ttoolshed -ur\n"
        "\n"
        "Force refresh:\n"
        "Usage:\ttoolshed -r\n"
        "\n"
        "Help:\n"
        "Usage:\ttoolshed -?";
    // The comparison is exact, including the trailing space after the registration number and the
    // missing final newline.
    EXPECT_EQ(UsageText(), expected);
}

} // namespace
