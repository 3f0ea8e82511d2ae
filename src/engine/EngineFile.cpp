/*
 * Resolves the engine's file name on each call, letting a non-empty environment value override the
 * default library name.
 */
#include "engine/EngineFile.h"

#include "engine/EngineApi.h"
#include "platform/Paths.h"

std::string EngineFileName() {
    const std::string chosen = EnvironmentValue(kEngineEnvironmentVariable);
    return chosen.empty() ? kEngineLibraryName : chosen;
}
