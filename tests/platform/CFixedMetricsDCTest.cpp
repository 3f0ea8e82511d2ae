/*
 * Checks the device context used to lay out pages without a display: text is measured by fixed
 * rules, line height follows from the font, and each icon and text drawn is recorded with the font
 * and colours current at that moment.
 */
#include "platform/CFixedMetricsDC.h"

#include <gtest/gtest.h>

namespace {

TEST(CFixedMetricsDCTest, MeasuresLinesCharactersAndTabsByFixedRules) {
    struct Case {
        const char* text;
        UINT format;
        LONG width;
        LONG height;
    };
    // Seven pixels a character, lines of 10 pixels, tab stops every 56 pixels.
    const Case cases[] = {
        {"abc", 0, 21, 10},
        {"", 0, 0, 10},
        {"ab\nabcd\n", 0, 28, 30},
        {"a\tb", 0, 21, 10},
        {"a\tb", DT_EXPANDTABS, 63, 10},
        {"abcdefgh\tb", DT_EXPANDTABS, 119, 10},
        {"\xC3\xA9t\xC3\xA9", 0, 21, 10},
    };
    CFixedMetricsDC dc({0, 0, 400, 300});
    dc.SelectFont(CFontSpec::FromPixels(10, FW_BOLD, "Arial"));
    for (const Case& c : cases) {
        CRect rect{5, 7, 100, 100};
        // DT_CALCRECT only measures: the rect keeps its top left and takes the widest line's width
        // and the lines' height. "ab\nabcd\n" is 4 × 7 = 28 wide and three lines, 30, high, the
        // trailing newline counting a line. A tab is one character unless DT_EXPANDTABS moves on
        // to the next 56-pixel stop: "abcdefgh" reaches 56, the tab goes to 112, and "b" ends at
        // 119. The last text is three characters in five UTF-8 bytes and measures 21.
        EXPECT_EQ(dc.DrawText(c.text, rect, c.format | DT_CALCRECT), c.height) << c.text;
        EXPECT_EQ(rect, (CRect{5, 7, 5 + c.width, 7 + c.height})) << c.text;
    }
    EXPECT_TRUE(dc.Drawings().empty());
}

TEST(CFixedMetricsDCTest, PointSizesTakeNinetySixDotsPerInchAndALineOfFiveQuartersEm) {
    // Point sizes come in tenths at 96 dots per inch: 90 is 12 pixels, and a line of 12 × 5/4 =
    // 15; a pixel height, negative or not, is the line height as it stands.
    EXPECT_EQ(CFixedMetricsDC::LineHeight(CFontSpec::FromPoints(90, "Arial")), 15);
    EXPECT_EQ(CFixedMetricsDC::LineHeight(CFontSpec::FromPoints(120, "Arial")), 20);
    EXPECT_EQ(CFixedMetricsDC::LineHeight(CFontSpec::FromPixels(-17, FW_BOLD, "Arial")), 17);
}

TEST(CFixedMetricsDCTest, RecordsWhatIsDrawnWithTheColoursAndFontOfTheMoment) {
    CFixedMetricsDC dc({0, 0, 640, 480});
    EXPECT_EQ(dc.GetClientRect(), (CRect{0, 0, 640, 480}));
    // Setters and SelectFont return the value they replace, which lets a caller put it back
    // afterwards.
    EXPECT_EQ(dc.SetBkColor(dc.GetSysColor(COLOR_WINDOW)), RGB(255, 255, 255));
    dc.DrawIcon(15, 10, 141);
    const CFontSpec heading = CFontSpec::FromPixels(20, FW_BOLD, "Arial");
    const CFontSpec before = dc.SelectFont(heading);
    EXPECT_EQ(dc.SetTextColor(RGB(0, 0, 255)), RGB(0, 0, 0));
    CRect rect{55, 15, 630, 470};
    EXPECT_EQ(dc.DrawText("Plugin", rect, DT_NOCLIP), 20);
    EXPECT_EQ(dc.SelectFont(before), heading);

    ASSERT_EQ(dc.Drawings().size(), 2u);
    const CFixedMetricsDC::Drawn& icon = dc.Drawings()[0];
    EXPECT_EQ(icon.nIconId, 141u);
    EXPECT_EQ(icon.rect.left, 15);
    EXPECT_EQ(icon.rect.top, 10);
    const CFixedMetricsDC::Drawn& text = dc.Drawings()[1];
    EXPECT_EQ(text.strText, "Plugin");
    EXPECT_EQ(text.rect, (CRect{55, 15, 630, 470}));
    EXPECT_EQ(text.nFormat, DT_NOCLIP);
    EXPECT_EQ(text.textColor, RGB(0, 0, 255));
    EXPECT_EQ(text.font, heading);
}

} // namespace
