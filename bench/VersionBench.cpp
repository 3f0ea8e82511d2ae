// The version reader on a real module: finding the block in the file, querying one string of
// a block already read, and what a value text costs (CVersion::Open and one string).
#include "platform/version/CVersion.h"
#include "platform/version/VersionInfo.h"
#include "platform/version/VersionResource.h"

#include <benchmark/benchmark.h>

namespace {

const std::string kModule = std::string(TOOLSHED_PE_FIXTURES_DIR) + "/VersionAll64.dll";

void BM_ReadVersionResource(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadVersionResource(kModule));
}
BENCHMARK(BM_ReadVersionResource);

void BM_QueryString(benchmark::State& state) {
    std::vector<BYTE> buffer = MakeVersionInfoBuffer(ReadVersionResource(kModule).Value());
    void* value = nullptr;
    unsigned length = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(VerQueryValueA(
            buffer.data(), "\\StringFileInfo\\040904B0\\ProductVersion", &value, &length));
}
BENCHMARK(BM_QueryString);

void BM_OpenAndGetFileVersion(benchmark::State& state) {
    for (auto _ : state) {
        CVersion version;
        std::string text;
        version.Open(kModule);
        benchmark::DoNotOptimize(version.GetFileVersion(kTranslationEnglishUnicode, text));
    }
}
BENCHMARK(BM_OpenAndGetFileVersion);

} // namespace
