#include "platform/version/VersionResource.h"

#include "platform/version/ByteView.h"
#include "platform/version/CPrefixCachedSource.h"
#include "platform/version/CReadOnlyFile.h"
#include "platform/version/ElfVersionResource.h"
#include "platform/version/PeVersionResource.h"

#include <cstring>

namespace {

constexpr std::size_t kVersionNodeHeader = 6; // wLength, wValueLength, wType

} // namespace

VersionResource ReadVersionResource(const std::string& path) {
    CReadOnlyFile file;
    if (const int error = file.Open(path))
        return VersionResource::Failure(VersionReadError::CannotOpen, std::strerror(error));
    return ReadVersionResource(CPrefixCachedSource(file));
}

VersionResource ReadVersionResource(const IByteSource& source) {
    std::vector<BYTE> magic;
    if (source.Size() >= 4 && source.ReadAt(0, 4, magic)) {
        if (magic[0] == 'M' && magic[1] == 'Z')
            return FindPeVersionResource(source);
        if (magic[0] == 0x7F && magic[1] == 'E' && magic[2] == 'L' && magic[3] == 'F')
            return FindElfVersionResource(source);
    }
    return VersionResource::Failure(VersionReadError::UnknownFormat,
                                    "neither a PE nor an ELF file");
}

VersionResource VersionBlockFromResourceData(std::vector<BYTE> data) {
    const std::optional<WORD> wLength = CByteView(data).Word(0);
    if (!wLength || data.size() < kVersionNodeHeader)
        return VersionResource::Failure(VersionReadError::Malformed,
                                        "version block shorter than its header");
    if (*wLength < kVersionNodeHeader)
        return VersionResource::Failure(VersionReadError::Malformed,
                                        "version block with a wLength under 6");
    if (*wLength > data.size())
        return VersionResource::Failure(VersionReadError::Malformed,
                                        "version block longer than its resource");
    data.resize(*wLength);
    return {std::move(data), VersionReadError::None, {}};
}
