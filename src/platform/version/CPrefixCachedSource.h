#pragma once
// A source whose first bytes are read once: a module's headers, section table and often its
// resource directory lie there, so most of a reader's small reads cost no system call.

#include "platform/version/IByteSource.h"

#include <algorithm>

class CPrefixCachedSource : public IByteSource {
public:
    static constexpr std::uint64_t kPrefixSize = 4096;

    explicit CPrefixCachedSource(const IByteSource& source) : m_source(source) {
        if (!m_source.ReadAt(0, std::min(kPrefixSize, m_source.Size()), m_prefix))
            m_prefix.clear();
    }

    std::uint64_t Size() const override { return m_source.Size(); }
    bool ReadAt(std::uint64_t offset, std::uint64_t size, std::vector<BYTE>& out) const override {
        if (offset <= m_prefix.size() && size <= m_prefix.size() - offset) {
            out.assign(m_prefix.begin() + static_cast<std::ptrdiff_t>(offset),
                       m_prefix.begin() + static_cast<std::ptrdiff_t>(offset + size));
            return true;
        }
        return m_source.ReadAt(offset, size, out);
    }

private:
    const IByteSource& m_source;
    std::vector<BYTE> m_prefix;
};
