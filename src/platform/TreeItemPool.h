#pragma once
// The items of one tree control, made and freed in blocks of many: a tree of tens of thousands
// of items costs a few allocations rather than one per item, and a freed item's place is taken
// by the next one made.

#include <cstddef>
#include <memory>
#include <vector>

struct TreeItem;

class CTreeItemPool {
public:
    CTreeItemPool();
    // Every item made must have been freed by then.
    ~CTreeItemPool();
    CTreeItemPool(const CTreeItemPool&) = delete;
    CTreeItemPool& operator=(const CTreeItemPool&) = delete;

    // A new, default item.
    TreeItem* New();
    void Free(TreeItem* item);

private:
    union Slot;
    struct BlockDeleter {
        void operator()(Slot* block) const;
    };

    std::vector<std::unique_ptr<Slot, BlockDeleter>> m_blocks;
    // Slots of the last block not used yet, and freed slots (kept apart from the slots, which
    // the address sanitizer watches while they are free).
    std::size_t m_nUnused = 0;
    std::vector<Slot*> m_free;
};
