#pragma once
// The information pane: a scroll area whose page the information view's logic paints through a
// QPainter device context, with its keyboard table and its context menu. The page and line steps
// are those of a scroll view's defaults: a tenth of the page's extent, and a tenth of that.

#include "views/IInfoViewWindow.h"

#include <QAbstractScrollArea>

class CCatInfoView;

class CInfoPane final : public QAbstractScrollArea, public IInfoViewWindow {
    Q_OBJECT
public:
    explicit CInfoPane(CCatInfoView& view, QWidget* parent = nullptr);
    ~CInfoPane() override;

    void RedrawWindow() override;
    void Invalidate() override;
    void SetScrollSizes(CSize total) override;
    void OnScroll(CScrollRequest request) override;

    QPoint ScrollPosition() const;
    CSize PageStep() const { return m_page; }

signals:
    void contextMenuRequested(unsigned menuId, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateScrollBars();

    CCatInfoView& m_view;
    CSize m_total;
    CSize m_page;
    CSize m_line;
};
