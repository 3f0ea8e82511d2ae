#pragma once
// What the module readers share: the outcome of looking for a module's version information
// block (VS_VERSIONINFO), and the check that cuts raw resource data to that block.

#include "platform/WinTypes.h"

#include <cstddef>
#include <string>
#include <vector>

// wLength, wValueLength and wType: the header of every node of a version block.
inline constexpr std::size_t kVersionNodeHeader = 6;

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

// Keeps the first wLength bytes of raw resource data, or says why they are no version block.
VersionResource VersionBlockFromResourceData(std::vector<BYTE> data);
