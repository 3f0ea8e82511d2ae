#include "platform/TreeItemPool.h"

#include "platform/TreeItem.h"

#include <new>

namespace {

constexpr std::size_t kItemsPerBlock = 256;

} // namespace

union CTreeItemPool::Slot {
    Slot* next;
    alignas(TreeItem) unsigned char storage[sizeof(TreeItem)];
};

void CTreeItemPool::BlockDeleter::operator()(Slot* block) const {
    delete[] block;
}

CTreeItemPool::CTreeItemPool() = default;

CTreeItemPool::~CTreeItemPool() = default;

TreeItem* CTreeItemPool::New() {
    Slot* slot = m_pFree;
    if (slot != nullptr) {
        m_pFree = slot->next;
    } else {
        if (m_nUnused == 0) {
            m_blocks.emplace_back(new Slot[kItemsPerBlock]);
            m_nUnused = kItemsPerBlock;
        }
        slot = m_blocks.back().get() + (kItemsPerBlock - m_nUnused--);
    }
    return new (slot->storage) TreeItem();
}

void CTreeItemPool::Free(TreeItem* item) {
    item->~TreeItem();
    auto* slot = reinterpret_cast<Slot*>(item);
    slot->next = m_pFree;
    m_pFree = slot;
}
