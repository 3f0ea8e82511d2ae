/*
 * Hosts CCatInfoView in a scroll area. The pane registers itself as the view's window when built
 * and clears that when destroyed; meanwhile the view sets the page's extent and scrolls through
 * SetScrollSizes and OnScroll. Painting shifts a QPainter by the scroll bars' values and hands it,
 * wrapped in a CQtDC, to the view's OnDraw, so the view draws in page coordinates. Navigation keys
 * become virtual-key codes for OnKeyDown, and a right click asks the view for a menu id.
 */
#include "app/CInfoPane.h"

#include "app/CQtDC.h"
#include "views/CCatInfoView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace {

UINT VirtualKey(int key) {
    switch (key) {
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    default:
        // 0 means unmapped; keyPressEvent then passes the key on to the base class.
        return 0;
    }
}

// setValue clamps to the bar's range, so stepping past either end stops there; any other code
// leaves the bar unchanged.
void Scroll(QScrollBar* bar, UINT code, int page, int line) {
    switch (code) {
    case SB_LINEUP:
        bar->setValue(bar->value() - line);
        break;
    case SB_LINEDOWN:
        bar->setValue(bar->value() + line);
        break;
    case SB_PAGEUP:
        bar->setValue(bar->value() - page);
        break;
    case SB_PAGEDOWN:
        bar->setValue(bar->value() + page);
        break;
    case SB_TOP:
        bar->setValue(bar->minimum());
        break;
    case SB_BOTTOM:
        bar->setValue(bar->maximum());
        break;
    default:
        break;
    }
}

} // namespace

CInfoPane::CInfoPane(CCatInfoView& view, QWidget* parent)
    : QAbstractScrollArea(parent), m_view(view) {
    setObjectName("infoPane");
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    m_view.SetWindow(this);
}

CInfoPane::~CInfoPane() {
    m_view.SetWindow(nullptr);
}

void CInfoPane::RedrawWindow() {
    viewport()->repaint();
}

void CInfoPane::Invalidate() {
    viewport()->update();
}

void CInfoPane::SetScrollSizes(CSize total) {
    if (total == m_total)
        return;
    m_total = total;
    // A tenth of the extent, at least 1: an 800 by 1200 page gives page steps of 80 by 120 and
    // line steps of 8 by 12; an extent under 10 gives 1.
    m_page = {std::max<LONG>(1, total.cx / 10), std::max<LONG>(1, total.cy / 10)};
    m_line = {std::max<LONG>(1, m_page.cx / 10), std::max<LONG>(1, m_page.cy / 10)};
    UpdateScrollBars();
}

void CInfoPane::UpdateScrollBars() {
    const QSize visible = viewport()->size();
    // The range ends where the page's end meets the viewport's: a page 800 wide in a viewport 300
    // wide scrolls from 0 to 500, and a page that fits gets 0 to 0.
    horizontalScrollBar()->setRange(0, std::max(0, static_cast<int>(m_total.cx) - visible.width()));
    horizontalScrollBar()->setPageStep(visible.width());
    horizontalScrollBar()->setSingleStep(m_line.cx);
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(m_total.cy) - visible.height()));
    verticalScrollBar()->setPageStep(visible.height());
    verticalScrollBar()->setSingleStep(m_line.cy);
}

void CInfoPane::OnScroll(CScrollRequest request) {
    Scroll(horizontalScrollBar(), request.nHorizontal, m_page.cx, m_line.cx);
    Scroll(verticalScrollBar(), request.nVertical, m_page.cy, m_line.cy);
}

QPoint CInfoPane::ScrollPosition() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CInfoPane::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    painter.translate(-ScrollPosition());
    CQtDC dc(painter, {0, 0, viewport()->width(), viewport()->height()});
    m_view.OnDraw(&dc);
}

void CInfoPane::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The ranges depend on the viewport's size, so they are recomputed after every resize.
    UpdateScrollBars();
}

void CInfoPane::keyPressEvent(QKeyEvent* event) {
    const UINT key = VirtualKey(event->key());
    if (key == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    m_view.OnKeyDown(key);
    event->accept();
}

void CInfoPane::mousePressEvent(QMouseEvent* event) {
    // Any click takes focus, so the navigation keys then reach this pane.
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::RightButton)
        emit contextMenuRequested(m_view.OnRButtonDown(), event->globalPosition().toPoint());
}
