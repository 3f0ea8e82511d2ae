#pragma once
// The version block of a native module: ELF files have no resources, so ours carry the same
// VS_VERSIONINFO block in a section of its own (kElfVersionSection).

#include "platform/version/IByteSource.h"
#include "platform/version/VersionBlock.h"

// Name of the ELF section that carries a native module's version block.
inline constexpr const char* kElfVersionSection = ".rsrc_version";

// source starts with "\x7FELF"; 32 and 64 bit, either byte order.
VersionResource FindElfVersionResource(const IByteSource& source);
