#include "ListMachine.h"

#include "engine/EngineApi.h"

#include <array>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Modules of several companies (two of them spelled two ways), and one without version
// information.
constexpr std::array<const char*, 9> kModules = {
    "demo_signalprobe.dll", "demo_memorymap.dll",   "demo_tracecapture.dll",
    "demo_traceviewer.dll", "demo_traceexport.dll", "demo_flashloader.dll",
    "demo_powerscope.dll",  "demo_codelens.dll",    "demo_legacybridge.dll"};

void WriteRegistrations(const fs::path& home, const ListMachineSpec& spec) {
    fs::create_directories(home / "plugins");
    std::ofstream reg(home / "system.reg");
    reg << "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win32\n";
    for (int i = 0; i < spec.nPlugins; ++i) {
        const std::string key = "BENCH_Plugin" + std::to_string(i);
        const fs::path file = home / "plugins" / (key + ".dll");
        fs::copy_file(spec.modules / kModules[i % kModules.size()], file);
        reg << "\n[Software\\\\Halcyon Devices\\\\Plugins\\\\" << key << "] 1700000000\n"
            << "\"File\"=\"" << file.string() << "\"\n"
            << "\"DisplayName\"=\"Plug-in " << i << " {BENCH-" << i << "}\"\n"
            << "\"Version\"=\"" << (i % 3 + 1) << ".0\"\n"
            << "\"Processors\"=\"" << (i % 2 ? "*" : "ZPX16,ZPX32") << "\"\n"
            << "\"Sku\"=\"BN-" << i << "-1.0\"\n"
            << "\"Description\"=\"A plug-in of the generated machine\"\n";
        // Every fourth plug-in belongs to one of 50 groups.
        if (i % 4 == 0)
            reg << "\"Groups\"=\"Suite " << (i / 4) % 50 << "\"\n";
    }
}

template <class Fn> Fn Bind(void* library, const char* name) {
    void* symbol = dlsym(library, name);
    if (symbol == nullptr)
        throw std::runtime_error(std::string("the engine lacks ") + name);
    return reinterpret_cast<Fn>(symbol);
}

void WriteCatalog(const fs::path& home, const ListMachineSpec& spec) {
    void* engine = dlopen(spec.strEngine.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (engine == nullptr)
        throw std::runtime_error(dlerror());
    const auto install = Bind<PFN_bInstallLWB>(engine, "bInstallLWB");
    const auto detect = Bind<PFN_iDetectNewPlugIns>(engine, "iDetectNewPlugIns");
    for (int i = 0; i < spec.nInstallations; ++i) {
        const fs::path dir = home / ("lwb" + std::to_string(i)) / "bin";
        fs::create_directories(dir);
        fs::copy_file(spec.modules / "demo_lwb30.exe", dir / "lwb.exe");
        const std::string name = "Workbench " + std::to_string(i);
        if (!install((dir / "lwb.exe").c_str(), "3.00", i % 2 ? "ZPX32" : "*", "HD-1-3.0",
                     name.c_str(), "", "R-1"))
            throw std::runtime_error("the engine refused installation " + name);
    }
    if (detect(kDetectEnable) != spec.nPlugins)
        throw std::runtime_error("the engine did not detect every plug-in");
    // Freeing the engine writes the catalog.
    dlclose(engine);
}

} // namespace

void MakeListMachine(const fs::path& home, const ListMachineSpec& spec) {
    fs::remove_all(home);
    fs::create_directories(home);
    setenv("TOOLSHED_HOME", home.c_str(), 1);
    setenv("TOOLSHED_REGISTRY", (home / "system.reg").c_str(), 1);
    setenv("TOOLSHED_ENGINE", spec.strEngine.c_str(), 1);
    WriteRegistrations(home, spec);
    WriteCatalog(home, spec);
}
