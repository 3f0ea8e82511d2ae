#pragma once
// What an installer passes to bInstallLWB and bUpdateLWB, checked before anything is stored.
// Each refusal says why, naming what was given.

#include "platform/Status.h"

#include <string>

// The installation's program file: an existing regular file, whose full path goes into
// `fullPath` and whose installation key into `key`. Refused: no path, a path with "|" (which
// the key writes for "/"), a relative path while the working folder is gone, a folder, a path
// that names nothing, and a folder too long for a key.
CStatus CheckProgramFile(const char* given, std::string& fullPath, std::string& key);

// A version number written with a point ("2.50"); anything else is refused.
CStatus CheckVersion(const char* given, double& version);

// Why the installation at `directory` cannot take the key that the one at `otherDirectory`
// has already: the two differ only in letter case, or the stored one has a "|" in its path.
CStatus KeyTakenError(const std::string& directory, const std::string& otherDirectory,
                      const std::string& key);
