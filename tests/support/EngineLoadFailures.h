#pragma once
// Engine libraries that cannot be used, each with the message the document shows for it. For
// tests built with the scripted engines (toolshed_use_scripted_engines).

#include "support/ScopedTempDir.h"

#include <string>
#include <vector>

struct EngineLoadFailure {
    std::string library;
    std::string message;
};

// A library that is not there (in `folder`) and one that lacks an entry point.
inline std::vector<EngineLoadFailure> EngineLoadFailures(const ScopedTempDir& folder) {
    const std::string missing = folder.File("libabsent.so");
    return {
        {missing, "Unable to load DLL: " + missing},
        {SCRIPTED_ENGINE_INCOMPLETE_LIBRARY,
         std::string("Incorrect version of DLL: ") + SCRIPTED_ENGINE_INCOMPLETE_LIBRARY},
    };
}
