/*
 * A recording device context for checking page layouts. The colour and font setters swap in the
 * new value and return the old one. DrawIcon and DrawText append a Drawn record holding the
 * current colours and font. DrawText works out the height from the number of lines and the
 * selected font's line height. A DT_CALCRECT call only sets the rectangle's right and bottom edges
 * and records nothing.
 */
#include "platform/CFixedMetricsDC.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

constexpr int kTabCharacters = 8;
constexpr int kDotsPerInch = 96;
constexpr int kTenthsPerInch = 720;

} // namespace

CFixedMetricsDC::CFixedMetricsDC(CRect client, int charWidth)
    : m_client(client), m_nCharWidth(charWidth) {}

int CFixedMetricsDC::LineHeight(const CFontSpec& font) {
    // The pixel height may be given negative; its magnitude is used as the line height.
    if (font.nHeight != 0)
        return std::abs(font.nHeight);
    // Rounded to the nearest pixel: 90 tenths gives (8640 + 360) / 720 = 12, and then the line
    // height is (60 + 2) / 4 = 15.
    const int emHeight = (font.nPointSize * kDotsPerInch + kTenthsPerInch / 2) / kTenthsPerInch;
    return (emHeight * 5 + 2) / 4;
}

COLORREF CFixedMetricsDC::GetSysColor(int index) const {
    return index == COLOR_WINDOW ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

COLORREF CFixedMetricsDC::SetBkColor(COLORREF color) {
    return std::exchange(m_bkColor, color);
}

COLORREF CFixedMetricsDC::SetTextColor(COLORREF color) {
    return std::exchange(m_textColor, color);
}

CFontSpec CFixedMetricsDC::SelectFont(const CFontSpec& font) {
    return std::exchange(m_font, font);
}

void CFixedMetricsDC::DrawIcon(int x, int y, UINT iconId) {
    Drawn drawn;
    drawn.nIconId = iconId;
    drawn.rect = {x, y, x, y};
    drawn.textColor = m_textColor;
    drawn.bkColor = m_bkColor;
    drawn.font = m_font;
    m_drawn.push_back(drawn);
}

int CFixedMetricsDC::LineWidth(std::string_view line, bool expandTabs) const {
    const int tabWidth = kTabCharacters * m_nCharWidth;
    int width = 0;
    for (char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        // UTF-8 continuation bytes add no width, so each multibyte character counts once.
        if ((byte & 0xC0) == 0x80)
            continue;
        if (c == '\t' && expandTabs)
            width = (width / tabWidth + 1) * tabWidth;
        else
            width += m_nCharWidth;
    }
    return width;
}

int CFixedMetricsDC::DrawText(const std::string& text, CRect& rect, UINT format) {
    // An empty text still counts as one line.
    int lines = 1;
    int width = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line(text.data() + start,
                                    (end == std::string::npos ? text.size() : end) - start);
        width = std::max(width, LineWidth(line, (format & DT_EXPANDTABS) != 0));
        if (end == std::string::npos)
            break;
        ++lines;
        start = end + 1;
    }
    const int height = lines * LineHeight(m_font);
    if (format & DT_CALCRECT) {
        rect.right = rect.left + width;
        rect.bottom = rect.top + height;
        return height;
    }
    // The rectangle is recorded as it was given, and it is not changed by drawing.
    m_drawn.push_back({text, 0, rect, format, m_textColor, m_bkColor, m_font});
    return height;
}
