/*
 * Feeds the scanner registry files with wrongly typed, empty, oversized and oddly cased values and
 * names, and checks what it keeps. The helpers build sections for one installation, LWB_|L| with
 * family ZPX1, and one tool set, CGT_|T| with a single tool. Each case joins its sections after
 * the file header, rewrites the registry through the fixture and scans "/l/". It then compares the
 * described tool sets, the ZPX1 selection, and the file text, which must be unchanged.
 */
#include "ScannerFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

// An installation key with no values is enough for "/l/" to resolve, so m_bFound holds in each
// case that includes it.
const std::string kInstallation = Key("LWB_|L|\\ZPX1\\Build Tools");

std::string Tool(const std::string& values) {
    return Key("CGT_|T|\\ZPX1\\Build Tools\\Tool", values);
}

// The value is raw file text after "@=", so a case can pass a quoted string or a typed value such
// as dword.
std::string Selection(const std::string& value) {
    return Key("LWB_|L|\\ZPX1\\Build Tools", "@=" + value + "\n");
}

// What cannot be used is left out, the rest of the key is still read, and the file is never
// written.
TEST_F(ScannerTest, SkipsValuesItCannotUse) {
    // Expected outcomes: unusable directory values leave no gap, so "/a" and "/b" become 1 and 2.
    // A string is kept up to its first NUL, so "{C}\0junk" gives "{C}". A stored selection that
    // names no existing tool set is still returned as stored.
    const struct {
        const char* name;
        std::vector<std::string> sections;
        std::vector<std::string> toolsets;
        std::string selection;
    } cases[] = {
        {"product name and version that are no strings",
         {kInstallation, Key("CGT_|T|", "\"ProductName\"=dword:00000001\n\"Version\"=hex:31,00\n"),
          Tool("\"CLSID\"=\"{C}\"\n")},
         {"ZPX1 '' '' /T/: Tool{{C}}"},
         ""},
        {"binary CLSID",
         {kInstallation, Tool("\"CLSID\"=hex:7b,00,43,00,7d,00\n")},
         {"ZPX1 '' '' /T/: Tool{}"},
         ""},
        {"search directories that are no strings or empty",
         {kInstallation, Tool("\"1\"=dword:00000005\n\"2\"=\"/a\"\n\"3\"=hex:2f,00\n\"4\"=\"/b\"\n"
                              "\"5\"=\"\"\n\"6\"=str(7):\"/m\\0/n\\0\\0\"\n\"7\"=hex(0):\n")},
         {"ZPX1 '' '' /T/: Tool{} 1t=/a 2t=/b"},
         ""},
        {"an expandable string kept as written",
         {kInstallation, Tool("\"1\"=str(2):\"%HOME%/inc\"\n")},
         {"ZPX1 '' '' /T/: Tool{} 1t=%HOME%/inc"},
         ""},
        {"strings without their NUL or with more than one",
         {kInstallation,
          Key("CGT_|T|",
              "\"ProductName\"=hex(1):50,00,4e,00\n\"Version\"=hex(1):31,00,00,00,00,00\n"),
          Tool("\"CLSID\"=\"{C}\\0junk\"\n\"1\"=hex(1):2f,00,61,00\n\"2\"=\"/b\\0\\0\"\n")},
         {"ZPX1 'PN' '1' /T/: Tool{{C}} 1t=/a 2t=/b"},
         ""},
        {"an installation's directories that are no strings",
         {Key("LWB_|L|\\ZPX1\\Build Tools\\Tool", "\"1\"=hex:2f,00\n\"2\"=\"/l/inc\"\n"),
          Tool("\"1\"=\"/t/inc\"\n")},
         {"ZPX1 '' '' /T/: Tool{} 1i=/l/inc 2t=/t/inc"},
         ""},
        {"an empty selection", {Selection("\"\""), Tool("")}, {"ZPX1 '' '' /T/: Tool{}"}, ""},
        {"a selection that is no string",
         {Selection("dword:00000001"), Tool("")},
         {"ZPX1 '' '' /T/: Tool{}"},
         ""},
        {"a selection with doubled backslashes",
         {Selection("\"SOFTWARE\\\\Halcyon Devices\\\\\\\\CGT_|T|\""), Tool("")},
         {"ZPX1 '' '' /T/: Tool{}"},
         "\\CGT_|T|"},
        {"a selection with a trailing backslash",
         {Selection("\"SOFTWARE\\\\Halcyon Devices\\\\CGT_|T|\\\\\""), Tool("")},
         {"ZPX1 '' '' /T/: Tool{}"},
         "CGT_|T|\\"},
        {"a selection of a tool set that does not exist",
         {Selection("\"SOFTWARE\\\\Halcyon Devices\\\\CGT_|GONE|\""), Tool("")},
         {"ZPX1 '' '' /T/: Tool{}"},
         "CGT_|GONE|"},
        {"names in other letter cases",
         {Key("LWB_|L|\\zpx1\\BUILD TOOLS", "@=\"software\\\\HALCYON devices\\\\cgt_|t|\"\n"),
          Key("CGT_|T|", "\"productname\"=\"P\"\n\"VERSION\"=\"1\"\n"),
          Key("CGT_|T|\\ZPX1\\build tools\\Tool", "\"clsid\"=\"{C}\"\n\"1\"=\"/t\"\n")},
         {"ZPX1 'P' '1' /T/: Tool{{C}} 1t=/t"},
         "cgt_|t|"},
        {"key paths with doubled and trailing backslashes",
         {Key("\\LWB_|L|\\\\ZPX1\\Build Tools\\", "@=\"CGT_|T|\"\n"),
          Key("CGT_|T|\\\\ZPX1\\\\Build Tools\\Tool\\\\", "\"CLSID\"=\"{C}\"\n")},
         {"ZPX1 '' '' /T/: Tool{{C}}"},
         "CGT_|T|"},
    };
    for (const auto& c : cases) {
        std::string text = "WINE REGISTRY Version 2\n\n";
        for (const std::string& section : c.sections)
            text += section;
        UseRegistry(text);

        const CBuildToolScanner scanner("/l/");

        EXPECT_TRUE(scanner.m_bFound) << c.name;
        EXPECT_EQ(DescribeToolsets(scanner), c.toolsets) << c.name;
        EXPECT_EQ(scanner.GetSelection("ZPX1"), c.selection) << c.name;
        // The scanner only reads, so the file text must match what was written byte for byte.
        EXPECT_EQ(ReadFileText(m_path), text) << c.name;
    }
}

// Every value here is longer than 255 characters (300, 400, 1001 and 607), unlike the names
// limited in the next test, and each must come back whole.
TEST_F(ScannerTest, ValuesAreReadWhole) {
    const std::string product(300, 'p');
    const std::string clsid(400, 'c');
    const std::string dir = "/" + std::string(1000, 'd');
    const std::string selection = "CGT_|" + std::string(600, 'S') + "|";
    UseRegistry(RegistryText({
        Key("LWB_|L|\\ZPX1\\Build Tools",
            "@=\"SOFTWARE\\\\Halcyon Devices\\\\" + selection + "\"\n"),
        Key("LWB_|L|\\ZPX1\\Build Tools\\Tool", "\"1\"=\"" + dir + "\"\n"),
        Key("CGT_|T|", "\"ProductName\"=\"" + product + "\"\n"),
        Key("CGT_|T|\\ZPX1\\Build Tools\\Tool",
            "\"CLSID\"=\"" + clsid + "\"\n\"1\"=\"" + dir + "\"\n"),
    }));

    const CBuildToolScanner scanner("/l/");

    EXPECT_EQ(scanner.GetSelection("ZPX1"), selection);
    EXPECT_THAT(DescribeToolsets(scanner), ElementsAre("ZPX1 '" + product + "' '' /T/: Tool{" +
                                                       clsid + "} 1i=" + dir + " 2t=" + dir));
}

// The names are read through 255-character buffers: a longer one ends the list it is in.
TEST_F(ScannerTest, ALongNameEndsTheEnumerationOfItsKey) {
    const std::string longName(300, 'B'); // sorts before "CLSID"
    // Alpha keeps "1" but loses "Z", which comes after the long name; CLSID still shows, so it is
    // not taken from the cut-off list. A subkey name of exactly 255 characters also ends the tool
    // list, so Zulu is missing. "CGT_|" plus 250 letters is 255 characters, ending the top-level
    // list before CGT_|Z| and LWB_|L|, so nothing is found.
    UseRegistry(RegistryText({
        Key("CGT_|A|\\ZPX1\\Build Tools\\Alpha",
            "\"1\"=\"/a\"\n\"" + longName + "\"=\"/b\"\n\"CLSID\"=\"{A}\"\n\"Z\"=\"/z\"\n"),
        Key("CGT_|A|\\ZPX1\\Build Tools\\" + std::string(255, 'M')),
        Key("CGT_|A|\\ZPX1\\Build Tools\\Zulu"),
        Key("CGT_|" + std::string(250, 'M')),
        Key("CGT_|Z|\\ZPX1\\Build Tools\\Tool"),
        Key("LWB_|L|\\ZPX1\\Build Tools"),
    }));

    const CBuildToolScanner scanner("/l/");

    EXPECT_FALSE(scanner.m_bFound);
    EXPECT_THAT(DescribeToolsets(scanner), ElementsAre("ZPX1 '' '' /A/: Alpha{{A}} 1t=/a"));
}

} // namespace
