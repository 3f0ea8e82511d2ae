/*
 * Checks the command-line entry points one at a time. It covers how CToolshedCommandLineInfo turns
 * argv into m_args, how the help page path is derived from the executable's path, and which page
 * is picked when the derived one is absent. It also checks how RunLongOption answers --help,
 * --version and unknown long options before any mode runs. Long-option runs go through RunOption,
 * which captures both output streams into files so their full text can be compared.
 */
#include "cli/CToolshedCommandLineInfo.h"
#include "cli/LongOptions.h"
#include "engine/HelpPath.h"
#include "support/CapturedFile.h"

#include <cstdio>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Only the first argument loses one leading '/' or '-'. Later ones keep theirs, and "--r" becomes
// "-r" because just one character is dropped.
TEST(CToolshedCommandLineInfoTest, DropsOneLeadingDashOrSlashOnlyFromTheSwitch) {
    const char* slashFirst[] = {"toolshed", "/u", "/opt/a b", "-x"};
    CToolshedCommandLineInfo info;
    // argv[0] is not copied into m_args, so m_args starts with the switch.
    info.ParseCommandLine(static_cast<int>(std::size(slashFirst)), slashFirst);
    EXPECT_THAT(info.m_args, ElementsAre("u", "/opt/a b", "-x"));

    // An installer's values keep their dashes: a version "-1" is refused, not read as 1.
    const char* install[] = {"toolshed", "-i",   "/opt/x/lwb.exe", "-1",
                             "ZPX16",    "-SKU", "-Beta",          "R"};
    CToolshedCommandLineInfo values;
    values.ParseCommandLine(static_cast<int>(std::size(install)), install);
    EXPECT_THAT(values.m_args,
                ElementsAre("i", "/opt/x/lwb.exe", "-1", "ZPX16", "-SKU", "-Beta", "R"));

    // A lone "-", an empty string and "//x" after the switch are kept exactly as given.
    const char* dashes[] = {"toolshed", "--r", "ur", "-", "", "//x"};
    CToolshedCommandLineInfo other;
    other.ParseCommandLine(static_cast<int>(std::size(dashes)), dashes);
    EXPECT_THAT(other.m_args, ElementsAre("-r", "ur", "-", "", "//x"));
}

// Trace: "/a/b/c/toolshed" loses "toolshed", "c" and "b", leaving "/a", and
// "/docs/hlp/toolshed.html" is appended. With fewer than two folders to drop, as in "/a/toolshed"
// or a bare "toolshed", the prefix is empty. The 300-character folder must come through whole.
TEST(HelpPathTest, DropsTheFileNameAndTwoFolders) {
    struct Case {
        std::string executable;
        std::string expected;
    };
    const std::string longFolder(300, 'd');
    const Case cases[] = {
        {"/a/b/c/toolshed", "/a/docs/hlp/toolshed.html"},
        {"/a/toolshed", "/docs/hlp/toolshed.html"},
        {"/toolshed", "/docs/hlp/toolshed.html"},
        {"toolshed", "/docs/hlp/toolshed.html"},
        {"/" + longFolder + "/x/bin/toolshed", "/" + longFolder + "/docs/hlp/toolshed.html"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HelpFilePathFor(c.executable), c.expected) << c.executable;
}

// The predicate answers whether the derived page exists. On false the installed page under
// /usr/share/doc is returned; on true it is the page derived as in the test above.
TEST(HelpPathTest, FallsBackToTheInstalledPage) {
    const auto none = [](const std::string&) { return false; };
    const auto all = [](const std::string&) { return true; };
    EXPECT_EQ(ChooseHelpFile("/usr/bin/toolshed", none), "/usr/share/doc/toolshed/toolshed.html");
    EXPECT_EQ(ChooseHelpFile("/src/build/bin/toolshed", all), "/src/docs/hlp/toolshed.html");
}

struct LongOptionRun {
    std::optional<int> code;
    std::string out;
    std::string err;
};

// Prepends argv[0] so callers pass only the arguments. code stays nullopt when RunLongOption
// leaves the arguments to the modes.
LongOptionRun RunOption(std::vector<const char*> args) {
    const CapturedFile out, err;
    args.insert(args.begin(), "toolshed");
    LongOptionRun run;
    run.code = RunLongOption(static_cast<int>(args.size()), args.data(), out.Get(), err.Get());
    run.out = out.Contents();
    run.err = err.Contents();
    return run;
}

// Expected exit codes are 0 for --help and --version, and 2 for an unknown long option, which is
// named on err with nothing on out. Short switches, slash switches, file names, a lone "-" and no
// arguments at all are not treated as long options.
TEST(LongOptionsTest, HandledBeforeTheModes) {
    const LongOptionRun help = RunOption({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_THAT(help.out, StartsWith("Toolshed GUI:\nUsage:\ttoolshed\n"));
    // Every option LongOptions() returns must appear in the help text, so adding an option without
    // help text fails here.
    for (const LongOption& option : LongOptions())
        EXPECT_THAT(help.out, HasSubstr(std::string(option.name)));

    const LongOptionRun version = RunOption({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, std::string("toolshed ") + TOOLSHED_VERSION + "\n");

    const LongOptionRun unknown = RunOption({"--frobnicate"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_THAT(unknown.err, HasSubstr("--frobnicate"));
    EXPECT_EQ(unknown.out, "");

    for (const char* notLong : {"-i", "/?", "notes.txt", "-"})
        EXPECT_EQ(RunOption({notLong}).code, std::nullopt) << notLong;
    EXPECT_EQ(RunOption({}).code, std::nullopt);
}

} // namespace
