#pragma once
// Finds the version information block (VS_VERSIONINFO) of a module: the RT_VERSION resource of a
// PE32 or PE32+ file, or the ".rsrc_version" section of an ELF file. Reads only headers and the
// resource data on the way, and trusts no offset, length or count in the file.

#include "platform/version/IByteSource.h"

#include <string>
#include <vector>

enum class VersionReadError {
    None,
    CannotOpen,        // the file cannot be opened or read
    UnknownFormat,     // neither a PE nor an ELF file
    NoVersionResource, // a valid module without version information
    Malformed,         // a structure on the way is broken
};

struct VersionResource {
    std::vector<BYTE> block; // the VS_VERSIONINFO block, cut to its wLength
    VersionReadError error = VersionReadError::None;
    std::string cause; // why there is no block, for people; empty on success

    static VersionResource Failure(VersionReadError error, std::string cause) {
        return {{}, error, std::move(cause)};
    }
};

VersionResource ReadVersionResource(const std::string& path);
VersionResource ReadVersionResource(const IByteSource& source);

// Keeps the first wLength bytes of raw resource data, or says why they are no version block.
VersionResource VersionBlockFromResourceData(std::vector<BYTE> data);

// Name of the ELF section that carries a native module's version block.
inline constexpr const char* kElfVersionSection = ".rsrc_version";
