/*
 * Checks that raw resource data starts with a usable version block: its first WORD, wLength, must
 * be at least the 6-byte node header and no larger than the data. The data is then cut to exactly
 * wLength bytes.
 */
#include "platform/version/VersionBlock.h"

#include "platform/version/ByteView.h"

VersionResource VersionBlockFromResourceData(std::vector<BYTE> data) {
    const std::optional<WORD> wLength = CByteView(data).Word(0);
    if (!wLength || data.size() < kVersionNodeHeader)
        return VersionReadFailure(VersionReadError::Malformed,
                                  "version block shorter than its header");
    if (*wLength < kVersionNodeHeader)
        return VersionReadFailure(VersionReadError::Malformed,
                                  "version block with a wLength under 6");
    if (*wLength > data.size())
        return VersionReadFailure(VersionReadError::Malformed,
                                  "version block longer than its resource");
    // Bytes after the block are dropped, so later walks end at the block's own end. For example,
    // 200 bytes of data with wLength 0x90 keep 144.
    data.resize(*wLength);
    return data;
}
