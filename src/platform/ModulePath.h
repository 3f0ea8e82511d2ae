#pragma once
// Which files the running program and its loaded libraries are, for reading their version
// information: the stand-in for GetModuleFileName and for handing a bare file name to the
// version calls, where the system's search decides the file.

#include <string>

// The file of the running executable; empty when the system does not say.
std::string ProgramFilePath();

// The file of the already loaded library that fileName (bare, as the loader searches it, or a
// path) names; empty when no such library is loaded. Loads nothing.
std::string LoadedModulePath(const std::string& fileName);
