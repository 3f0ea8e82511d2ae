/*
 * Runs RunVersionInfo on version-resource test files and checks its JSON and text reports, and its
 * exit codes for a missing file and for a call with no files. It also checks that RunLongOption
 * sends --version-info to the same report. RunWith captures the exit code and both outputs of one
 * run in string streams. ReadAll reads back the temporary files that the long-option test passes
 * as its output and error streams.
 */
#include "cli/VersionReport.h"

#include "cli/LongOptions.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

const std::string kFixtures = TOOLSHED_PE_FIXTURES_DIR;

struct RunResult {
    int exitCode;
    std::string out;
    std::string err;
};

// Writing to string streams lets each test compare the whole output and error text at once.
RunResult RunWith(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = RunVersionInfo(args, out, err);
    return {exitCode, out.str(), err.str()};
}

TEST(VersionReportTest, JsonListsEveryFileWithItsTranslations) {
    const std::string all = kFixtures + "/VersionAll64.dll";
    const std::string two = kFixtures + "/VersionTwoTranslations.dll";
    const std::string none = kFixtures + "/VersionNone.dll";
    // "--json" sits between the file names, yet the report still has exactly three entries, in the
    // order the files were given.
    const RunResult run = RunWith({all, "--json", two, none});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    const nlohmann::json report = nlohmann::json::parse(run.out);
    ASSERT_EQ(report.size(), 3u);

    EXPECT_EQ(report[0]["file"], all);
    EXPECT_EQ(report[0]["open"], true);
    EXPECT_EQ(report[0]["fileVersion"], "1.2.3.4");
    EXPECT_EQ(report[0]["productVersion"], "5.6.7.8");
    EXPECT_EQ(report[0]["error"], nullptr);
    EXPECT_EQ(report[0]["translations"]["040904B0"].size(), 8u);
    EXPECT_EQ(report[0]["translations"]["040904B0"]["LegalCopyright"], "Copyright 2001");

    EXPECT_EQ(report[1]["open"], false);
    // Both pairs of the translation table (pefile shows only the last).
    EXPECT_EQ(report[1]["translations"]["040904B0"].size(), 8u);
    EXPECT_EQ(report[1]["translations"]["040704B0"].size(), 7u);
    EXPECT_FALSE(report[1]["translations"]["040704B0"].contains("ProductVersion"));
    EXPECT_EQ(report[1]["translations"]["040704B0"]["FileVersion"], "1.2.3.4 (de)");

    EXPECT_EQ(report[2]["open"], false);
    EXPECT_EQ(report[2]["fileVersion"], nullptr);
    // A file without a version resource still gets an entry: null versions, an empty translations
    // object, and the reason in "error".
    EXPECT_EQ(report[2]["translations"], nlohmann::json::object());
    EXPECT_EQ(report[2]["error"], "no version resource");
}

TEST(VersionReportTest, ExitCodes) {
    // One file that cannot be opened makes the exit code 1 and names that file on err, while the
    // JSON still lists both files.
    const RunResult missing =
        RunWith({kFixtures + "/VersionAll.dll", kFixtures + "/Missing.dll", "--json"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("Missing.dll: cannot open"), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(missing.out).size(), 2u);

    // With no file at all the exit code is 2, nothing is written to out, and err carries the usage
    // line.
    const RunResult usage = RunWith({"--json"});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_EQ(usage.out, "");
    EXPECT_NE(usage.err.find("--version-info FILE..."), std::string::npos);
}

TEST(VersionReportTest, TextShowsTheSameFacts) {
    const RunResult run =
        RunWith({kFixtures + "/VersionEmptyValue.dll", kFixtures + "/VersionNone.dll"});
    EXPECT_EQ(run.exitCode, 0);
    // Each file gets a header line and indented facts. An empty value keeps the space after its
    // colon, and a file with no resource gets a single line with the reason.
    const std::string expected =
        kFixtures +
        "/VersionEmptyValue.dll\n"
        "  open: yes\n"
        "  file version: 1.2.3.4\n"
        "  product version: 5.6.7.8\n"
        "  translation 040904B0\n"
        "    CompanyName: Halcyon Devices\n"
        "    FileDescription: Sample plug-in\n"
        "    FileVersion: 1.2.3.4\n"
        "    InternalName: sample\n"
        "    LegalCopyright: \n"
        "    OriginalFilename: sample.dll\n"
        "    ProductName: Larkspur Workbench\n"
        "    ProductVersion: 5.6.7.8\n" +
        kFixtures + "/VersionNone.dll\n  no version information: no version resource\n";
    EXPECT_EQ(run.out, expected);
}

std::string ReadAll(std::FILE* file) {
    // The report leaves the file position at the end of what it wrote, so the file is rewound
    // before it is read; this also lets each stream be read from its start.
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    return text;
}

TEST(VersionReportTest, IsTheProgramsVersionInfoOption) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out && err);
    const std::string file = kFixtures + "/VersionAll.dll";
    // The arguments are laid out as main would receive them, and the count of 4 passed below
    // matches this array's length.
    const char* argv[] = {"toolshed", "--version-info", file.c_str(), "--json"};
    EXPECT_EQ(RunLongOption(4, argv, out, err), 0);
    EXPECT_EQ(nlohmann::json::parse(ReadAll(out))[0]["fileVersion"], "1.2.3.4");
    EXPECT_EQ(ReadAll(err), "");
    std::fclose(out);
    std::fclose(err);
}

} // namespace
