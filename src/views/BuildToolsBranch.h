#pragma once
// The "Build Tools" branch of an installation: its instruction-set families, their tool sets
// and tools, read from the registry.

class CLwbNode;

// Adds the branch as the installation's next child; nothing when the installation is not
// registered.
void AddBuildToolsBranch(CLwbNode& installation);
