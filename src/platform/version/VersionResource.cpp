/*
 * Opens a module by path and picks a reader from its first four bytes. "MZ" goes to the PE reader
 * and 0x7F "ELF" to the ELF reader. Anything else, including a file shorter than four bytes or one
 * that cannot be read, is UnknownFormat.
 */
#include "platform/version/VersionResource.h"

#include "platform/version/CPrefixCachedSource.h"
#include "platform/version/CReadOnlyFile.h"
#include "platform/version/ElfVersionResource.h"
#include "platform/version/PeVersionResource.h"

#include <cstring>

VersionResource ReadVersionResource(const std::string& path) {
    CReadOnlyFile file;
    // A nonzero result of Open is an error number, turned into text with strerror.
    if (const int error = file.Open(path))
        return VersionReadFailure(VersionReadError::CannotOpen, std::strerror(error));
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
    return VersionReadFailure(VersionReadError::UnknownFormat, "neither a PE nor an ELF file");
}
