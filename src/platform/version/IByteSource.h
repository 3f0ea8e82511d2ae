#pragma once
// Where a reader of outside files takes its bytes from: a file on disk (CReadOnlyFile), or memory
// (CMemorySource, for the fuzzer and generated test inputs).

#include "platform/WinTypes.h"

#include <cstdint>
#include <vector>

class IByteSource {
public:
    virtual ~IByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads exactly size bytes at offset into out; false when they are not all there.
    virtual bool ReadAt(std::uint64_t offset, std::uint64_t size, std::vector<BYTE>& out) const = 0;
};
