// The tree build of 20 installations over 2,000 code-generation tool sets of 4 families with 10
// tools each (every installation shows every family: 8,000 tool-set and 80,000 tool items
// each), through the real engine: the whole build, the build-tool scans alone as the build runs
// them (one per installation, in a scope that reads the tool-set keys once for all of them) and
// as separate scans, and the registry file's first read.

#include "ListMachine.h"
#include "buildtools/CBuildToolScanner.h"
#include "buildtools/CToolsetReadScope.h"
#include "nodes/CCodeGenToolNode.h"
#include "platform/UrlOpener.h"
#include "platform/registry/Registry.h"
#include "views/CLeftView.h"

#include <benchmark/benchmark.h>
#include <optional>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

constexpr int kInstallations = 20;
constexpr int kToolsets = 2000;
constexpr int kFamilies = 4;
constexpr int kTools = 10;

CListMachineDocument& Machine() {
    static CListMachineDocument machine("toolshed-buildtools-bench", [] {
        ListMachineSpec spec{kInstallations, 0, TOOLSHED_DEMO_MODULES, TOOLSHED_ENGINE_FILE};
        spec.nToolsets = kToolsets;
        return spec;
    }());
    return machine;
}

// Where the installations' modules are, as their catalog records give it.
std::vector<std::string> InstallationDirectories() {
    std::vector<std::string> directories;
    for (int i = 0; i < kInstallations; ++i)
        directories.push_back((Machine().Home() / ("lwb" + std::to_string(i)) / "bin").string() +
                              "/");
    return directories;
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_BuildTreeWithBuildTools(benchmark::State& state) {
    CToolshedDoc& doc = Machine().Doc();
    CCancelledDialog dialog;
    CSystemUrlOpener opener;
    std::optional<CLeftView> view;
    for (auto _ : state) {
        state.PauseTiming();
        view.reset();
        view.emplace(doc, dialog, opener);
        // As after a Refresh: the build reads the registry file anew.
        RegResetMachine();
        state.ResumeTiming();
        view->OnInitialUpdate();
    }
    std::size_t tools = 0;
    for (const auto& node : view->GetTreeCtrl().GetNodes())
        tools += dynamic_cast<const CCodeGenToolNode*>(node.get()) != nullptr ? 1 : 0;
    if (tools != static_cast<std::size_t>(kInstallations) * kToolsets * kFamilies * kTools)
        state.SkipWithError("the build did not show every tool under every installation");
    state.counters["tree_items"] = static_cast<double>(view->GetTreeCtrl().GetCount());
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_BuildTreeWithBuildTools)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(3);

// The scans of one build, the first of which reads the registry file; shared: in one scope, as
// the build runs them.
void ScanEveryInstallation(benchmark::State& state, bool shared) {
    const std::vector<std::string> directories = InstallationDirectories();
    for (auto _ : state) {
        state.PauseTiming();
        RegResetMachine();
        std::optional<CToolsetReadScope> scope;
        if (shared)
            scope.emplace();
        state.ResumeTiming();
        for (const std::string& directory : directories) {
            const CBuildToolScanner scanner(directory);
            if (!scanner.m_bFound || scanner.GetToolsetCount() != kToolsets * kFamilies)
                state.SkipWithError("the scan missed the installation or a tool set");
        }
    }
    state.counters["seconds_per_scan"] =
        benchmark::Counter(kInstallations, benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}

void BM_ScanEveryInstallation(benchmark::State& state) {
    ScanEveryInstallation(state, true);
}
BENCHMARK(BM_ScanEveryInstallation)->Unit(benchmark::kMillisecond);

void BM_ScanEveryInstallationAlone(benchmark::State& state) {
    ScanEveryInstallation(state, false);
}
BENCHMARK(BM_ScanEveryInstallationAlone)->Unit(benchmark::kMillisecond);

void BM_FirstRead(benchmark::State& state) {
    const std::size_t bytes = fs::file_size(Machine().Home() / "system.reg");
    for (auto _ : state) {
        RegResetMachine();
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key) != ERROR_SUCCESS)
            state.SkipWithError(RegMachineLoadStatus().Why().c_str());
        RegCloseKey(key);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_FirstRead)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
