/*
 * Lays out and paints one tree row in the manner of the tree control: an optional state image, an
 * optional icon, a fixed gap, then a label box sized to its text with padding on both sides.
 * Layout is the one place that computes these rectangles. paint draws into them, sizeHint measures
 * with them, and the pane's hit test reuses them, so what is drawn and what a click finds come
 * from the same numbers.
 */
#include "app/CTreeItemDelegate.h"

#include "app/AppImages.h"
#include "app/CTreeModel.h"
#include "views/TreeImageLists.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int kLeftMargin = 1;
constexpr int kIconGap = 3;
constexpr int kLabelPadding = 2;
constexpr int kMinimumRowHeight = 18;

// The model's FontRole font, such as bold, is combined with the view's font through
// QFont::resolve. Without FontRole, the view's font is used as is.
QFont ItemFont(const QStyleOptionViewItem& option, const QModelIndex& index) {
    const QVariant font = index.data(Qt::FontRole);
    return font.isValid() ? option.font.resolve(font.value<QFont>()) : option.font;
}

} // namespace

CTreeItemLayout CTreeItemDelegate::Layout(const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    CTreeItemLayout layout;
    const QRect& cell = option.rect;
    // Images are centred vertically in the row: in a row 4 pixels taller than the image, the image
    // starts 2 pixels below the row's top.
    const int top = cell.top() + (cell.height() - kTreeImageSize) / 2;
    int x = cell.left() + kLeftMargin;
    // A slot is reserved only for a nonzero state image, so items without one start their icon or
    // label further left.
    if (index.data(CTreeModel::StateImageRole).toUInt() != 0) {
        layout.stateImage = QRect(x, top, kTreeImageSize, kTreeImageSize);
        x += kTreeImageSize;
    }
    if (!index.data(Qt::DecorationRole).isNull()) {
        layout.icon = QRect(x, top, kTreeImageSize, kTreeImageSize);
        x += kTreeImageSize;
    }
    // The gap is added even with no images. A bare label therefore starts 4 pixels into the cell
    // (margin 1 plus gap 3).
    x += kIconGap;
    const int textWidth =
        QFontMetrics(ItemFont(option, index)).horizontalAdvance(index.data().toString());
    // The label box spans the full row height and the text width plus 2 pixels of padding on each
    // side.
    layout.label = QRect(x, cell.top(), textWidth + 2 * kLabelPadding, cell.height());
    return layout;
}

void CTreeItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const CTreeItemLayout layout = Layout(option, index);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->save();
    if (!layout.stateImage.isNull()) {
        painter->drawPixmap(layout.stateImage.topLeft(),
                            StateImagePixmap(index.data(CTreeModel::StateImageRole).toUInt(),
                                             kTreeImageSize, ratio));
    }
    if (!layout.icon.isNull()) {
        const QPixmap icon = index.data(Qt::DecorationRole).value<QPixmap>();
        // Drawing into the layout rectangle scales the decoration pixmap to the image size.
        painter->drawPixmap(layout.icon, icon);
    }
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const bool active = (option.state & QStyle::State_Active) != 0;
    // An inactive window uses the inactive colour group, so its selection shows the inactive
    // highlight.
    const QPalette::ColorGroup group = active ? QPalette::Active : QPalette::Inactive;
    // Only the label box is highlighted, never the images or the rest of the row.
    if (selected)
        painter->fillRect(layout.label, option.palette.color(group, QPalette::Highlight));
    painter->setFont(ItemFont(option, index));
    painter->setPen(
        option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(layout.label.adjusted(kLabelPadding, 0, -kLabelPadding, 0),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data().toString());
    // The focus frame is drawn only around a label that is both focused and selected.
    if ((option.state & QStyle::State_HasFocus) != 0 && selected) {
        QStyleOptionFocusRect focus;
        focus.initFrom(option.widget);
        focus.rect = layout.label;
        focus.backgroundColor = option.palette.color(group, QPalette::Highlight);
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
    }
    painter->restore();
}

QSize CTreeItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    // Laying out at x = 0 makes label.right()+1 the full width. With no images and text 40 wide,
    // the label starts at 4, is 44 wide, and ends at 47, giving a width of 48.
    QStyleOptionViewItem at = option;
    at.rect = QRect(0, 0, 0, kMinimumRowHeight);
    const CTreeItemLayout layout = Layout(at, index);
    // Rows are at least 18 pixels high, or the font height plus 2 if that is taller.
    const int height =
        std::max(kMinimumRowHeight, QFontMetrics(ItemFont(option, index)).height() + 2);
    return {layout.label.right() + 1, height};
}
