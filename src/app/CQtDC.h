#pragma once
// The device context of the window: draws with a QPainter what the information pages ask for.
// A font by pixel height is the cell height of GDI (ascent plus descent), a font by points is
// taken at 96 dots per inch, so a page is laid out in the same pixels on any screen; Qt scales
// the pixels to the screen. Text cells are filled with the background colour, as GDI's opaque
// mode does.

#include "platform/CDC.h"

#include <QFont>
#include <QPainter>

class CQtDC final : public CDC {
public:
    CQtDC(QPainter& painter, CRect client);

    // The Qt font that stands for a font spec ("Arial" and others are found through the
    // system's font substitution).
    static QFont FontOf(const CFontSpec& spec);

    COLORREF GetSysColor(int index) const override;
    COLORREF SetBkColor(COLORREF color) override;
    COLORREF SetTextColor(COLORREF color) override;
    CFontSpec SelectFont(const CFontSpec& font) override;
    void DrawIcon(int x, int y, UINT iconId) override;
    int DrawText(const std::string& text, CRect& rect, UINT format) override;
    CRect GetClientRect() const override { return m_client; }

private:
    QPainter& m_painter;
    CRect m_client;
    CFontSpec m_font = CFontSpec::FromPixels(16, FW_NORMAL, "System");
    COLORREF m_textColor;
    COLORREF m_bkColor;
};
