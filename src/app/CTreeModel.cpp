/*
 * Presents a CTreeCtrl as a one-column Qt model. Each index carries the control's HTREEITEM handle
 * as its internal pointer, so ItemOf and IndexOf convert without a lookup table. Rows, children,
 * parents and counts are asked of the control on every call, and nothing is cached. The model
 * registers as the control's observer in the constructor and unregisters in the destructor. It
 * turns each before/after pair of notifications into the matching begin/end call of
 * QAbstractItemModel, so both halves must arrive, in order, for every change.
 */
#include "app/CTreeModel.h"

#include "app/AppImages.h"

#include <QFont>
#include <QGuiApplication>

CTreeModel::CTreeModel(CTreeCtrl& tree, const CTreeImageLists& images, QObject* parent)
    : QAbstractItemModel(parent), m_tree(tree), m_images(images) {
    m_tree.AddObserver(this);
}

CTreeModel::~CTreeModel() {
    m_tree.RemoveObserver(this);
}

HTREEITEM CTreeModel::ItemOf(const QModelIndex& index) {
    // The invalid index gives nullptr, which rowCount and index pass to the control for the top
    // level.
    return index.isValid() ? static_cast<HTREEITEM>(index.internalPointer()) : nullptr;
}

QModelIndex CTreeModel::IndexOf(HTREEITEM item) const {
    // Both nullptr and TVI_ROOT map to Qt's invalid root index.
    if (item == nullptr || item == TVI_ROOT)
        return {};
    return createIndex(static_cast<int>(m_tree.GetItemRow(item)), 0, item);
}

QModelIndex CTreeModel::ParentIndex(HTREEITEM parent) const {
    return IndexOf(parent);
}

QModelIndex CTreeModel::index(int row, int column, const QModelIndex& parent) const {
    // Out-of-range rows and any column other than 0 give the invalid index.
    if (row < 0 || column != 0 || row >= rowCount(parent))
        return {};
    return createIndex(row, 0, m_tree.GetChildAt(ItemOf(parent), static_cast<std::size_t>(row)));
}

QModelIndex CTreeModel::parent(const QModelIndex& index) const {
    const HTREEITEM item = ItemOf(index);
    return item == nullptr ? QModelIndex() : IndexOf(m_tree.GetParentItem(item));
}

int CTreeModel::rowCount(const QModelIndex& parent) const {
    // Only column 0 has children, following Qt's tree-model convention.
    if (parent.column() > 0)
        return 0;
    return static_cast<int>(m_tree.GetChildCount(ItemOf(parent)));
}

int CTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

UINT CTreeModel::IconOfImage(int image) const {
    // An image index outside the list gives 0, meaning no icon.
    if (image < 0 || static_cast<std::size_t>(image) >= m_images.icons.size())
        return 0;
    return m_images.icons[static_cast<std::size_t>(image)];
}

UINT CTreeModel::IconOfOverlay(UINT overlay) const {
    // The first overlay entry with the same number wins; an unknown overlay gives 0.
    for (const ImageOverlay& entry : m_images.overlays) {
        if (entry.nOverlay == overlay)
            return IconOfImage(entry.nImage);
    }
    return 0;
}

QVariant CTreeModel::data(const QModelIndex& index, int role) const {
    const HTREEITEM item = ItemOf(index);
    if (item == nullptr)
        return {};
    // The 0xFFFF mask reads every state bit at once, including the overlay and state-image indexes
    // used below.
    const UINT state = m_tree.GetItemState(item, 0xFFFF);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return QString::fromStdString(m_tree.GetItemText(item));
    case Qt::DecorationRole: {
        int image = 0;
        int selectedImage = 0;
        m_tree.GetItemImage(item, image, selectedImage);
        // The item that is currently selected shows its selected image. This is why
        // OnSelectionChanged refreshes the decoration of both the old and the new item.
        const UINT icon = IconOfImage(item == m_tree.GetSelectedItem() ? selectedImage : image);
        // With no icon, the decoration is null, and the delegate reserves no icon slot.
        if (icon == 0)
            return {};
        // The overlay is drawn over the icon, the icon is dimmed when the item is cut, and the
        // pixmap is made at the application's pixel ratio.
        return ComposedIcon(icon, IconOfOverlay(OVERLAYINDEX(state)), (state & TVIS_CUT) != 0,
                            kTreeImageSize, qGuiApp->devicePixelRatio());
    }
    case Qt::FontRole: {
        // A non-bold item returns no font, so the view's font applies.
        if ((state & TVIS_BOLD) == 0)
            return {};
        QFont font;
        font.setBold(true);
        return font;
    }
    case Qt::CheckStateRole:
        // State images 1 and 2 become unchecked and checked; 0 and any other index give no check
        // state.
        switch (STATEIMAGEINDEX(state)) {
        case 1:
            return Qt::Unchecked;
        case 2:
            return Qt::Checked;
        default:
            return {};
        }
    case StateImageRole:
        // When the image lists hold no state images, the role is always 0, and the delegate
        // reserves no slot.
        return m_images.nStateImages > 0 ? STATEIMAGEINDEX(state) : 0U;
    case GhostedRole:
        return (state & TVIS_CUT) != 0;
    default:
        return {};
    }
}

Qt::ItemFlags CTreeModel::flags(const QModelIndex& index) const {
    // Check boxes change only through the nodes (CLeftView::OnClick), never by the view itself.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void CTreeModel::OnItemInserting(HTREEITEM parent, std::size_t row) {
    const int at = static_cast<int>(row);
    // This opens an insertion that OnItemInserted closes; rows and the parent are taken from the
    // control before the item exists.
    beginInsertRows(ParentIndex(parent), at, at);
}

void CTreeModel::OnItemInserted(HTREEITEM item) {
    endInsertRows();
    // An item inserted already expanded is announced, so the view expands it as well.
    if (m_tree.GetItemState(item, TVIS_EXPANDED) != 0)
        emit itemExpanded(IndexOf(item), true);
}

void CTreeModel::OnItemDeleting(HTREEITEM item) {
    // The row and parent are read here because the item is still in the control; OnItemDeleted's
    // arguments are therefore not needed.
    const int row = static_cast<int>(m_tree.GetItemRow(item));
    beginRemoveRows(ParentIndex(m_tree.GetParentItem(item)), row, row);
}

void CTreeModel::OnItemDeleted(HTREEITEM, std::size_t) {
    endRemoveRows();
}

void CTreeModel::OnAllItemsDeleting() {
    beginResetModel();
}

void CTreeModel::OnAllItemsDeleted() {
    endResetModel();
}

void CTreeModel::OnItemChanged(HTREEITEM item, UINT) {
    const QModelIndex changed = IndexOf(item);
    emit dataChanged(changed, changed);
}

void CTreeModel::OnChildrenReordering(HTREEITEM parent) {
    // Only the parent whose children move is named as changing.
    emit layoutAboutToBeChanged({QPersistentModelIndex(ParentIndex(parent))},
                                QAbstractItemModel::VerticalSortHint);
}

void CTreeModel::OnChildrenReordered(HTREEITEM parent) {
    // Items keep their handles, so each persistent index moves to its item's new row.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.push_back(IndexOf(ItemOf(index)));
    // Qt then moves every persistent index, including the view's current and expanded ones, to its
    // item's new row.
    changePersistentIndexList(before, after);
    emit layoutChanged({QPersistentModelIndex(ParentIndex(parent))},
                       QAbstractItemModel::VerticalSortHint);
}

void CTreeModel::OnItemExpanded(HTREEITEM item, bool expanded) {
    emit itemExpanded(IndexOf(item), expanded);
}

void CTreeModel::OnSelectionChanged(HTREEITEM oldItem, HTREEITEM newItem) {
    // The caret shows its selected image.
    for (const HTREEITEM item : {oldItem, newItem}) {
        if (item != nullptr) {
            const QModelIndex changed = IndexOf(item);
            emit dataChanged(changed, changed, {Qt::DecorationRole});
        }
    }
    // A null new item gives an invalid index, which the pane treats as no caret.
    emit caretChanged(IndexOf(newItem));
}

void CTreeModel::OnEnsureVisible(HTREEITEM item) {
    emit ensureVisible(IndexOf(item));
}
