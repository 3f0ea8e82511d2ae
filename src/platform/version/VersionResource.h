#pragma once
// Finds the version information block (VS_VERSIONINFO) of a module: the RT_VERSION resource of a
// PE32 or PE32+ file, or the ".rsrc_version" section of an ELF file. Reads only headers and the
// resource data on the way, and trusts no offset, length or count in the file.

#include "platform/version/IByteSource.h"
#include "platform/version/VersionBlock.h"

#include <string>

VersionResource ReadVersionResource(const std::string& path);
VersionResource ReadVersionResource(const IByteSource& source);
