#pragma once
// The Qt item model of a CTreeCtrl: one column, each index standing for a control item. It
// follows the control's notifications (insertions, removals, changes, sorts) as they happen, and
// passes expansion, the caret and ensure-visible on as signals for the view that shows it; the
// view reports the user's expansions and selections back to the control (CTreePane). The icons
// come from the view's image lists: the item's image, its overlay drawn over it, dimmed for a
// cut item; bold items are bold; the state image is a role of its own (and a check state).

#include "platform/CTreeCtrl.h"
#include "views/TreeImageLists.h"

#include <QAbstractItemModel>

class CTreeModel final : public QAbstractItemModel, private ITreeObserver {
    Q_OBJECT
public:
    enum Role {
        // The state image index: 0 none, 1 unchecked, 2 checked.
        StateImageRole = Qt::UserRole + 1,
        // The item is cut (ghosted).
        GhostedRole,
    };

    CTreeModel(CTreeCtrl& tree, const CTreeImageLists& images, QObject* parent = nullptr);
    ~CTreeModel() override;

    QModelIndex IndexOf(HTREEITEM item) const;
    // Null for the invalid index.
    static HTREEITEM ItemOf(const QModelIndex& index);
    CTreeCtrl& Tree() const { return m_tree; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void itemExpanded(const QModelIndex& index, bool expanded);
    // The control's caret moved; invalid for none.
    void caretChanged(const QModelIndex& index);
    void ensureVisible(const QModelIndex& index);

private:
    void OnItemInserting(HTREEITEM parent, std::size_t row) override;
    void OnItemInserted(HTREEITEM item) override;
    void OnItemDeleting(HTREEITEM item) override;
    void OnItemDeleted(HTREEITEM parent, std::size_t row) override;
    void OnAllItemsDeleting() override;
    void OnAllItemsDeleted() override;
    void OnItemChanged(HTREEITEM item, UINT mask) override;
    void OnChildrenReordering(HTREEITEM parent) override;
    void OnChildrenReordered(HTREEITEM parent) override;
    void OnItemExpanded(HTREEITEM item, bool expanded) override;
    void OnSelectionChanged(HTREEITEM oldItem, HTREEITEM newItem) override;
    void OnEnsureVisible(HTREEITEM item) override;

    // The icon resource of an image-list index; 0 for none.
    UINT IconOfImage(int image) const;
    UINT IconOfOverlay(UINT overlay) const;
    QModelIndex ParentIndex(HTREEITEM parent) const;

    CTreeCtrl& m_tree;
    const CTreeImageLists& m_images;
};
