#pragma once
// The children of one tree item, in order, as a sequence of small blocks: a child's row, its
// neighbours and the child at a row are found without a walk over all siblings, and inserting
// or removing a child moves at most one block's entries, however many siblings there are. Each
// child knows its block; the blocks know their first row.

#include <cstddef>
#include <memory>
#include <vector>

struct TreeItem;
struct TreeItemBlock;

class CTreeChildren {
public:
    CTreeChildren();
    ~CTreeChildren();
    CTreeChildren(const CTreeChildren&) = delete;
    CTreeChildren& operator=(const CTreeChildren&) = delete;

    std::size_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }
    TreeItem* Front() const;
    TreeItem* Back() const;
    TreeItem* At(std::size_t row) const;
    std::size_t RowOf(const TreeItem* item) const;
    TreeItem* Next(const TreeItem* item) const;
    TreeItem* Previous(const TreeItem* item) const;

    void Insert(std::size_t row, TreeItem* item);
    void Erase(TreeItem* item);
    std::vector<TreeItem*> Items() const;
    // Calls fn with each child in order, without building a list of them.
    template <class Fn> void ForEach(Fn fn) const;
    // Replaces the children by the same items in another order.
    void Assign(const std::vector<TreeItem*>& items);
    void Clear();

    // The first row whose item is `after` the key, for children ordered so that every such
    // row follows every other one; searched by halves.
    template <class After> std::size_t PartitionPoint(After after) const;

private:
    void UpdateStarts() const;
    std::size_t BlockIndexOf(std::size_t row) const;
    void Split(std::size_t blockIndex);

    std::vector<std::unique_ptr<TreeItemBlock>> m_blocks;
    std::size_t m_size = 0;
    // Whether every block's start and index are right.
    mutable bool m_startsValid = true;
};

struct TreeItemBlock {
    std::vector<TreeItem*> items;
    // The row of the first item, and the block's place among the blocks.
    std::size_t start = 0;
    std::size_t index = 0;
    // Where an item was last looked for: a walk over the children asks for each item's place
    // right after its predecessor's. Only a hint; it is checked before it is used.
    mutable std::size_t lastPlace = 0;
};

template <class After> std::size_t CTreeChildren::PartitionPoint(After after) const {
    UpdateStarts();
    // The first block whose last item is after the key holds the point.
    std::size_t low = 0;
    std::size_t high = m_blocks.size();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (after(m_blocks[mid]->items.back()))
            high = mid;
        else
            low = mid + 1;
    }
    if (low == m_blocks.size())
        return m_size;
    const TreeItemBlock& block = *m_blocks[low];
    std::size_t first = 0;
    std::size_t last = block.items.size();
    while (first < last) {
        const std::size_t mid = first + (last - first) / 2;
        if (after(block.items[mid]))
            last = mid;
        else
            first = mid + 1;
    }
    return block.start + first;
}

template <class Fn> void CTreeChildren::ForEach(Fn fn) const {
    for (const std::unique_ptr<TreeItemBlock>& block : m_blocks)
        for (TreeItem* item : block->items)
            fn(item);
}
