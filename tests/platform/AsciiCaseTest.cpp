#include "platform/AsciiCase.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

TEST(AsciiCaseTest, OnlyTheAsciiLettersFold) {
    // The neighbours of A-Z and a-z, and bytes of UTF-8 text, stay as they are.
    EXPECT_EQ(AsciiLowered("AZaz@[`{09_ \xC3\x84"), "azaz@[`{09_ \xC3\x84");
    EXPECT_EQ(AsciiUppered("AZaz@[`{09_ \xC3\xA4"), "AZAZ@[`{09_ \xC3\xA4");
    EXPECT_EQ(AsciiToLower(u'\u00C4'), u'\u00C4');
    EXPECT_EQ(AsciiToUpper(u'q'), u'Q');
}

TEST(AsciiCaseTest, ComparesAsFoldedUnsignedBytes) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"", "", 0},
        {"Install", "iNSTALL", 0},
        {"abc", "ABD", -1},
        {"ab", "ABC", -1}, // a shorter text before a longer one it begins
        {"_", "a", -1},    // letters fold to lower case: '_' (0x5F) sorts before them
        {"_", "A", -1},
        {"z", "\xC3\xA9", -1}, // bytes above 0x7F sort after ASCII
        {"\xC3\x89", "\xC3\xA9", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareIgnoringAsciiCase(c.a, c.b), c.order) << c.a << " " << c.b;
        EXPECT_EQ(CompareIgnoringAsciiCase(c.b, c.a), -c.order) << c.a << " " << c.b;
        EXPECT_EQ(EqualsIgnoringAsciiCase(c.a, c.b), c.order == 0) << c.a << " " << c.b;
    }
}

TEST(AsciiCaseTest, PrefixesAndUtf16NamesIgnoreCase) {
    EXPECT_TRUE(StartsWithIgnoringAsciiCase("HTTPS://x", "https://"));
    EXPECT_FALSE(StartsWithIgnoringAsciiCase("http:", "https://"));
    EXPECT_TRUE(StartsWithIgnoringAsciiCase("x", ""));
    EXPECT_TRUE(EqualsIgnoringAsciiCase(u"StringFileInfo", u"STRINGFILEINFO"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase(u"\u00E9", u"\u00C9"));
}

TEST(AsciiCaseTest, MapsFindKeysWhateverTheirCase) {
    std::map<std::string, int, CLessIgnoringAsciiCase> keys{{"LWB_|OPT|", 1}, {"lwb_|usr|", 2}};
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys.find("lwb_|opt|")->second, 1);
    EXPECT_EQ(keys.find(std::string_view("LWB_|USR|"))->second, 2);
    EXPECT_TRUE(keys.emplace("Lwb_|Opt|", 3).second == false);
}

} // namespace
