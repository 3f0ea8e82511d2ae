#pragma once
// A device context with fixed metrics that records what is drawn where, so that layouts can be
// checked to the pixel: every character (a UTF-8 sequence) is CharWidth() pixels wide; a line is
// as high as a pixel font's cell height, or for a font in points 5/4 of its em height at 96 dots
// per inch, as for a common sans face (9 points: a 12-pixel em, 15-pixel lines); a text has one
// line more than it has "\n"; with DT_EXPANDTABS a tab moves to the next multiple of eight
// characters, without it a tab is one character wide.

#include "platform/CDC.h"

#include <vector>

class CFixedMetricsDC : public CDC {
public:
    struct Drawn {
        // Empty for an icon.
        std::string strText;
        UINT nIconId = 0;
        // The rectangle given to DrawText, or the icon's top left.
        CRect rect;
        UINT nFormat = 0;
        COLORREF textColor = 0;
        COLORREF bkColor = 0;
        CFontSpec font;
    };

    explicit CFixedMetricsDC(CRect client, int charWidth = 7);

    static int LineHeight(const CFontSpec& font);
    int CharWidth() const { return m_nCharWidth; }
    CFontSpec SelectedFont() const { return m_font; }
    COLORREF TextColor() const { return m_textColor; }
    COLORREF BkColor() const { return m_bkColor; }
    // Every icon and text drawn, in order (measurements are not drawings).
    const std::vector<Drawn>& Drawings() const { return m_drawn; }

    COLORREF GetSysColor(int index) const override;
    COLORREF SetBkColor(COLORREF color) override;
    COLORREF SetTextColor(COLORREF color) override;
    CFontSpec SelectFont(const CFontSpec& font) override;
    void DrawIcon(int x, int y, UINT iconId) override;
    int DrawText(const std::string& text, CRect& rect, UINT format) override;
    CRect GetClientRect() const override { return m_client; }

private:
    int LineWidth(std::string_view line, bool expandTabs) const;

    CRect m_client;
    int m_nCharWidth;
    CFontSpec m_font = CFontSpec::FromPixels(16, FW_NORMAL, "System");
    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_bkColor = RGB(255, 255, 255);
    std::vector<Drawn> m_drawn;
};
