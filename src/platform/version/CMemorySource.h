#pragma once
// Bytes in memory as a source, without a copy: the caller keeps them alive.

#include "platform/version/IByteSource.h"

#include <cstddef>

class CMemorySource : public IByteSource {
public:
    CMemorySource(const BYTE* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint64_t Size() const override { return m_size; }
    bool ReadAt(std::uint64_t offset, std::uint64_t size, std::vector<BYTE>& out) const override {
        if (offset > m_size || size > m_size - offset)
            return false;
        out.assign(m_data + offset, m_data + offset + size);
        return true;
    }

private:
    const BYTE* m_data;
    std::size_t m_size;
};
