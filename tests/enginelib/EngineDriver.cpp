// Runs one engine call in a process of its own, the way an installer runs `toolshed -i`:
// load the library, call, free (which applies the change).
//
//   toolshed_engine_driver install PATH VERSION CPUS SKU NAME REGISTRATION
//   toolshed_engine_driver update PATH VERSION OLD_SKU NEW_SKU NAME
//   toolshed_engine_driver unregister-all
//
// The library is $TOOLSHED_ENGINE, else the one of this build. Exit 0 when the call succeeded.

#include "engine/EngineApi.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>

namespace {

template <typename Function> Function Bind(void* library, const char* name) {
    auto function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function) {
        std::fprintf(stderr, "missing entry point %s\n", name);
        std::exit(2);
    }
    return function;
}

int Run(void* library, int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "install" && argc == 8) {
        auto install = Bind<PFN_bInstallLWB>(library, "bInstallLWB");
        return install(argv[2], argv[3], argv[4], argv[5], argv[6], "", argv[7]) ? 0 : 1;
    }
    if (command == "update" && argc == 7) {
        auto update = Bind<PFN_bUpdateLWB>(library, "bUpdateLWB");
        return update(argv[2], argv[3], argv[4], argv[5], argv[6]) ? 0 : 1;
    }
    if (command == "unregister-all" && argc == 2) {
        Bind<PFN_vUnRegAllPlgN>(library, "vUnRegAllPlgN")();
        return 0;
    }
    std::fprintf(stderr, "usage: %s install|update|unregister-all ARGUMENTS...\n", argv[0]);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const char* file = std::getenv(kEngineEnvironmentVariable);
    void* library = dlopen(file && *file ? file : TOOLSHED_ENGINE_FILE, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    int result = Run(library, argc, argv);
    dlclose(library);
    return result;
}
