// What the tree builder costs the engine: for each of 50 installations, the plug-in count and
// one bGetCatalogByNdx per plug-in (5,000), through the real library over a real catalog;
// against the same number of plain copies of records from a std::vector.

#include "engine/EngineApi.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// 50 installations × 5,000 plug-ins give 250,000 catalog reads per iteration of
// BM_TreeBuilderCatalogReads.
constexpr int kInstallations = 50;
constexpr int kPlugins = 5000;

// A machine with the catalog built once: registrations, modules, installations, links.
class CBenchMachine {
public:
    // The order matters: folder, environment, registrations, engine, installations, plug-in
    // detection, and finally a reload. The engine must see TOOLSHED_HOME and TOOLSHED_REGISTRY
    // before it loads, and the registrations must exist before detection looks for them.
    CBenchMachine() {
        std::string pattern = (std::filesystem::temp_directory_path() / "toolshed-bench-XXXXXX");
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_dir = pattern;
        setenv("TOOLSHED_HOME", m_dir.c_str(), 1);
        setenv("TOOLSHED_REGISTRY", (m_dir / "system.reg").c_str(), 1);
        WriteRegistrations();
        Load();
        for (int i = 0; i < kInstallations; ++i) {
            std::string module = (m_dir / ("lwb" + std::to_string(i)) / "bin/lwb.exe").string();
            std::filesystem::create_directories(m_dir / ("lwb" + std::to_string(i)) / "bin");
            // Writes a three-byte module file so that each installation's module path exists when
            // it is installed.
            std::ofstream(module) << "ELF";
            // Odd installations name the processors x86 and arm; even ones name "*".
            bInstallLWB(module.c_str(), "3.00", i % 2 ? "x86,arm" : "*", "Acme-1-3.0",
                        ("Bench " + std::to_string(i)).c_str(), "", "R-1");
        }
        iDetectNewPlugIns(kDetectEnable);
        // Freeing and reloading the engine leaves the benchmarks with an engine that reads back
        // the catalog just built.
        Reload();
    }
    // Folder removal takes an error code, so a failed cleanup is ignored instead of throwing from
    // the destructor.
    ~CBenchMachine() {
        if (m_library)
            dlclose(m_library);
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    // These pointers are set again on every Load, because dlclose leaves the old ones pointing
    // into a freed library.
    PFN_iGetCatalogCount iGetCatalogCount = nullptr;
    PFN_bGetCatalogByNdx bGetCatalogByNdx = nullptr;
    PFN_bInstallLWB bInstallLWB = nullptr;
    PFN_iDetectNewPlugIns iDetectNewPlugIns = nullptr;

    // A free and a load; the next call reads the catalog and the registrations again.
    void Reload() {
        // Between the dlclose and the end of Load, every pointer is stale. If dlopen fails, Load
        // throws before rebinding them.
        dlclose(m_library);
        Load();
    }

private:
    // Writes 5,000 plug-in keys, each with a two-byte module file. Versions cycle 1.0 to 3.0,
    // processors alternate between "arm,dsp" and "x86", and plug-ins fall into 40 groups by i %
    // 40.
    void WriteRegistrations() {
        std::filesystem::create_directories(m_dir / "plugins");
        std::ofstream reg(m_dir / "system.reg");
        reg << "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win32\n";
        for (int i = 0; i < kPlugins; ++i) {
            std::string key = "Plugin" + std::to_string(i);
            std::string file = (m_dir / "plugins" / (key + ".dll")).string();
            std::ofstream(file) << "MZ";
            reg << "\n[Software\\\\Halcyon Devices\\\\Plugins\\\\" << key << "] 1700000000\n"
                << "\"File\"=\"" << file << "\"\n"
                << "\"DisplayName\"=\"Plug-in number " << i << "\"\n"
                << "\"Version\"=\"" << (i % 3 + 1) << ".0\"\n"
                << "\"Processors\"=\"" << (i % 2 ? "x86" : "arm,dsp") << "\"\n"
                << "\"Groups\"=\"Group" << (i % 40) << "\"\n"
                << "\"HelpFile\"=\"" << key << ".html\"\n"
                << "\"Description\"=\"A plug-in of the benchmark\"\n"
                << "\"Sku\"=\"Acme-" << i << "-1.0\"\n";
        }
    }
    void Load() {
        // RTLD_NOW resolves every symbol at open time; RTLD_LOCAL keeps the library's symbols out
        // of the global scope.
        m_library = dlopen(TOOLSHED_ENGINE_FILE, RTLD_NOW | RTLD_LOCAL);
        if (!m_library)
            throw std::runtime_error(dlerror());
        iGetCatalogCount =
            reinterpret_cast<PFN_iGetCatalogCount>(dlsym(m_library, "iGetCatalogCount"));
        bGetCatalogByNdx =
            reinterpret_cast<PFN_bGetCatalogByNdx>(dlsym(m_library, "bGetCatalogByNdx"));
        bInstallLWB = reinterpret_cast<PFN_bInstallLWB>(dlsym(m_library, "bInstallLWB"));
        iDetectNewPlugIns =
            reinterpret_cast<PFN_iDetectNewPlugIns>(dlsym(m_library, "iDetectNewPlugIns"));
    }
    std::filesystem::path m_dir;
    void* m_library = nullptr;
};

CBenchMachine& Machine() {
    static CBenchMachine machine;
    return machine;
}

void BM_TreeBuilderCatalogReads(benchmark::State& state) {
    CBenchMachine& machine = Machine();
    // A catalog without exactly 5,000 plug-ins means the setup failed, so the benchmark stops
    // before timing anything.
    if (machine.iGetCatalogCount(kCatalogPlugins) != kPlugins) {
        state.SkipWithError("the catalog was not built");
        return;
    }
    for (auto _ : state) {
        for (int install = 0; install < kInstallations; ++install) {
            // The count is asked again for each installation, as the tree builder does.
            int count = machine.iGetCatalogCount(kCatalogPlugins);
            for (int i = 0; i < count; ++i) {
                // Each call starts with an empty key buffer and a size equal to the buffer's full
                // capacity.
                char key[kCatalogKeySize] = {};
                DWORD size = kCatalogKeySize;
                CCatalogRecord record;
                machine.bGetCatalogByNdx(kCatalogPlugins, i, &size, key, &record);
                benchmark::DoNotOptimize(record);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kInstallations * kPlugins);
}
BENCHMARK(BM_TreeBuilderCatalogReads)->Unit(benchmark::kMillisecond);

// What every start and Refresh costs: a fresh engine reading 50 installations, 5,000 plug-ins
// with their links, and 5,000 registrations of the registry file.
void BM_LoadCatalog(benchmark::State& state) {
    CBenchMachine& machine = Machine();
    for (auto _ : state) {
        // Each iteration frees the engine and loads it fresh; the count call that follows makes it
        // read the catalog and registrations.
        machine.Reload();
        benchmark::DoNotOptimize(machine.iGetCatalogCount(kCatalogPlugins));
    }
}
BENCHMARK(BM_LoadCatalog)->Unit(benchmark::kMillisecond);

void BM_PlainVectorCopies(benchmark::State& state) {
    CBenchMachine& machine = Machine();
    // The records and keys are fetched from the engine once, so the loop below copies only plain
    // values, giving a baseline for the engine's reads.
    std::vector<CCatalogRecord> records(kPlugins);
    std::vector<std::string> keys(kPlugins);
    for (int i = 0; i < kPlugins; ++i) {
        char key[kCatalogKeySize] = {};
        DWORD size = kCatalogKeySize;
        machine.bGetCatalogByNdx(kCatalogPlugins, i, &size, key, &records[i]);
        keys[i] = key;
    }
    for (auto _ : state) {
        for (int install = 0; install < kInstallations; ++install) {
            for (int i = 0; i < kPlugins; ++i) {
                // Copying both the key and the record matches what each bGetCatalogByNdx call
                // hands back.
                std::string key = keys[i];
                CCatalogRecord record = records[i];
                benchmark::DoNotOptimize(key);
                benchmark::DoNotOptimize(record);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kInstallations * kPlugins);
}
BENCHMARK(BM_PlainVectorCopies)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
