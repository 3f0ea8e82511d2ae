#pragma once
// Finds out whether a wine server runs for a Wine prefix. The server of a prefix keeps its folder
// at <temp>/.wine-<uid>/server-<dev>-<inode>/ (device and inode of the prefix folder, in hex) and
// holds a write lock on the file "lock" in it for as long as it runs.

#include <string>
#include <sys/types.h>

class WineServerProbe {
public:
    // tempRoot is the folder Wine puts its server folders in: always "/tmp" for Wine itself.
    explicit WineServerProbe(std::string tempRoot = "/tmp") : m_strTempRoot(std::move(tempRoot)) {}

    // The process id of the wine server running for prefixFolder, or 0 when none runs.
    pid_t RunningServer(const std::string& prefixFolder) const;

private:
    std::string m_strTempRoot;
};
