/*
 * Table-driven tests for the string helpers that map registry key names to directories and back.
 * They cover which names count as installation or family keys, how a key name becomes a directory,
 * replacing a byte regardless of letter case, finding the nearest installation key at or above a
 * directory, and removing the maker's key path from a stored selection. Each row's input is
 * streamed into the failure message so a failing row can be found. ResolveInstallationKey rewrites
 * its string argument in place, so its rows check both the returned flag and the string it leaves.
 */
#include "buildtools/BuildToolKeys.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(BuildToolKeysTest, InstallationAndFamilyKeys) {
    const struct {
        const char* name;
        BOOL installation;
        BOOL family;
    } cases[] = {
        {"LWB_|OPT|LWB|", TRUE, FALSE}, {"LWB_", TRUE, FALSE},      {"lwb_|OPT|X|", FALSE, FALSE},
        {"Lwb_|OPT|X|", FALSE, FALSE},  {"LWB|OPT|", FALSE, FALSE}, {"LWBX_|OPT|", FALSE, FALSE},
        {"XLWB_", FALSE, FALSE},        {"LWB", FALSE, FALSE},      {"CGT_|OPT|T|", FALSE, FALSE},
        {"ZPX1", FALSE, TRUE},          {"zpx2", FALSE, TRUE},      {"ZpX", FALSE, TRUE},
        {"ZP", FALSE, FALSE},           {"XZPX1", FALSE, FALSE},    {"", FALSE, FALSE},
    };
    // The rows pin the rules: an installation key must start with exactly upper-case "LWB_", and
    // nothing has to follow it, so "lwb_", "Lwb_", "LWB|" and "XLWB_" all fail. A family key
    // starts with "ZPX" in any letter case, so "ZP" and "XZPX1" fail.
    for (const auto& c : cases) {
        EXPECT_EQ(IsInstallationKey(c.name), c.installation) << c.name;
        EXPECT_EQ(IsFamilyKey(c.name), c.family) << c.name;
    }
}

// Text up to and including the first "_" is dropped, each "|" becomes "/", and a non-empty result
// gets a trailing "/" if it lacks one. So "A_B_|C|" loses only "A_" and gives "B_/C/", while
// "CGT_" leaves "" with nothing added.
TEST(BuildToolKeysTest, KeyNameToDirectory) {
    const struct {
        const char* name;
        const char* directory;
    } cases[] = {
        {"CGT_|OPT|TOOLS|GEN|", "/OPT/TOOLS/GEN/"},
        {"CGT_|OPT|TOOLS|GEN", "/OPT/TOOLS/GEN/"},
        {"lwb_|opt|x|", "/opt/x/"},
        {"A_B_|C|", "B_/C/"},
        {"CGT_", ""},
        {"CGT_|", "/"},
        // Without a prefix the whole name is the directory; no letter is dropped.
        {"|OPT|T|", "/OPT/T/"},
        {"Tools", "Tools/"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyNameToDirectory(c.name), c.directory) << c.name;
}

// The returned count is the number of bytes changed, and both letter cases match, so "BANana" with
// 'n' changes 'N' and 'n' for a count of 2. When find and replacement are the same letter nothing
// changes, not even the 'A' of "aAa".
TEST(BuildToolKeysTest, ReplaceCharNoCase) {
    const struct {
        const char* text;
        char find;
        char replacement;
        const char* expected;
        int count;
    } cases[] = {
        {"/opt/lwb/", '/', '|', "|opt|lwb|", 3},
        {"Banana", 'a', '_', "B_n_n_", 3},
        {"BANana", 'n', 'N', "BANaNa", 2},
        {"abc", 'x', 'y', "abc", 0},
        {"aAa", 'a', 'a', "aAa", 0},
        {"", '/', '|', "", 0},
        // "\xC3\xA9" is e-acute; its bytes are never taken for single characters.
        {"/caf\xC3\xA9/", '/', '|', "|caf\xC3\xA9|", 2},
        {"\xC3\xA9", '\xC3', 'x', "\xC3\xA9", 0},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(ReplaceCharNoCase(text, c.find, c.replacement), c.count) << c.text;
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

// On success the directory string is replaced by the matching key from the list; letter case is
// ignored and whole path parts are compared, so "/opt/lwbx/" does not match "LWB_|OPT|LWB|". The
// "/srv/..." row walks up six levels.
TEST(BuildToolKeysTest, ResolveInstallationKeyTakesTheNearestDirectoryAtOrAbove) {
    const std::vector<std::string> keys = {"LWB_|OPT|LWB|", "LWB_|OPT|LWB|IDE|", "LWB_|SRV|"};
    const struct {
        const char* directory;
        const char* key; // nullptr: not found
    } cases[] = {
        {"/opt/lwb/ide/bin/", "LWB_|OPT|LWB|IDE|"},
        {"/opt/lwb/ide/", "LWB_|OPT|LWB|IDE|"},
        {"/OPT/LWB/IDE/", "LWB_|OPT|LWB|IDE|"},
        {"/opt/lwb/tools/", "LWB_|OPT|LWB|"},
        // Without its trailing "/" the directory's own key is never tried.
        {"/opt/lwb/ide", "LWB_|OPT|LWB|"},
        {"/opt/lwbx/", nullptr},
        {"/opt/", nullptr},
        {"/", nullptr},
        {"", nullptr},
        {"/srv/a/b/c/d/e/f/", "LWB_|SRV|"},
    };
    for (const auto& c : cases) {
        std::string key = c.directory;
        EXPECT_EQ(ResolveInstallationKey(key, keys), c.key ? TRUE : FALSE) << c.directory;
        // On a miss the string must come back exactly as given.
        EXPECT_EQ(key, c.key ? c.key : c.directory) << c.directory;
    }
}

// "LWB_|" is the key of "/" itself, so "/opt/lwb/" reaches it only by walking all the way up; with
// no keys at all the string is left untouched.
TEST(BuildToolKeysTest, ResolveInstallationKeyWalksUpToTheRoot) {
    std::string key = "/opt/lwb/";
    EXPECT_TRUE(ResolveInstallationKey(key, {"LWB_|"}));
    EXPECT_EQ(key, "LWB_|");
    key = "/opt/lwb/";
    EXPECT_FALSE(ResolveInstallationKey(key, {}));
    EXPECT_EQ(key, "/opt/lwb/");
}

// The maker's key path is removed only at the very start, in any letter case, and only when a
// backslash follows it. With a doubled backslash only one separator goes, so "\\CGT_|T|" is left.
TEST(BuildToolKeysTest, WithoutMakerKeyPath) {
    const struct {
        const char* selection;
        const char* expected;
    } cases[] = {
        {"SOFTWARE\\Halcyon Devices\\CGT_|T|", "CGT_|T|"},
        {"software\\halcyon devices\\CGT_|T|", "CGT_|T|"},
        {"CGT_|T|", "CGT_|T|"},
        {"X\\SOFTWARE\\Halcyon Devices\\CGT_|T|", "X\\SOFTWARE\\Halcyon Devices\\CGT_|T|"},
        {"SOFTWARE\\Halcyon Devices\\", ""},
        {"SOFTWARE\\Halcyon Devices", "SOFTWARE\\Halcyon Devices"},
        {"SOFTWARE\\Halcyon DevicesX\\CGT_|T|", "SOFTWARE\\Halcyon DevicesX\\CGT_|T|"},
        {"SOFTWARE\\Halcyon Devices\\\\CGT_|T|", "\\CGT_|T|"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithoutMakerKeyPath(c.selection), c.expected) << c.selection;
}

} // namespace
