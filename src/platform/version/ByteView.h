/*
 * Wraps a pointer and size without owning them, so the bytes, and a vector given to the
 * constructor, must stay unchanged while the view is used.
 */
#pragma once
// Bounds-checked little-endian reads over bytes already in memory. Offsets are widened to 64
// bits before any addition, so no offset taken from a file can wrap around.

#include "platform/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class CByteView {
public:
    CByteView() = default;
    CByteView(const BYTE* data, std::size_t size) : m_data(data), m_size(size) {}
    explicit CByteView(const std::vector<BYTE>& bytes)
        : m_data(bytes.data()), m_size(bytes.size()) {}

    std::size_t Size() const { return m_size; }
    const BYTE* Data() const { return m_data; }

    bool Contains(std::uint64_t offset, std::uint64_t length) const {
        // Testing offset first keeps m_size - offset from wrapping: offset 2^64-1 with length 2
        // fails the first test.
        return offset <= m_size && length <= m_size - offset;
    }
    std::optional<WORD> Word(std::uint64_t offset) const {
        if (!Contains(offset, 2))
            return std::nullopt;
        return static_cast<WORD>(m_data[offset] | (m_data[offset + 1] << 8));
    }
    std::optional<DWORD> Dword(std::uint64_t offset) const {
        if (!Contains(offset, 4))
            return std::nullopt;
        return static_cast<DWORD>(m_data[offset]) | (static_cast<DWORD>(m_data[offset + 1]) << 8) |
               (static_cast<DWORD>(m_data[offset + 2]) << 16) |
               (static_cast<DWORD>(m_data[offset + 3]) << 24);
    }
    std::optional<std::uint64_t> Qword(std::uint64_t offset) const {
        // Both halves must be in range, so when offset + 4 wraps to a small number the low read
        // has already failed and no value is returned.
        const auto low = Dword(offset);
        const auto high = Dword(offset + 4);
        if (!low || !high)
            return std::nullopt;
        return *low | (static_cast<std::uint64_t>(*high) << 32);
    }

private:
    const BYTE* m_data = nullptr;
    std::size_t m_size = 0;
};
