// Builds the generated machine of the tree-build measurements in a folder, for side-by-side runs
// of the program (bench/list_vs_version_info.sh).
//   toolshed_list_machine HOME [INSTALLATIONS PLUGINS]

#include "ListMachine.h"

#include <cstdio>
#include <exception>

int main(int argc, char* argv[]) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s HOME [INSTALLATIONS PLUGINS]\n", argv[0]);
        return 2;
    }
    ListMachineSpec spec;
    spec.modules = TOOLSHED_DEMO_MODULES;
    spec.strEngine = TOOLSHED_ENGINE_FILE;
    if (argc == 4) {
        spec.nInstallations = std::atoi(argv[2]);
        spec.nPlugins = std::atoi(argv[3]);
    }
    try {
        MakeListMachine(argv[1], spec);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    return 0;
}
