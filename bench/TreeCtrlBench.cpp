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

// Every benchmark counts kItems items per iteration. The spread and fill layouts insert the
// parents plus kItems minus that many children, so their total is still exactly kItems.
constexpr int kItems = 100000;

// The fixed seed 7 gives the same names on every run, so results compare across runs. Numbers
// below 1,000,000 drawn 100,000 times can repeat, so sorted insertion also meets equal names.
std::vector<std::string> RandomNames(int count) {
    std::mt19937 random(7);
    std::vector<std::string> names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names.push_back("Plugin " + std::to_string(random() % 1000000) + " Probe");
    return names;
}

// Built on the first call, then shared by every benchmark in the process.
const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = RandomNames(kItems);
    return names;
}

// Times build(tree) on a fresh control; emptying it is not timed.
template <class Build> void TimeBuilding(benchmark::State& state, Build build) {
    // A fresh control is constructed inside the timed region each iteration. GetCount goes through
    // DoNotOptimize so the build cannot be dropped as unused, and only DeleteAllItems is paused.
    for (auto _ : state) {
        CTreeCtrl tree;
        build(tree);
        benchmark::DoNotOptimize(tree.GetCount());
        state.PauseTiming();
        tree.DeleteAllItems();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void SortedInsertionAmongSiblings(benchmark::State& state) {
    TimeBuilding(state, [](CTreeCtrl& tree) {
        for (const std::string& name : Names())
            tree.InsertItem(name, TVI_ROOT, TVI_SORT);
    });
}

void SortedInsertionSpreadOverParents(benchmark::State& state) {
    // range(0) is the number of top-level parents, 10 or 100 as registered below.
    const int parents = static_cast<int>(state.range(0));
    TimeBuilding(state, [parents](CTreeCtrl& tree) {
        std::vector<HTREEITEM> tops;
        for (int i = 0; i < parents; ++i)
            tops.push_back(
                tree.InsertItem("Installation " + std::to_string(i), TVI_ROOT, TVI_SORT));
        // Children go round-robin, child i under tops[i % parents]. With 10 parents, child 23
        // lands under the fourth top, and each parent ends with about 9,999 sorted children.
        for (int i = 0; i + parents < kItems; ++i)
            tree.InsertItem(Names()[i], tops[i % parents], TVI_SORT);
    });
}

void AppendingAsNodesAddChildren(benchmark::State& state) {
    TimeBuilding(state, [](CTreeCtrl& tree) {
        HTREEITEM parent = nullptr;
        for (int i = 0; i < kItems; ++i) {
            // A new category starts every 1,000 children, so 100 categories each take 1,000
            // appended items.
            if (i % 1000 == 0)
                parent = tree.InsertItem("Category");
            tree.InsertItem(Names()[i], parent, TVI_LAST);
        }
    });
}

// A tree of `parents` top-level items sharing kItems children.
void Fill(CTreeCtrl& tree, int parents, std::vector<HTREEITEM>& tops,
          std::vector<HTREEITEM>& leaves) {
    // Same round-robin layout as the sorted case but without TVI_SORT, so the untimed filling does
    // not pay for sorting.
    for (int i = 0; i < parents; ++i)
        tops.push_back(tree.InsertItem("Installation"));
    for (int i = 0; i + parents < kItems; ++i)
        leaves.push_back(tree.InsertItem(Names()[i], tops[i % parents]));
}

// Times remove(tree, tops, leaves) on a filled control of `parents` top-level items; filling
// is not timed.
template <class Remove> void TimeDeleting(benchmark::State& state, int parents, Remove remove) {
    for (auto _ : state) {
        state.PauseTiming();
        CTreeCtrl tree;
        std::vector<HTREEITEM> tops;
        std::vector<HTREEITEM> leaves;
        Fill(tree, parents, tops, leaves);
        // Shuffled with the fixed seed 11 while timing is paused, so item-by-item deletion meets
        // the leaves in a random but repeatable order.
        std::shuffle(leaves.begin(), leaves.end(), std::mt19937(11));
        state.ResumeTiming();
        remove(tree, tops, leaves);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void DeletingEverything(benchmark::State& state) {
    // Both handle lists are ignored; one call empties the whole control.
    TimeDeleting(state, 100, [](CTreeCtrl& tree, auto&, auto&) { tree.DeleteAllItems(); });
}

void DeletingSubtreeBySubtree(benchmark::State& state) {
    TimeDeleting(state, 100, [](CTreeCtrl& tree, auto& tops, auto&) {
        // Only the 100 tops are deleted; their leaves go with them as whole subtrees.
        for (HTREEITEM top : tops)
            tree.DeleteItem(top);
    });
}

void DeletingItemByItemInRandomOrder(benchmark::State& state) {
    // With 1 parent, all 99,999 leaves are siblings of one item; with 100, each parent holds about
    // 1,000. The two runs therefore show how the sibling count drives single deletions. The tops
    // stay in the control.
    TimeDeleting(state, static_cast<int>(state.range(0)), [](CTreeCtrl& tree, auto&, auto& leaves) {
        for (HTREEITEM leaf : leaves)
            tree.DeleteItem(leaf);
    });
}

} // namespace

BENCHMARK(SortedInsertionAmongSiblings)->Unit(benchmark::kMillisecond);
BENCHMARK(SortedInsertionSpreadOverParents)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(AppendingAsNodesAddChildren)->Unit(benchmark::kMillisecond);
BENCHMARK(DeletingEverything)->Unit(benchmark::kMillisecond);
BENCHMARK(DeletingSubtreeBySubtree)->Unit(benchmark::kMillisecond);
BENCHMARK(DeletingItemByItemInRandomOrder)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);
