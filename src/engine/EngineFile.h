#pragma once
// Which file is the engine: the one the document loads and the About box reads the version of.

#include <string>

// $TOOLSHED_ENGINE when set and not empty, else the bare kEngineLibraryName, which the normal
// library search finds.
std::string EngineFileName();
