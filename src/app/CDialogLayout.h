#pragma once
// Dialog units to pixels: a horizontal unit is a quarter of the font's average character width,
// a vertical unit an eighth of its height, so a dialog grows with the font it is shown in.

#include <QFont>
#include <QRect>
#include <QSize>

class QWidget;

class CDialogLayout {
public:
    // `base` in a family with the widths the templates were drawn for (Arial's, which Liberation
    // Sans shares), so that every text fits its control; the size stays the desktop's.
    static QFont TemplateFont(const QFont& base);

    explicit CDialogLayout(const QFont& font);
    CDialogLayout(int baseUnitX, int baseUnitY) : m_baseX(baseUnitX), m_baseY(baseUnitY) {}

    int X(int units) const { return (units * m_baseX + 2) / 4; }
    int Y(int units) const { return (units * m_baseY + 4) / 8; }
    QSize Size(int cx, int cy) const { return {X(cx), Y(cy)}; }
    QRect Rect(int x, int y, int cx, int cy) const { return {X(x), Y(y), X(cx), Y(cy)}; }

    // Puts `widget` at (x, y) with the size cx by cy, all in dialog units.
    void Place(QWidget* widget, int x, int y, int cx, int cy) const;

    int BaseUnitX() const { return m_baseX; }
    int BaseUnitY() const { return m_baseY; }

private:
    int m_baseX;
    int m_baseY;
};
