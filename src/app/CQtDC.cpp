/*
 * Implements the CDC drawing calls on a borrowed QPainter. Font specs become pixel-sized QFonts,
 * and each selected font is set on the painter at once, because DrawText takes its metrics from
 * the painter's current font. Text and background colours are only stored by their setters; they
 * are turned into QColor at the next DrawText. DrawText either measures the text (DT_CALCRECT) or
 * paints it line by line, using the same tab-stop rule as LineWidth so that measured and painted
 * widths agree.
 */
#include "app/CQtDC.h"

#include "app/AppImages.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>
#include <QStringList>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr int kTabCharacters = 8;
constexpr int kDotsPerInch = 96;
constexpr int kTenthsPerInch = 720;

QColor ColorOf(COLORREF color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF ColorRef(const QColor& color) {
    return RGB(static_cast<BYTE>(color.red()), static_cast<BYTE>(color.green()),
               static_cast<BYTE>(color.blue()));
}

// A line's width with tabs at every eighth average character when expandTabs.
qreal LineWidth(const QFontMetricsF& metrics, const QString& line, bool expandTabs) {
    if (!expandTabs)
        return metrics.horizontalAdvance(line);
    // Tab stops are eight average character widths apart, counted from the line's start. With an
    // average width of 7, tab is 56; a piece 14 wide moves the next piece to floor(14/56)+1 = 1
    // stop, or 56. A piece ending exactly on 56 jumps to 112.
    const qreal tab = kTabCharacters * metrics.averageCharWidth();
    qreal width = 0;
    const QStringList pieces = line.split('\t');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            width = (std::floor(width / tab) + 1) * tab;
        width += metrics.horizontalAdvance(pieces[i]);
    }
    return width;
}

} // namespace

CQtDC::CQtDC(QPainter& painter, CRect client)
    : m_painter(painter), m_client(client), m_textColor(RGB(0, 0, 0)),
      m_bkColor(GetSysColor(COLOR_WINDOW)) {
    // The default "System" 16-pixel spec is set on the painter at once, so a DrawText before any
    // SelectFont measures with the font it draws with.
    m_painter.setFont(FontOf(m_font));
}

QFont CQtDC::FontOf(const CFontSpec& spec) {
    QFont font(QString::fromStdString(spec.strFaceName));
    // A weight of 0 means normal; any other value is passed straight to Qt's weight scale.
    font.setWeight(spec.nWeight == 0 ? QFont::Normal : static_cast<QFont::Weight>(spec.nWeight));
    if (spec.nHeight == 0) {
        // The 720 divisor treats nPointSize as tenths of a point and rounds to the nearest pixel
        // at 96 dpi. For example, 120 (12 pt) gives (11520+360)/720 = 16 px. The result is never
        // below 1.
        font.setPixelSize(
            std::max(1, (spec.nPointSize * kDotsPerInch + kTenthsPerInch / 2) / kTenthsPerInch));
        return font;
    }
    // A positive height is the cell, a negative one the character's em.
    const int height = std::abs(spec.nHeight);
    font.setPixelSize(height);
    if (spec.nHeight > 0) {
        // The pixel size is scaled down so the font's full line height fits the requested cell.
        // For example, asking 20 with a measured cell of 23 gives round(400/23) = 17.
        const qreal cell = QFontMetricsF(font).height();
        if (cell > height)
            font.setPixelSize(std::max(1, qRound(height * height / cell)));
    }
    return font;
}

COLORREF CQtDC::GetSysColor(int index) const {
    const QPalette palette = QGuiApplication::palette();
    // Any index other than COLOR_WINDOW answers with the palette's text colour.
    return index == COLOR_WINDOW ? ColorRef(palette.color(QPalette::Base))
                                 : ColorRef(palette.color(QPalette::Text));
}

COLORREF CQtDC::SetBkColor(COLORREF color) {
    // The previous value is returned, as the GDI setters do.
    return std::exchange(m_bkColor, color);
}

COLORREF CQtDC::SetTextColor(COLORREF color) {
    return std::exchange(m_textColor, color);
}

CFontSpec CQtDC::SelectFont(const CFontSpec& font) {
    m_painter.setFont(FontOf(font));
    return std::exchange(m_font, font);
}

void CQtDC::DrawIcon(int x, int y, UINT iconId) {
    // The icon pixmap is made at the device's pixel ratio so it stays sharp on scaled screens;
    // without a device the ratio is 1.
    const qreal ratio = m_painter.device() ? m_painter.device()->devicePixelRatioF() : 1.0;
    m_painter.drawPixmap(x, y, IconPixmap(iconId, kStandardIconSize, ratio));
}

int CQtDC::DrawText(const std::string& text, CRect& rect, UINT format) {
    const QFontMetricsF metrics(m_painter.font());
    const bool expandTabs = (format & DT_EXPANDTABS) != 0;
    const QStringList lines =
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).split('\n');
    // The line height is rounded up to whole pixels; both the returned height and the drawing
    // advance use it.
    const int lineHeight = qCeil(metrics.height());
    const int height = static_cast<int>(lines.size()) * lineHeight;
    // Measuring keeps left and top, sets right and bottom from the widest line, and draws nothing.
    if (format & DT_CALCRECT) {
        qreal width = 0;
        for (const QString& line : lines)
            width = std::max(width, LineWidth(metrics, line, expandTabs));
        rect.right = rect.left + qCeil(width);
        rect.bottom = rect.top + height;
        return height;
    }
    // save and restore keep the clip and pen set here from leaking into later painting.
    m_painter.save();
    if ((format & DT_NOCLIP) == 0)
        m_painter.setClipRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
    m_painter.setPen(ColorOf(m_textColor));
    const qreal tab = kTabCharacters * metrics.averageCharWidth();
    qreal y = rect.top;
    for (const QString& line : lines) {
        // Without DT_EXPANDTABS the whole line is one piece, and tabs are drawn as the font
        // renders them.
        const QStringList pieces = expandTabs ? line.split('\t') : QStringList{line};
        qreal x = rect.left;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                x = rect.left + (std::floor((x - rect.left) / tab) + 1) * tab;
            const qreal width = metrics.horizontalAdvance(pieces[i]);
            // The background is filled only under each piece's text, so the gaps left by tab jumps
            // keep what was there.
            m_painter.fillRect(QRectF(x, y, width, lineHeight), ColorOf(m_bkColor));
            // Text is drawn at its baseline, one ascent below the line's top.
            m_painter.drawText(QPointF(x, y + metrics.ascent()), pieces[i]);
            x += width;
        }
        y += lineHeight;
    }
    m_painter.restore();
    // The full text height is returned even when clipping hid part of it.
    return height;
}
