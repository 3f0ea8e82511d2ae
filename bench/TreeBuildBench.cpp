// The tree build of 20 installations and 2,000 plug-ins that each match every installation
// (40,000 plug-in items), through the real engine over a generated catalog with a module file
// per plug-in: with the version information read once per module and build, and read at every
// request as without the cache. Reports the peak resident memory of the process and the heap
// the built tree holds.

#include "ListMachine.h"
#include "nodes/CPluginNode.h"
#include "platform/UrlOpener.h"
#include "platform/version/CVersionCacheScope.h"
#include "views/CLeftView.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <optional>
#include <sys/resource.h>

namespace {

constexpr int kInstallations = 20;
constexpr int kPlugins = 2000;

CToolshedDoc& Doc() {
    static CListMachineDocument machine(
        "toolshed-tree-bench",
        {kInstallations, kPlugins, TOOLSHED_DEMO_MODULES, TOOLSHED_ENGINE_FILE});
    return machine.Doc();
}

std::size_t PluginItems(const CLeftView& view) {
    std::size_t count = 0;
    for (const auto& node : view.GetTreeCtrl().GetNodes())
        count += dynamic_cast<const CPluginNode*>(node.get()) != nullptr ? 1 : 0;
    return count;
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BuildTree(benchmark::State& state, CVersionCacheScope::Mode mode) {
    CToolshedDoc& doc = Doc();
    CCancelledDialog dialog;
    CSystemUrlOpener opener;
    std::optional<CLeftView> view;
    double treeHeap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        view.reset();
        const std::size_t heapBefore = mallinfo2().uordblks;
        view.emplace(doc, dialog, opener);
        // An outer scope that reads each time makes the build's own scope join it.
        std::optional<CVersionCacheScope> uncached;
        if (mode == CVersionCacheScope::Mode::ReadEachTime)
            uncached.emplace(mode);
        state.ResumeTiming();
        view->OnInitialUpdate();
        state.PauseTiming();
        treeHeap = static_cast<double>(mallinfo2().uordblks - heapBefore) / (1024.0 * 1024.0);
        state.ResumeTiming();
    }
    if (PluginItems(*view) != static_cast<std::size_t>(kInstallations) * kPlugins)
        state.SkipWithError("the build did not show every plug-in under every installation");
    state.counters["plugin_items"] = static_cast<double>(PluginItems(*view));
    state.counters["tree_heap_MB"] = treeHeap;
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

void BM_BuildTree(benchmark::State& state) {
    BuildTree(state, CVersionCacheScope::Mode::Cache);
}
BENCHMARK(BM_BuildTree)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_BuildTreeWithoutCache(benchmark::State& state) {
    BuildTree(state, CVersionCacheScope::Mode::ReadEachTime);
}
BENCHMARK(BM_BuildTreeWithoutCache)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
