/*
 * Stores one item's children as owned blocks of item pointers, with each child pointing back at
 * its block and each block caching its first row and its position among the blocks. UpdateStarts
 * rebuilds those caches lazily after a split, a block removal or Assign; Insert and Erase patch
 * the later starts in place while the cache is good. No stored block stays empty, which Front,
 * Back and BlockIndexOf rely on.
 */
#include "platform/CTreeChildren.h"

#include "platform/TreeItem.h"

#include <algorithm>

namespace {

// A block splits in two halves when it grows past this.
constexpr std::size_t kMaxBlockItems = 256;

// The item's index in its block: the place found last time, then the one after it, which a forward
// walk asks for next, and only then a full search; an item absent from the block gives
// items.size().
std::size_t PlaceIn(const TreeItemBlock& block, const TreeItem* item) {
    std::size_t place = block.lastPlace;
    if (place < block.items.size() && block.items[place] != item)
        ++place;
    if (place >= block.items.size() || block.items[place] != item)
        place = static_cast<std::size_t>(std::find(block.items.begin(), block.items.end(), item) -
                                         block.items.begin());
    block.lastPlace = place;
    return place;
}

} // namespace

CTreeChildren::CTreeChildren() = default;
CTreeChildren::~CTreeChildren() = default;

// Blocks of 3, 4 and 2 items get starts 0, 3 and 7 and indexes 0, 1 and 2.
void CTreeChildren::UpdateStarts() const {
    if (m_startsValid)
        return;
    std::size_t start = 0;
    for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        m_blocks[i]->start = start;
        m_blocks[i]->index = i;
        start += m_blocks[i]->items.size();
    }
    m_startsValid = true;
}

TreeItem* CTreeChildren::Front() const {
    return m_blocks.empty() ? nullptr : m_blocks.front()->items.front();
}

TreeItem* CTreeChildren::Back() const {
    return m_blocks.empty() ? nullptr : m_blocks.back()->items.back();
}

// With starts 0, 3 and 7, row 5 stops at the block at index 2, the first starting past it, and
// returns 1; this needs strictly rising starts and a row below m_size.
std::size_t CTreeChildren::BlockIndexOf(std::size_t row) const {
    UpdateStarts();
    const auto after =
        std::upper_bound(m_blocks.begin(), m_blocks.end(), row,
                         [](std::size_t r, const std::unique_ptr<TreeItemBlock>& block) {
                             return r < block->start;
                         });
    return static_cast<std::size_t>(after - m_blocks.begin()) - 1;
}

TreeItem* CTreeChildren::At(std::size_t row) const {
    if (row >= m_size)
        return nullptr;
    const TreeItemBlock& block = *m_blocks[BlockIndexOf(row)];
    return block.items[row - block.start];
}

std::size_t CTreeChildren::RowOf(const TreeItem* item) const {
    UpdateStarts();
    return item->block->start + PlaceIn(*item->block, item);
}

TreeItem* CTreeChildren::Next(const TreeItem* item) const {
    const TreeItemBlock& block = *item->block;
    const std::size_t place = PlaceIn(block, item);
    if (place + 1 < block.items.size())
        return block.items[place + 1];
    UpdateStarts();
    return block.index + 1 < m_blocks.size() ? m_blocks[block.index + 1]->items.front() : nullptr;
}

TreeItem* CTreeChildren::Previous(const TreeItem* item) const {
    const TreeItemBlock& block = *item->block;
    const std::size_t place = PlaceIn(block, item);
    if (place > 0)
        return block.items[place - 1];
    UpdateStarts();
    return block.index > 0 ? m_blocks[block.index - 1]->items.back() : nullptr;
}

// A block of 257 items keeps 128 and moves 129 into a new block right after it; the later blocks'
// positions shift, so the cache goes stale.
void CTreeChildren::Split(std::size_t blockIndex) {
    TreeItemBlock& full = *m_blocks[blockIndex];
    auto second = std::make_unique<TreeItemBlock>();
    const auto half = full.items.begin() + static_cast<std::ptrdiff_t>(full.items.size() / 2);
    second->items.assign(half, full.items.end());
    full.items.erase(half, full.items.end());
    for (TreeItem* moved : second->items)
        moved->block = second.get();
    m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(blockIndex) + 1,
                    std::move(second));
    m_startsValid = false;
}

void CTreeChildren::Insert(std::size_t row, TreeItem* item) {
    if (m_blocks.empty()) {
        m_blocks.push_back(std::make_unique<TreeItemBlock>());
        m_startsValid = false;
    }
    // A row past the last goes at the end of the last block.
    const std::size_t blockIndex = row >= m_size ? m_blocks.size() - 1 : BlockIndexOf(row);
    // Needed even when BlockIndexOf was skipped, since a block created just above leaves the cache
    // stale.
    UpdateStarts();
    TreeItemBlock& block = *m_blocks[blockIndex];
    // A row past the block clamps to its end: 10 children in one block and row 15 give place 10.
    const std::size_t place = std::min(row - std::min(row, block.start), block.items.size());
    block.items.insert(block.items.begin() + static_cast<std::ptrdiff_t>(place), item);
    item->block = &block;
    ++m_size;
    // The cache is good after UpdateStarts, so the later starts are patched by one rather than
    // rebuilt.
    for (std::size_t i = blockIndex + 1; i < m_blocks.size(); ++i)
        ++m_blocks[i]->start;
    if (block.items.size() > kMaxBlockItems)
        Split(blockIndex);
}

void CTreeChildren::Erase(TreeItem* item) {
    UpdateStarts();
    TreeItemBlock& block = *item->block;
    block.items.erase(block.items.begin() + static_cast<std::ptrdiff_t>(PlaceIn(block, item)));
    item->block = nullptr;
    --m_size;
    // Dropping the emptied block keeps every stored block non-empty; the positions of the blocks
    // after it shift, so the cache goes stale.
    if (block.items.empty()) {
        m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(block.index));
        m_startsValid = false;
        return;
    }
    for (std::size_t i = block.index + 1; i < m_blocks.size(); ++i)
        --m_blocks[i]->start;
}

std::vector<TreeItem*> CTreeChildren::Items() const {
    std::vector<TreeItem*> items;
    items.reserve(m_size);
    for (const auto& block : m_blocks)
        items.insert(items.end(), block->items.begin(), block->items.end());
    return items;
}

void CTreeChildren::Assign(const std::vector<TreeItem*>& items) {
    Clear();
    // Blocks are filled to half the split size to leave room for insertions: 300 items make blocks
    // of 128, 128 and 44.
    for (std::size_t first = 0; first < items.size(); first += kMaxBlockItems / 2) {
        auto block = std::make_unique<TreeItemBlock>();
        const std::size_t last = std::min(items.size(), first + kMaxBlockItems / 2);
        block->items.assign(items.begin() + static_cast<std::ptrdiff_t>(first),
                            items.begin() + static_cast<std::ptrdiff_t>(last));
        for (TreeItem* item : block->items)
            item->block = block.get();
        m_blocks.push_back(std::move(block));
    }
    m_size = items.size();
    m_startsValid = false;
}

void CTreeChildren::Clear() {
    m_blocks.clear();
    m_size = 0;
    m_startsValid = true;
}
