/*
 * Builds two auto-repeating arrow buttons that call Step with +1 or -1. SetBuddy takes a strip off
 * the edit field's right side for the arrows. Step reads the field's text in m_base, keeps it in
 * the range and writes the new position back.
 */
#include "app/CUpDownCtrl.h"

#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

CUpDownCtrl::CUpDownCtrl(QWidget* parent)
    : QWidget(parent), m_pUp(new QToolButton(this)), m_pDown(new QToolButton(this)) {
    m_pUp->setObjectName("upArrow");
    m_pDown->setObjectName("downArrow");
    m_pUp->setArrowType(Qt::UpArrow);
    m_pDown->setArrowType(Qt::DownArrow);
    for (QToolButton* arrow : {m_pUp, m_pDown}) {
        arrow->setAutoRepeat(true);
        // With no focus, clicking an arrow leaves the caret in the buddy field.
        arrow->setFocusPolicy(Qt::NoFocus);
    }
    connect(m_pUp, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_pDown, &QToolButton::clicked, this, [this] { Step(-1); });
}

void CUpDownCtrl::SetBuddy(QLineEdit* buddy) {
    m_pBuddy = buddy;
    const QRect field = buddy->geometry();
    // Example: a field 60 pixels wide and 21 high at x 100 gives arrows 14 wide at x 146, and the
    // field shrinks to 46.
    const int width = std::max(12, field.height() * 2 / 3);
    buddy->resize(field.width() - width, field.height());
    setGeometry(field.right() - width + 1, field.top(), width, field.height());
}

void CUpDownCtrl::SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
    m_pos = std::clamp(m_pos, lower, upper);
}

void CUpDownCtrl::Step(int delta) {
    if (m_pBuddy == nullptr)
        return;
    bool isNumber = false;
    const int typed = m_pBuddy->text().trimmed().toInt(&isNumber, m_base);
    const int value = isNumber ? typed : m_pos;
    if (value < m_lower)
        m_pos = m_lower;
    else if (value > m_upper)
        m_pos = m_upper;
    else
        m_pos = std::clamp(value + delta, m_lower, m_upper);
    m_pBuddy->setText(QString::number(m_pos, m_base));
}

void CUpDownCtrl::resizeEvent(QResizeEvent*) {
    // An odd height gives the extra pixel to the down arrow, so 21 splits into 10 and 11.
    const int half = height() / 2;
    m_pUp->setGeometry(0, 0, width(), half);
    m_pDown->setGeometry(0, half, width(), height() - half);
}
