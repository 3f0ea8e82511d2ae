/*
 * Tests the UTF-8 helpers. They decode little-endian UTF-16 bytes, repair invalid UTF-8, and
 * convert between UTF-8 and std::u16string. Invalid input becomes U+FFFD rather than an error, so
 * each function still returns text.
 */
#include "platform/Utf8.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Each 16-bit unit is laid out low byte first, the order Utf16LeToUtf8 reads. The count passed is
// in units, not bytes.
std::string FromUnits(const std::vector<unsigned>& units) {
    std::vector<unsigned char> bytes;
    for (unsigned u : units) {
        bytes.push_back(static_cast<unsigned char>(u & 0xFF));
        bytes.push_back(static_cast<unsigned char>(u >> 8));
    }
    return Utf16LeToUtf8(bytes.data(), units.size());
}

TEST(Utf8Test, Utf16ConvertsPairsAndReplacesLoneSurrogates) {
    EXPECT_EQ(FromUnits({'A', 0xE9, 0x20AC}), "A\xC3\xA9\xE2\x82\xAC");
    // A high surrogate followed by a low one combines into one four-byte character.
    EXPECT_EQ(FromUnits({0xD83D, 0xDE00}), "\xF0\x9F\x98\x80");
    // A high surrogate not followed by a low one becomes U+FFFD, and the unit after it is still
    // decoded.
    EXPECT_EQ(FromUnits({0xD83D, 'x'}), "\xEF\xBF\xBDx");
    EXPECT_EQ(FromUnits({0xDE00}), "\xEF\xBF\xBD");
    EXPECT_EQ(FromUnits({0xD83D}), "\xEF\xBF\xBD");
    EXPECT_EQ(FromUnits({}), "");
}

TEST(Utf8Test, InvalidSequencesAreReplaced) {
    struct Case {
        std::string in;
        std::string out;
    };
    const std::string r = "\xEF\xBF\xBD";
    // Each byte of a rejected sequence is replaced on its own. So the value above U+10FFFF gives
    // four replacements, while the cut-off two-byte lead gives one.
    const Case cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9", "\xC3\xA9"},
        {"\xC3", r},
        {"\xC0\xAF", r + r},                 // overlong
        {"\xED\xA0\x80", r + r + r},         // surrogate
        {"\xF4\x90\x80\x80", r + r + r + r}, // above U+10FFFF
        {"a\xFF"
         "b",
         "a" + r + "b"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeValidUtf8(c.in), c.out);
}

TEST(Utf8Test, Utf16RoundTripsAndReplacesWhatIsNotText) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // U+FFFF is a noncharacter but still converts both ways unchanged.
    const Case cases[] = {
        {"", u""},
        {"A\xC3\xA9\xE2\x82\xAC", u"A\u00E9\u20AC"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xEF\xBF\xBF", u"\uFFFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
    // Each byte that is not part of a valid sequence is one U+FFFD, as MakeValidUtf8 has it.
    EXPECT_EQ(Utf8ToUtf16("a\xC3\xF0\x9F\x98z\xED\xA0\x80"),
              u"a\uFFFD\uFFFD\uFFFD\uFFFDz\uFFFD\uFFFD\uFFFD");
    // Lone surrogates in UTF-16, whether a low one with nothing before it or a high one at the
    // end, each become one replacement.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'x', char16_t(0xDC00), char16_t(0xD800)}),
              "x\xEF\xBF\xBD\xEF\xBF\xBD");
}

} // namespace
