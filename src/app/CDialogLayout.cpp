/*
 * Measures a font once into two base units and converts dialog units to pixels from them;
 * TemplateFont swaps only the family, keeping the size.
 */
#include "app/CDialogLayout.h"

#include <QFontMetrics>
#include <QWidget>

namespace {

// The average width the way dialog templates measure it: the 52 letters, rounded.
int AverageCharWidth(const QFontMetrics& metrics) {
    const int width =
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Rounds the 52 letters' width divided by 52: a width of 338 gives 13, then (13 + 1) / 2 = 7.
    return (width / 26 + 1) / 2;
}

} // namespace

QFont CDialogLayout::TemplateFont(const QFont& base) {
    QFont font = base;
    font.setFamilies({"Liberation Sans", "Arial"});
    return font;
}

CDialogLayout::CDialogLayout(const QFont& font)
    : m_baseX(AverageCharWidth(QFontMetrics(font))), m_baseY(QFontMetrics(font).height()) {}

void CDialogLayout::Place(QWidget* widget, int x, int y, int cx, int cy) const {
    widget->setGeometry(Rect(x, y, cx, cy));
}
