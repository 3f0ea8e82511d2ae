// The journal of a session that enabled everything on a big machine: 50 installations times
// 2,500 plug-ins, 125,000 link changes. Its text both ways, and the whole durable write.

#include "CChangeJournal.h"
#include "ChangeSetJson.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Builds 50 × 2,500 = 125,000 enabling link deltas, each from an installation key such as
// "LWB_|OPT|LWB7|BIN|" to a plug-in name.
CChangeSet EverythingEnabled() {
    CChangeSet changes;
    for (int install = 0; install < 50; ++install)
        for (int plugin = 0; plugin < 2500; ++plugin)
            changes.Add(CLinkDelta{"LWB_|OPT|LWB" + std::to_string(install) + "|BIN|",
                                   "Plugin" + std::to_string(plugin), true});
    return changes;
}

const CChangeSet& Changes() {
    // Built once on first use and shared, so every benchmark measures the same set of changes.
    static const CChangeSet changes = EverythingEnabled();
    return changes;
}

void BM_JournalText(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ChangeSetToJson("id", Changes()));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(Changes().Deltas().size()));
}
BENCHMARK(BM_JournalText)->Unit(benchmark::kMillisecond);

void BM_JournalRead(benchmark::State& state) {
    // The text is made once outside the loop; the bytes counter records its size.
    const std::string text = ChangeSetToJson("id", Changes());
    state.counters["bytes"] = static_cast<double>(text.size());
    for (auto _ : state) {
        std::string id;
        // A fresh id and change set each iteration make every parse start from empty.
        CChangeSet read;
        if (!ChangeSetFromJson(text, id, read))
            state.SkipWithError("the journal did not read back");
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(Changes().Deltas().size()));
}
BENCHMARK(BM_JournalRead)->Unit(benchmark::kMillisecond);

// Text, temporary file, sync, rename, folder sync.
void BM_JournalWrite(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "toolshed-bench-XXXXXX");
    if (!mkdtemp(pattern.data()))
        std::abort();
    CChangeJournal journal(pattern);
    for (auto _ : state) {
        CJournal written;
        if (!journal.Write(Changes(), written))
            state.SkipWithError("the journal could not be written");
        // Removing the journal is left out of the timing, so every iteration times one whole write
        // into an empty folder.
        state.PauseTiming();
        CChangeJournal::Remove(written);
        state.ResumeTiming();
    }
    std::filesystem::remove_all(pattern);
}
// Real time is reported because the syncs spend their time waiting, not on the CPU.
BENCHMARK(BM_JournalWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
