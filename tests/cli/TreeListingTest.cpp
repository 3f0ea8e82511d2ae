// `toolshed --list` as a whole program on the sample machine, built afresh in a temporary folder.

#include "EngineHarness.h"
#include "support/ChildProcess.h"
#include "support/DemoMachine.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <regex>
#include <sstream>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class TreeListingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new DemoMachine;
        ASSERT_TRUE(s_dir->Built());
        s_home = s_dir->Home();
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }

    // The program on the sample machine (or another engine file).
    static ChildProcess::EnvChanges Machine(const std::string& engine = TOOLSHED_ENGINE_FILE) {
        return {{"TOOLSHED_HOME", s_home},
                {"TOOLSHED_REGISTRY", s_home + "/system.reg"},
                {"TOOLSHED_ENGINE", engine}};
    }
    struct Run {
        int exitCode;
        std::string out;
        std::string err;
    };
    static Run List(const std::vector<std::string>& args,
                    const ChildProcess::EnvChanges& env = Machine()) {
        std::vector<std::string> all = {"--list"};
        all.insert(all.end(), args.begin(), args.end());
        ChildProcess program(TOOLSHED_EXECUTABLE, all, env);
        const int exitCode = program.Wait();
        return {exitCode, program.Out(), program.Err()};
    }
    // The listing with the machine's folder, its registry-key form, the folder as a tool set's
    // key name gives it (upper case) and the dates of the installer's runs put as placeholders,
    // the same in any clone.
    static std::string Placeheld(std::string text) {
        const std::string root = s_home + "/machine";
        std::string rootUpper;
        for (const char c : root)
            rootUpper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::string rootKey = rootUpper;
        std::replace(rootKey.begin(), rootKey.end(), '/', '|');
        for (const auto& [from, to] : {std::pair{root, std::string("@DEMO_ROOT@")},
                                       std::pair{rootKey, std::string("@DEMO_ROOT_KEY@")},
                                       std::pair{rootUpper, std::string("@DEMO_ROOT_UPPER@")}}) {
            for (std::size_t at = text.find(from); at != std::string::npos;
                 at = text.find(from, at + to.size()))
                text.replace(at, from.size(), to);
        }
        return std::regex_replace(text, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d)"), "@DATE@");
    }

    // A text listing without the Build Tools branches.
    static std::string WithoutBuildTools(const std::string& text) {
        std::istringstream lines(text);
        std::string kept;
        std::size_t branchIndent = std::string::npos;
        for (std::string line; std::getline(lines, line);) {
            const std::size_t indent = std::min(line.find_first_not_of(' '), line.size());
            if (indent <= branchIndent)
                branchIndent = line.compare(indent, std::string::npos, "Build Tools") == 0
                                   ? indent
                                   : std::string::npos;
            if (branchIndent == std::string::npos)
                kept += line + '\n';
        }
        return kept;
    }

    static inline DemoMachine* s_dir = nullptr;
    static inline std::string s_home;
};

TEST_F(TreeListingTest, TheSampleMachinesJsonIsTheCheckedInOne) {
    const Run run = List({"--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string expected =
        ReadFileText(TOOLSHED_SOURCE_DIR "/tests/cli/expected/demo-list.json");
    const std::string actual = Placeheld(run.out);
    if (actual != expected)
        WriteFileText(TOOLSHED_BINARY_DIR "/demo-list.actual.json", actual);
    EXPECT_EQ(actual, expected) << "the listing is in " TOOLSHED_BINARY_DIR
                                   "/demo-list.actual.json";
}

TEST_F(TreeListingTest, AListingChangesNeitherTheCatalogNorTheRegistryFile) {
    const std::string registry = ReadFileText(s_home + "/system.reg");
    const std::string catalog = ReadFileText(s_home + "/catalog.db");
    // The new components are offered, left unlinked, and the installations get default web
    // settings: all of it pending in the engine until the listing drops it.
    const Run first = List({"--json", "--detailed"});
    const Run second = List({"--json", "--detailed"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(second.out, first.out);
    EXPECT_EQ(ReadFileText(s_home + "/system.reg"), registry);
    EXPECT_EQ(ReadFileText(s_home + "/catalog.db"), catalog);
    EXPECT_FALSE(std::filesystem::exists(s_home + "/catalog.db-wal") &&
                 std::filesystem::file_size(s_home + "/catalog.db-wal") > 0);
    // The detailed pages, an installation's ending with its web-update block.
    EXPECT_THAT(first.out, HasSubstr("\"Tag Name:\""));
    EXPECT_THAT(first.out, HasSubstr("\"Auto Update:\""));
}

TEST_F(TreeListingTest, TheTextShowsCheckBoxesAndMarksAtAGlance) {
    const Run unlinked = List({});
    ASSERT_EQ(unlinked.exitCode, 0) << unlinked.err;
    EXPECT_THAT(unlinked.out, HasSubstr("Larkspur Workbench 4.0 Preview  (selected)\n"));
    EXPECT_THAT(unlinked.out, HasSubstr("\n  Northwind Tools\n    [ ] Flash Loader <1.0.3.0>  "
                                        "(new, disabled)\n    [ ] Trace Suite  (new, disabled)\n"
                                        "      Trace Capture <3.2.0.0>  (new, disabled)\n"));
    // The stored selection is written in lower case; the tool set is shared with 3.0, where
    // another one is selected.
    EXPECT_THAT(
        unlinked.out,
        HasSubstr("Larkspur Workbench 2.5\n  Build Tools\n    ZPX16\n"
                  "      [x] Bluefin Optimizing Toolchain\n        Compiler\n        Linker\n"
                  "      [ ] ZPX C Compiler  (disabled)\n        Assembler  (disabled)\n"
                  "        Compiler  (disabled)\n  Bluefin Labs\n"));

    // Linked, as after the user enabled the new components in the window (on a copy).
    ScopedTempDir copy;
    std::filesystem::copy(s_home, copy.Path(), std::filesystem::copy_options::recursive);
    ChildProcess::EnvChanges env = {{"TOOLSHED_HOME", copy.Path().string()},
                                    {"TOOLSHED_REGISTRY", copy.File("system.reg")},
                                    {"TOOLSHED_ENGINE", TOOLSHED_ENGINE_FILE}};
    {
        ScopedEnv home("TOOLSHED_HOME", copy.Path().c_str());
        ScopedEnv registry("TOOLSHED_REGISTRY", copy.File("system.reg").c_str());
        CEngineLibrary engine;
        engine.iDetectNewPlugIns(kDetectEnable);
    }
    const Run linked = List({"--detailed"}, env);
    ASSERT_EQ(linked.exitCode, 0) << linked.err;
    EXPECT_THAT(linked.out, HasSubstr("    [x] Trace Suite\n        Name: Trace Suite\n"));
    EXPECT_THAT(linked.out,
                HasSubstr("\n      Trace Capture <3.2.0.0>\n          Name: Trace Capture\n"));
    // Only the tool sets that are not their family's selection stay ghosted.
    EXPECT_THAT(WithoutBuildTools(linked.out), Not(HasSubstr("disabled")));
}

TEST_F(TreeListingTest, FailuresSayWhatWentWrong) {
    const Run noEngine = List({}, Machine(s_dir->File("missing-engine.so")));
    EXPECT_EQ(noEngine.exitCode, 1);
    EXPECT_EQ(noEngine.out, "");
    EXPECT_THAT(noEngine.err, HasSubstr("Unable to load DLL: " + s_dir->File("missing-engine.so")));

    const Run wrong = List({"--verbose"});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_THAT(wrong.err, HasSubstr("unknown argument --verbose"));
}

} // namespace
