#pragma once
// What the module readers share: the outcome of looking for a module's version information
// block (VS_VERSIONINFO), and the check that cuts raw resource data to that block.

#include "platform/Result.h"
#include "platform/WinTypes.h"

#include <cstddef>
#include <string>
#include <vector>

// wLength, wValueLength and wType: the header of every node of a version block.
inline constexpr std::size_t kVersionNodeHeader = 6;

// The kind of a failure of the readers: the code of its status.
enum class VersionReadError {
    None,
    CannotOpen,        // the file cannot be opened or read
    UnknownFormat,     // neither a PE nor an ELF file
    NoVersionResource, // a valid module without version information
    Malformed,         // a structure on the way is broken
};

// The VS_VERSIONINFO block, cut to its wLength; or why there is none.
using VersionResource = CResult<std::vector<BYTE>>;

inline CStatus VersionReadFailure(VersionReadError kind, std::string why) {
    return CStatus::Error(std::move(why), static_cast<int>(kind));
}

inline VersionReadError VersionReadErrorOf(const VersionResource& resource) {
    return static_cast<VersionReadError>(resource.Status().Code());
}

// Keeps the first wLength bytes of raw resource data, or says why they are no version block.
VersionResource VersionBlockFromResourceData(std::vector<BYTE> data);
