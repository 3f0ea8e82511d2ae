#pragma once
// Draws a tree item as the tree control lays it out: the state image (check box), the icon, then
// the label, highlighted alone when selected. The same layout answers hit tests.

#include <QRect>
#include <QStyledItemDelegate>

struct CTreeItemLayout {
    // Empty when the item has no state image.
    QRect stateImage;
    QRect icon;
    QRect label;
};

class CTreeItemDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The parts of the item at option.rect.
    CTreeItemLayout Layout(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
