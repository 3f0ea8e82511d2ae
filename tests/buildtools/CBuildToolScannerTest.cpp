/*
 * Tests of CBuildToolScanner against registry files written through the ScannerTest fixture, whose
 * UseRegistry rewrites the file and resets the registry layer so the next scanner sees the new
 * text. Each test builds a scanner for a directory and then checks what it found: m_bFound and the
 * installation key path, the selection stored per family, and the tool sets, flattened to one line
 * each by DescribeToolsets. The last two tests show that while a CToolsetReadScope lives, tool
 * sets read by the first scan are reused by later scans, each of which still adds its own
 * installation's directories.
 */
#include "ScannerFixture.h"
#include "buildtools/CToolsetReadScope.h"

#include <climits>
#include <cstdio>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

namespace {

using ::testing::ElementsAre;

TEST_F(ScannerTest, ReadsTheNearestInstallationAndEveryToolSet) {
    // "/opt/lwb/ide/bin/" resolves to LWB_|OPT|LWB|IDE|, the nearest installation key, so the
    // selections and "/opt/lwb/include" of LWB_|OPT|LWB| are never used. "Docs" is no family name
    // and gives no record, and the Plugins key is no tool set.
    UseRegistry(RegistryText({
        Key("CGT_|OPT|ALT|", "\"ProductName\"=\"Alt\"\n\"Version\"=\"2.0\"\n"),
        Key("CGT_|OPT|ALT|\\ZPX1\\Build Tools\\Compiler", "\"CLSID\"=\"{C3}\"\n"),
        Key("CGT_|OPT|GEN|", "\"ProductName\"=\"Gen C\"\n\"Version\"=\"1.0\"\n"),
        Key("CGT_|OPT|GEN|\\ZPX1\\Build Tools\\Compiler",
            "\"1\"=\"/opt/gen/include\"\n\"CLSID\"=\"{C1}\"\n\"Zed\"=\"/opt/gen/zed\"\n"),
        Key("CGT_|OPT|GEN|\\ZPX1\\Build Tools\\linker", "\"CLSID\"=\"{L1}\"\n"),
        Key("CGT_|OPT|GEN|\\ZPX1\\Build Tools\\Assembler",
            "\"CLSID\"=\"{A1}\"\n\"a\"=\"/opt/gen/asm\"\n\"b\"=\"/opt/gen/asm2\"\n"),
        Key("CGT_|OPT|GEN|\\ZPX2\\Build Tools\\Compiler", "\"CLSID\"=\"{C2}\"\n"),
        Key("CGT_|OPT|GEN|\\Docs\\Build Tools\\Viewer"),
        Key("LWB_|OPT|LWB|\\ZPX1\\Build Tools", "@=\"CGT_|OPT|ALT|\"\n"),
        Key("LWB_|OPT|LWB|\\ZPX1\\Build Tools\\Compiler", "\"1\"=\"/opt/lwb/include\"\n"),
        Key("LWB_|OPT|LWB|IDE|\\ZPX1\\Build Tools",
            "@=\"SOFTWARE\\\\Halcyon Devices\\\\CGT_|OPT|GEN|\"\n"),
        Key("LWB_|OPT|LWB|IDE|\\ZPX1\\Build Tools\\Compiler",
            "\"1\"=\"/opt/lwb/ide/include\"\n\"2\"=\"/opt/lwb/ide/include/zpx1\"\n"),
        Key("LWB_|OPT|LWB|IDE|\\ZPX2\\Build Tools", "@=\"CGT_|OPT|ALT|\"\n"),
        Key("LWB_|OPT|LWB|IDE|\\Settings\\Build Tools", "@=\"CGT_|OPT|GEN|\"\n"),
        Key("Plugins\\HD_Probe", "\"File\"=\"/opt/p/probe.so\"\n"),
    }));

    const CBuildToolScanner scanner("/opt/lwb/ide/bin/");

    EXPECT_TRUE(scanner.m_bFound);
    EXPECT_EQ(scanner.GetInstallationKeyPath(), "Software\\Halcyon Devices\\LWB_|OPT|LWB|IDE|");
    // A family name is looked up in any letter case. ZPX3 has no key, so its selection is empty,
    // and "Settings" gives "" although it carries a "Build Tools" default, because it is no
    // family.
    EXPECT_EQ(scanner.GetSelection("ZPX1"), "CGT_|OPT|GEN|");
    EXPECT_EQ(scanner.GetSelection("zpx2"), "CGT_|OPT|ALT|");
    EXPECT_EQ(scanner.GetSelection("ZPX3"), "");
    EXPECT_EQ(scanner.GetSelection("Settings"), "");
    // Families in order, tool sets of a family in key order, tools without letter case; the
    // installation's directories of a tool come first and the numbers run on past CLSID.
    EXPECT_THAT(DescribeToolsets(scanner),
                ElementsAre("ZPX1 'Alt' '2.0' /OPT/ALT/: Compiler{{C3}} 1i=/opt/lwb/ide/include "
                            "2i=/opt/lwb/ide/include/zpx1",
                            "ZPX1 'Gen C' '1.0' /OPT/GEN/: Assembler{{A1}} 1t=/opt/gen/asm "
                            "2t=/opt/gen/asm2 Compiler{{C1}} 1i=/opt/lwb/ide/include "
                            "2i=/opt/lwb/ide/include/zpx1 3t=/opt/gen/include 4t=/opt/gen/zed "
                            "linker{{L1}}",
                            "ZPX2 'Gen C' '1.0' /OPT/GEN/: Compiler{{C2}}"));
    std::shared_ptr<const CToolsetInfo> gen;
    // Index 1 is the Gen C ZPX1 set, second in the order above. m_tools answers "COMPILER" here
    // and "Compiler" in a later test, so its lookup ignores letter case.
    ASSERT_EQ(scanner.GetToolset(1, gen), ERROR_SUCCESS);
    EXPECT_THAT(gen->m_tools.at("COMPILER")->GetSearchDirs(),
                ElementsAre("/opt/lwb/ide/include", "/opt/lwb/ide/include/zpx1", "/opt/gen/include",
                            "/opt/gen/zed"));
}

// "lwb_|..." is no installation key, so resolution walks up to "/opt/lwb/", which matches
// "LWB_|opt|Lwb|" regardless of case and is reported in upper case. The lower-case key is still
// read as a tool set, with its directory taken from the name after the first "_".
TEST_F(ScannerTest, OnlyAnUpperCaseLwbPrefixMakesAnInstallationKey) {
    UseRegistry(RegistryText({
        Key("lwb_|OPT|LWB|IDE|BIN|\\ZPX1\\Build Tools\\Compiler", "\"CLSID\"=\"{C}\"\n"),
        Key("LWB_|opt|Lwb|\\ZPX1\\Build Tools", "@=\"CGT_|T|\"\n"),
    }));

    const CBuildToolScanner scanner("/opt/lwb/ide/bin/");

    EXPECT_TRUE(scanner.m_bFound);
    EXPECT_EQ(scanner.GetInstallationKeyPath(), "Software\\Halcyon Devices\\LWB_|OPT|LWB|");
    EXPECT_EQ(scanner.GetSelection("ZPX1"), "CGT_|T|");
    EXPECT_THAT(DescribeToolsets(scanner),
                ElementsAre("ZPX1 '' '' /OPT/LWB/IDE/BIN/: Compiler{{C}}"));
}

TEST_F(ScannerTest, StoredSelectionLosesTheMakerKeyPathOnlyAtItsStart) {
    const struct {
        const char* stored; // the default value as the file writes it
        const char* selection;
    } cases[] = {
        {"@=\"software\\\\halcyon devices\\\\CGT_|T|\"", "CGT_|T|"},
        {"@=\"SOFTWARE\\\\Halcyon Devices\\\\CGT_|T|\"", "CGT_|T|"},
        {"@=\"CGT_|T|\"", "CGT_|T|"},
        {"@=\"X\\\\SOFTWARE\\\\Halcyon Devices\\\\CGT_|T|\"",
         "X\\SOFTWARE\\Halcyon Devices\\CGT_|T|"},
        {"", ""},
    };
    // Each row rewrites the file and builds a new scanner; a row with no default value still finds
    // the installation and reports an empty selection.
    for (const auto& c : cases) {
        UseRegistry(
            RegistryText({Key("LWB_|L|\\ZPX1\\Build Tools", std::string(c.stored) + "\n")}));
        const CBuildToolScanner scanner("/l/");
        EXPECT_TRUE(scanner.m_bFound) << c.stored;
        EXPECT_EQ(scanner.GetSelection("zpx1"), c.selection) << c.stored;
    }
}

TEST_F(ScannerTest, EachFamilyOfAToolSetInEitherLetterCaseGivesARecord) {
    UseRegistry(RegistryText({
        Key("CGT_|T|\\ZPX1\\Build Tools\\Compiler", "\"CLSID\"=\"{T1}\"\n"),
        Key("CGT_|T|\\zpx2\\Build Tools\\Compiler", "\"CLSID\"=\"{T2}\"\n"),
        Key("CGT_|U|\\zpx1\\Build Tools\\compiler", "\"CLSID\"=\"{U1}\"\n"),
        Key("LWB_|L|\\Zpx1\\Build Tools\\COMPILER", "\"1\"=\"/l/inc\"\n"),
    }));

    // The tools under LWB_|L| give no record of their own; the installation key only adds its
    // directories to the tool sets' matching tools.
    const CBuildToolScanner scanner("/l/");

    // The installation's directories reach a tool whatever the letter case of family and tool.
    EXPECT_THAT(DescribeToolsets(scanner), ElementsAre("ZPX1 '' '' /T/: Compiler{{T1}} 1i=/l/inc",
                                                       "zpx1 '' '' /U/: compiler{{U1}} 1i=/l/inc",
                                                       "zpx2 '' '' /T/: Compiler{{T2}}"));
}

// None of these families has an openable tool key under "Build Tools": ZPX1 has no subkey, ZPX2
// has no "Build Tools", ZPX3 keeps its values on "Build Tools" itself, and ZPX4 uses "Tools". The
// stored selection is still read.
TEST_F(ScannerTest, AFamilyWithoutAnOpenableToolGivesNoRecord) {
    UseRegistry(RegistryText({
        Key("CGT_|T|", "\"ProductName\"=\"T\"\n"),
        Key("CGT_|T|\\ZPX1\\Build Tools"),
        Key("CGT_|T|\\ZPX2"),
        Key("CGT_|T|\\ZPX3\\Build Tools", "\"CLSID\"=\"{X}\"\n\"1\"=\"/t/inc\"\n"),
        Key("CGT_|T|\\ZPX4\\Tools\\Compiler", "\"CLSID\"=\"{X}\"\n"),
        Key("LWB_|L|\\ZPX1\\Build Tools", "@=\"CGT_|T|\"\n"),
    }));

    const CBuildToolScanner scanner("/l/");

    EXPECT_TRUE(scanner.m_bFound);
    EXPECT_EQ(scanner.GetToolsetCount(), 0);
    EXPECT_EQ(scanner.GetSelection("ZPX1"), "CGT_|T|");
}

// The third row shows that tool sets are listed even when no installation key matches the
// directory.
TEST_F(ScannerTest, WithoutTheInstallationsKeyNothingIsFound) {
    const std::string toolset = Key("CGT_|T|\\ZPX1\\Build Tools\\Compiler", "\"CLSID\"=\"{C}\"\n");
    const struct {
        const char* name;
        std::string text; // empty: no file at all
        int toolsets;
    } cases[] = {
        {"no registry file", "", 0},
        {"no maker key", "WINE REGISTRY Version 2\n[Software\\\\Other\\\\ZPX1] 1\n", 0},
        {"no installation key", RegistryText({toolset, Key("LWB_|OTHER|\\ZPX1\\Build Tools")}), 1},
    };
    for (const auto& c : cases) {
        // The file is removed first because an empty text means there must be no file at all; the
        // registry layer is then reset by hand, since UseRegistry always writes one.
        std::remove(m_path.c_str());
        if (!c.text.empty())
            WriteFileText(m_path, c.text);
        RegResetMachine();
        const CBuildToolScanner scanner("/l/");
        EXPECT_FALSE(scanner.m_bFound) << c.name;
        EXPECT_EQ(scanner.GetToolsetCount(), c.toolsets) << c.name;
        EXPECT_EQ(scanner.GetSelection("ZPX1"), "") << c.name;
    }
}

// The directory's own text is never tried as a key name, so a key literally named "/l/" is
// ignored.
TEST_F(ScannerTest, ADirectoryThatFindsNoInstallationKeyIsNeverOpenedAsAKeyName) {
    UseRegistry(RegistryText({Key("/l/\\ZPX1\\Build Tools", "@=\"CGT_|T|\"\n")}));

    const CBuildToolScanner scanner("/l/");

    EXPECT_FALSE(scanner.m_bFound);
    EXPECT_EQ(scanner.GetSelection("ZPX1"), "");
}

TEST_F(ScannerTest, GetToolsetOutsideTheListLeavesTheHolderAlone) {
    UseRegistry(RegistryText({
        Key("CGT_|T|\\ZPX1\\Build Tools\\Compiler"),
        Key("CGT_|U|\\ZPX1\\Build Tools\\Compiler"),
    }));
    auto scanner = std::make_unique<CBuildToolScanner>("/l/");
    ASSERT_EQ(scanner->GetToolsetCount(), 2);

    std::shared_ptr<const CToolsetInfo> first;
    ASSERT_EQ(scanner->GetToolset(0, first), ERROR_SUCCESS);
    std::shared_ptr<const CToolsetInfo> holder = first;
    for (int index : {-1, 2, INT_MAX, INT_MIN}) {
        // Any index outside 0 to count-1, including both int extremes, returns this code and
        // leaves the holder pointing where it did.
        EXPECT_EQ(scanner->GetToolset(index, holder), static_cast<LONG>(0x80040D00u)) << index;
        EXPECT_EQ(holder, first) << index;
    }
    ASSERT_EQ(scanner->GetToolset(1, holder), ERROR_SUCCESS);
    EXPECT_EQ(holder->m_strInstallDir, "/U/");
    // The holder now points at the second tool set, so the first is held only by the scanner and
    // by first.
    EXPECT_EQ(first.use_count(), 2); // the scanner's and ours, no longer the holder's

    // Tool sets are shared: after the scanner is gone, first stays valid with a count of 1, and
    // holder still reaches its tools.
    scanner.reset();
    EXPECT_EQ(first.use_count(), 1);
    EXPECT_EQ(holder->m_tools.at("Compiler")->m_strName, "Compiler");
}

// B selects a tool set that does not exist but still lists T, with only T's directories. Running
// with and without a scope must give the same lines, so a shared read must never carry A's
// directories into B.
TEST_F(ScannerTest, InstallationsSharingAToolSetEachSeeItWithTheirOwnDirectories) {
    UseRegistry(RegistryText({
        Key("CGT_|T|", "\"ProductName\"=\"T\"\n"),
        Key("CGT_|T|\\ZPX1\\Build Tools\\Compiler", "\"1\"=\"/t/inc\"\n"),
        Key("LWB_|A|\\ZPX1\\Build Tools", "@=\"CGT_|T|\"\n"),
        Key("LWB_|A|\\ZPX1\\Build Tools\\Compiler", "\"1\"=\"/a/inc\"\n\"2\"=\"/a/inc2\"\n"),
        Key("LWB_|B|\\ZPX1\\Build Tools", "@=\"CGT_|OTHER|\"\n"),
    }));

    // In one scope, as a tree build runs them, the tool set is read once for both.
    for (const bool shared : {false, true}) {
        std::optional<CToolsetReadScope> scope;
        if (shared)
            scope.emplace();
        const CBuildToolScanner a("/a/");
        const CBuildToolScanner b("/b/");

        EXPECT_EQ(a.GetInstallationKeyPath(), "Software\\Halcyon Devices\\LWB_|A|");
        EXPECT_EQ(b.GetInstallationKeyPath(), "Software\\Halcyon Devices\\LWB_|B|");
        EXPECT_EQ(a.GetSelection("ZPX1"), "CGT_|T|");
        EXPECT_EQ(b.GetSelection("ZPX1"), "CGT_|OTHER|");
        EXPECT_THAT(DescribeToolsets(a),
                    ElementsAre("ZPX1 'T' '' /T/: Compiler{} 1i=/a/inc 2i=/a/inc2 3t=/t/inc"));
        EXPECT_THAT(DescribeToolsets(b), ElementsAre("ZPX1 'T' '' /T/: Compiler{} 1t=/t/inc"));
    }
}

// After the file changes to "New", a scan inside the outer scope, even under a nested scope
// created after the change, still sees "Old". Once the outer scope ends, the next scan reads
// "New".
TEST_F(ScannerTest, AScopeKeepsWhatItsFirstScanReadAndNoLonger) {
    const auto toolsets = [] { return DescribeToolsets(CBuildToolScanner("/a/")); };
    UseRegistry(RegistryText({Key("CGT_|T|", "\"ProductName\"=\"Old\"\n"),
                              Key("CGT_|T|\\ZPX1\\Build Tools\\Compiler"), Key("LWB_|A|")}));
    {
        const CToolsetReadScope scope;
        EXPECT_THAT(toolsets(), ElementsAre("ZPX1 'Old' '' /T/: Compiler{}"));
        UseRegistry(RegistryText({Key("CGT_|T|", "\"ProductName\"=\"New\"\n"),
                                  Key("CGT_|T|\\ZPX1\\Build Tools\\Compiler"), Key("LWB_|A|")}));
        const CToolsetReadScope inner;
        EXPECT_THAT(toolsets(), ElementsAre("ZPX1 'Old' '' /T/: Compiler{}"));
    }
    EXPECT_THAT(toolsets(), ElementsAre("ZPX1 'New' '' /T/: Compiler{}"));
}

} // namespace
