#pragma once
// A generated machine for measuring the tree build: installations and plug-ins that each match
// every installation, every plug-in linked and with a module file of its own (a copy of one of
// the sample machine's modules, so that companies, groups and a module without version
// information all occur), in a catalog written through the real engine.

#include <filesystem>
#include <string>

struct ListMachineSpec {
    int nInstallations = 20;
    int nPlugins = 2000;
    // The sample machine's built modules (demo_*.dll, demo_lwb30.exe).
    std::filesystem::path modules;
    // The engine library that writes the catalog.
    std::string strEngine;
};

// Builds the machine in `home` (created, emptied first) and points TOOLSHED_HOME,
// TOOLSHED_REGISTRY and TOOLSHED_ENGINE at it. Throws std::runtime_error on a failure.
void MakeListMachine(const std::filesystem::path& home, const ListMachineSpec& spec);
