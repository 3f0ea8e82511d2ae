/*
 * Shows a CTreeModel in a QTreeView and keeps the view and the CTreeCtrl in step in both
 * directions. Changes the control announces (expansion, caret, ensure-visible, reset) are applied
 * to the view while m_bFollowing is set. The view's own expansions and current-item changes are
 * forwarded to the control only while it is clear, so a change never echoes back to where it came
 * from. The pane also answers the control's hit tests from the delegate's layout, and passes mouse
 * clicks to CLeftView.
 */
#include "app/CTreePane.h"

#include "app/CTreeItemDelegate.h"
#include "app/CTreeModel.h"
#include "views/CLeftView.h"

#include <QMouseEvent>
#include <QScopedValueRollback>

CTreePane::CTreePane(CLeftView& view, CTreeModel& model, QWidget* parent)
    : QTreeView(parent), m_view(view), m_model(model), m_pDelegate(new CTreeItemDelegate(this)) {
    setObjectName("treePane");
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the label shows the selection, as in the tree control.
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Items are never edited in place; labels change only through the control.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(m_pDelegate);
    setModel(&m_model);
    // The pane registers as the control's hit tester; the destructor removes it again.
    m_view.GetTreeCtrl().SetHitTester(this);
    connect(&m_model, &CTreeModel::itemExpanded, this, &CTreePane::OnItemExpanded);
    connect(&m_model, &CTreeModel::caretChanged, this, &CTreePane::OnCaretChanged);
    connect(&m_model, &CTreeModel::ensureVisible, this,
            [this](const QModelIndex& index) { scrollTo(index); });
    connect(this, &QTreeView::expanded, this,
            [this](const QModelIndex& index) { OnViewExpanded(index, true); });
    connect(this, &QTreeView::collapsed, this,
            [this](const QModelIndex& index) { OnViewExpanded(index, false); });
    // After a rebuild the control's expansion and caret are those of the new tree.
    connect(&m_model, &QAbstractItemModel::modelReset, this,
            [this] { OnCaretChanged(m_model.IndexOf(m_view.GetTreeCtrl().GetSelectedItem())); });
}

CTreePane::~CTreePane() {
    m_view.GetTreeCtrl().SetHitTester(nullptr);
}

void CTreePane::OnItemExpanded(const QModelIndex& index, bool expanded) {
    // The rollback restores the previous value on return, so nested calls leave the flag correct.
    const QScopedValueRollback following(m_bFollowing, true);
    setExpanded(index, expanded);
}

void CTreePane::OnCaretChanged(const QModelIndex& index) {
    const QScopedValueRollback following(m_bFollowing, true);
    if (!index.isValid()) {
        // With no caret, the view's selection is cleared rather than left on a stale row.
        selectionModel()->clear();
        return;
    }
    // The current index and the selection move together, which keeps single selection consistent
    // with the control's caret.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void CTreePane::OnViewExpanded(const QModelIndex& index, bool expanded) {
    if (!m_bFollowing)
        m_view.GetTreeCtrl().Expand(CTreeModel::ItemOf(index),
                                    expanded ? TVE_EXPAND : TVE_COLLAPSE);
}

void CTreePane::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    // A current index that is invalid selects nullptr in the control.
    if (!m_bFollowing)
        m_view.GetTreeCtrl().SelectItem(CTreeModel::ItemOf(current));
}

QRect CTreePane::StateImageRect(HTREEITEM item) const {
    const QModelIndex index = m_model.IndexOf(item);
    QStyleOptionViewItem option;
    // The option is initialised as the view paints, so Layout measures with the same font and the
    // same rectangle.
    initViewItemOption(&option);
    option.rect = visualRect(index);
    // Not shown: under a collapsed item, or scrolled away.
    if (!option.rect.isValid())
        return {};
    return m_pDelegate->Layout(option, index).stateImage;
}

HTREEITEM CTreePane::HitTest(TVHITTESTINFO& info) const {
    const QPoint point(info.pt.x, info.pt.y);
    const QModelIndex index = indexAt(point);
    info.hItem = CTreeModel::ItemOf(index);
    if (info.hItem == nullptr) {
        info.flags = TVHT_NOWHERE;
        return nullptr;
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    const CTreeItemLayout layout = m_pDelegate->Layout(option, index);
    // Points left of the item's cell fall in the indentation. Within one indentation of the cell,
    // on an item with children, the point is the expand button; further left, it is the indent.
    // With indentation 20 and the cell at 40, x = 25 hits the button and x = 10 the indent.
    if (point.x() < option.rect.left()) {
        const bool onButton =
            point.x() >= option.rect.left() - indentation() && m_model.rowCount(index) > 0;
        info.flags = onButton ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    } else if (layout.stateImage.contains(point)) {
        info.flags = TVHT_ONITEMSTATEICON;
    } else if (layout.icon.contains(point)) {
        info.flags = TVHT_ONITEMICON;
    } else if (point.x() <= layout.label.right()) {
        info.flags = TVHT_ONITEMLABEL;
    } else {
        info.flags = TVHT_ONITEMRIGHT;
    }
    return info.hItem;
}

void CTreePane::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        // A right click only takes focus, without selecting. CLeftView chooses the menu, and 0
        // means no menu.
        setFocus(Qt::MouseFocusReason);
        if (const UINT menu = m_view.OnRClick({point.x(), point.y()}))
            emit contextMenuRequested(menu, event->globalPosition().toPoint());
        return;
    }
    // A click below the items changes nothing, as in the tree control.
    if (!indexAt(point).isValid()) {
        setFocus(Qt::MouseFocusReason);
        return;
    }
    // Qt handles selection first, so CLeftView's click handling sees the item already selected.
    QTreeView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_view.OnClick({point.x(), point.y()});
}

void CTreePane::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second click of a double click on a check box is a click of its own.
    const QPoint point = event->position().toPoint();
    TVHITTESTINFO hit;
    hit.pt = {point.x(), point.y()};
    if (event->button() == Qt::LeftButton && HitTest(hit) != nullptr &&
        (hit.flags & TVHT_ONITEMSTATEICON) != 0) {
        m_view.OnClick(hit.pt);
        return;
    }
    // Double clicks anywhere else keep the view's default behaviour.
    QTreeView::mouseDoubleClickEvent(event);
}
