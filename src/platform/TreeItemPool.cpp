/*
 * Hands out TreeItem storage from blocks of 256 raw slots and constructs each item in place. Free
 * destroys the item and stacks its slot, and New takes the most recently freed slot before it uses
 * the last block's unused ones. Under the address sanitizer a freed slot stays poisoned until it
 * is used again.
 */
#include "platform/TreeItemPool.h"

#include "platform/TreeItem.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TOOLSHED_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOOLSHED_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(TOOLSHED_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr std::size_t kItemsPerBlock = 256;

} // namespace

// Raw, suitably aligned bytes for one TreeItem, so new Slot[...] constructs no items.
union CTreeItemPool::Slot {
    alignas(TreeItem) unsigned char storage[sizeof(TreeItem)];
};

namespace {

// A freed item is as unusable as freed memory: the address sanitizer reports its use.
void Poison([[maybe_unused]] void* slot) {
#if defined(TOOLSHED_ADDRESS_SANITIZER)
    ASAN_POISON_MEMORY_REGION(slot, sizeof(TreeItem));
#endif
}

void Unpoison([[maybe_unused]] void* slot) {
#if defined(TOOLSHED_ADDRESS_SANITIZER)
    ASAN_UNPOISON_MEMORY_REGION(slot, sizeof(TreeItem));
#endif
}

} // namespace

void CTreeItemPool::BlockDeleter::operator()(Slot* block) const {
    // Freed slots are still poisoned, so every slot is unpoisoned before the block is released.
    for (std::size_t i = 0; i < kItemsPerBlock; ++i)
        Unpoison(block + i);
    delete[] block;
}

CTreeItemPool::CTreeItemPool() = default;

CTreeItemPool::~CTreeItemPool() = default;

TreeItem* CTreeItemPool::New() {
    Slot* slot = nullptr;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
        Unpoison(slot);
    } else {
        if (m_nUnused == 0) {
            m_blocks.emplace_back(new Slot[kItemsPerBlock]);
            m_nUnused = kItemsPerBlock;
        }
        // Unused slots are taken in order: with 256 unused the slot is index 0, and with 1 left it
        // is 255.
        slot = m_blocks.back().get() + (kItemsPerBlock - m_nUnused--);
    }
    return new (slot->storage) TreeItem();
}

void CTreeItemPool::Free(TreeItem* item) {
    item->~TreeItem();
    auto* slot = reinterpret_cast<Slot*>(item);
    Poison(slot);
    m_free.push_back(slot);
}
