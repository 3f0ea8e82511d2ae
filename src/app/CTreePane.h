#pragma once
// The tree pane: a QTreeView over the tree view's control (CTreeModel) that keeps the control's
// caret and expansion and its own in step both ways, answers the control's hit tests from the
// item layout, and hands clicks to the tree view's logic: a left click for the check box, a right
// click for the selection and the context menu.

#include "platform/ITreeObserver.h"

#include <QTreeView>

class CLeftView;
class CTreeItemDelegate;
class CTreeModel;

class CTreePane final : public QTreeView, public ITreeHitTester {
    Q_OBJECT
public:
    CTreePane(CLeftView& view, CTreeModel& model, QWidget* parent = nullptr);
    ~CTreePane() override;

    HTREEITEM HitTest(TVHITTESTINFO& info) const override;
    // Where an item's state image (check box) is, in viewport coordinates; empty without one.
    QRect StateImageRect(HTREEITEM item) const;

signals:
    void contextMenuRequested(unsigned menuId, const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void OnItemExpanded(const QModelIndex& index, bool expanded);
    void OnCaretChanged(const QModelIndex& index);
    void OnViewExpanded(const QModelIndex& index, bool expanded);

    CLeftView& m_view;
    CTreeModel& m_model;
    CTreeItemDelegate* m_pDelegate;
    // The view is being brought in step with the control; what it reports is not news.
    bool m_bFollowing = false;
};
