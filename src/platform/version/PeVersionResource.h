#pragma once
// The RT_VERSION resource of a PE32 or PE32+ file of any machine type.

#include "platform/version/IByteSource.h"
#include "platform/version/VersionBlock.h"

// source starts with "MZ". Of several languages the loader's choice for a US English user is
// taken: neutral, then 0x0409, then the first; of several names, ID 1, else the first.
VersionResource FindPeVersionResource(const IByteSource& source);
