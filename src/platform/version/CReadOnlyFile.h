#pragma once
// A file opened for bounded reads at offsets: the readers of outside files take only the bytes
// they need, never the whole file, and never read past the size the file had when opened.

#include "platform/version/IByteSource.h"

#include <cstdint>
#include <string>
#include <vector>

class CReadOnlyFile : public IByteSource {
public:
    CReadOnlyFile() = default;
    ~CReadOnlyFile() override;
    CReadOnlyFile(const CReadOnlyFile&) = delete;
    CReadOnlyFile& operator=(const CReadOnlyFile&) = delete;

    // Opens a regular file; on failure returns the errno value (a folder gives EISDIR).
    int Open(const std::string& path);
    std::uint64_t Size() const override { return m_size; }

    bool ReadAt(std::uint64_t offset, std::uint64_t size, std::vector<BYTE>& out) const override;

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
};
