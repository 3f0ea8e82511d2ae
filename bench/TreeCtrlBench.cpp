// The tree control at 100,000 items: sorted insertion (all siblings, or spread over parents as
// installations, categories and plug-ins are), appending, and deletion whole, item by item and
// subtree by subtree.

#include "platform/CTreeCtrl.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kItems = 100000;

std::vector<std::string> RandomNames(int count) {
    std::mt19937 random(7);
    std::vector<std::string> names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names.push_back("Plugin " + std::to_string(random() % 1000000) + " Probe");
    return names;
}

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = RandomNames(kItems);
    return names;
}

void SortedInsertionAmongSiblings(benchmark::State& state) {
    for (auto _ : state) {
        CTreeCtrl tree;
        for (const std::string& name : Names())
            tree.InsertItem(name, TVI_ROOT, TVI_SORT);
        benchmark::DoNotOptimize(tree.GetCount());
        state.PauseTiming();
        tree.DeleteAllItems();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void SortedInsertionSpreadOverParents(benchmark::State& state) {
    const int parents = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CTreeCtrl tree;
        std::vector<HTREEITEM> tops;
        for (int i = 0; i < parents; ++i)
            tops.push_back(
                tree.InsertItem("Installation " + std::to_string(i), TVI_ROOT, TVI_SORT));
        for (int i = 0; i + parents < kItems; ++i)
            tree.InsertItem(Names()[i], tops[i % parents], TVI_SORT);
        benchmark::DoNotOptimize(tree.GetCount());
        state.PauseTiming();
        tree.DeleteAllItems();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void AppendingAsNodesAddChildren(benchmark::State& state) {
    for (auto _ : state) {
        CTreeCtrl tree;
        HTREEITEM parent = nullptr;
        for (int i = 0; i < kItems; ++i) {
            if (i % 1000 == 0)
                parent = tree.InsertItem("Category");
            tree.InsertItem(Names()[i], parent, TVI_LAST);
        }
        benchmark::DoNotOptimize(tree.GetCount());
        state.PauseTiming();
        tree.DeleteAllItems();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

// A tree of `parents` top-level items sharing kItems children.
void Fill(CTreeCtrl& tree, int parents, std::vector<HTREEITEM>& tops,
          std::vector<HTREEITEM>& leaves) {
    for (int i = 0; i < parents; ++i)
        tops.push_back(tree.InsertItem("Installation"));
    for (int i = 0; i + parents < kItems; ++i)
        leaves.push_back(tree.InsertItem(Names()[i], tops[i % parents]));
}

void DeletingEverything(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        CTreeCtrl tree;
        std::vector<HTREEITEM> tops;
        std::vector<HTREEITEM> leaves;
        Fill(tree, 100, tops, leaves);
        state.ResumeTiming();
        tree.DeleteAllItems();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void DeletingSubtreeBySubtree(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        CTreeCtrl tree;
        std::vector<HTREEITEM> tops;
        std::vector<HTREEITEM> leaves;
        Fill(tree, 100, tops, leaves);
        state.ResumeTiming();
        for (HTREEITEM top : tops)
            tree.DeleteItem(top);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void DeletingItemByItemInRandomOrder(benchmark::State& state) {
    const int parents = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        CTreeCtrl tree;
        std::vector<HTREEITEM> tops;
        std::vector<HTREEITEM> leaves;
        Fill(tree, parents, tops, leaves);
        std::shuffle(leaves.begin(), leaves.end(), std::mt19937(11));
        state.ResumeTiming();
        for (HTREEITEM leaf : leaves)
            tree.DeleteItem(leaf);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

} // namespace

BENCHMARK(SortedInsertionAmongSiblings)->Unit(benchmark::kMillisecond);
BENCHMARK(SortedInsertionSpreadOverParents)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(AppendingAsNodesAddChildren)->Unit(benchmark::kMillisecond);
BENCHMARK(DeletingEverything)->Unit(benchmark::kMillisecond);
BENCHMARK(DeletingSubtreeBySubtree)->Unit(benchmark::kMillisecond);
BENCHMARK(DeletingItemByItemInRandomOrder)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);
