/*
 * Draws a fixed-height caption strip. SetCaption stores the text and schedules a repaint only when
 * it changes, and paintEvent fills the button face, a white cell exactly as wide and tall as the
 * text, the text, and a frame.
 */
#include "app/CCaptionPanel.h"

#include <QPainter>

namespace {

constexpr int kTextX = 4;
constexpr int kTextY = 2;
// The caption face's smallest size is 8 points: that is what a request for 6 points shows.
constexpr int kFontPixels = 11;

} // namespace

CCaptionPanel::CCaptionPanel(QWidget* parent) : QWidget(parent) {
    m_font.setFamilies({"MS Sans Serif", "Liberation Sans", "Arial", "sans-serif"});
    m_font.setPixelSize(kFontPixels);
    setFixedHeight(kHeight);
    setMinimumWidth(0);
}

void CCaptionPanel::SetCaption(const QString& caption) {
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

void CCaptionPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setFont(m_font);
    const QFontMetrics metrics(m_font);
    const QRect cell(kTextX, kTextY, metrics.horizontalAdvance(m_caption), metrics.height());
    painter.fillRect(cell, Qt::white);
    painter.setPen(Qt::black);
    // drawText takes the baseline, so the ascent is added to put the text's top at kTextY, on the
    // white cell.
    painter.drawText(QPoint(kTextX, kTextY + metrics.ascent()), m_caption);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
