// Loading and saving a big registry file (100,000 keys, 300,000 values, as Wine writes them),
// against a plain read of the same file's bytes and a split of it into lines.

#include "platform/registry/RegistryFile.h"
#include "platform/registry/RegistrySaver.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// 10 groups × 10,000 keys give 100,000 keys, and with three values each, 300,000 values.
constexpr int kGroups = 10;
constexpr int kKeysPerGroup = 10'000;

struct BigFile {
    std::string folder;
    std::string path;
    std::size_t size = 0;

    // The whole text is built in memory and written in one go; size keeps its length for the
    // throughput counters.
    BigFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "toolshed-bench-XXXXXX");
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        path = folder + "/system.reg";
        std::string text = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n"
                           "#arch=win64\n";
        char line[256];
        for (int g = 0; g < kGroups; ++g) {
            for (int k = 0; k < kKeysPerGroup; ++k) {
                // Each key line carries a two-digit group and a five-digit key number, followed by
                // a #time line.
                std::snprintf(
                    line, sizeof line,
                    "\n[Software\\\\Halcyon Devices\\\\Plugins%02d\\\\LWB_|OPT|PLUG|%05d.DLL] "
                    "1700000000\n#time=1da1b2c3d4e5f60\n",
                    g, k);
                text += line;
                // Three values per key: a string with escaped characters, a dword of k in hex, and
                // a str(7) multi-string naming the group.
                std::snprintf(line, sizeof line,
                              "\"DisplayName\"=\"Plug-in %d of group %d \\x00e9t\\x00e9\"\n"
                              "\"Flags\"=dword:%08x\n\"Groups\"=str(7):\"Core\\0Extra %d\\0\"\n",
                              k, g, k, g);
                text += line;
            }
        }
        FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
        size = text.size();
    }
    ~BigFile() { std::filesystem::remove_all(folder); }
};

// Generated on first use and shared by every benchmark; removed at exit.
const BigFile& File() {
    static BigFile file;
    return file;
}

// Sizes the string from the file's size and reads until it is full. A read returning zero or an
// error stops the loop, leaving the remaining bytes zero.
std::string ReadBytes(const std::string& path) {
    std::string text(std::filesystem::file_size(path), '\0');
    const int fd = open(path.c_str(), O_RDONLY);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = read(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    close(fd);
    return text;
}

void BM_ReadBytes(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadBytes(File().path));
    state.SetBytesProcessed(state.iterations() * File().size);
    state.counters["file_MB"] = static_cast<double>(File().size) / 1e6;
}

void BM_ReadLines(benchmark::State& state) {
    for (auto _ : state) {
        const std::string text = ReadBytes(File().path);
        std::size_t lines = 0;
        // Each pass counts one line. If no newline is left, end - at wraps, but substr clamps it
        // to the rest of the text and at jumps to the end.
        for (std::size_t at = 0; at < text.size(); ++lines) {
            const std::size_t end = text.find('\n', at);
            benchmark::DoNotOptimize(std::string_view(text).substr(at, end - at));
            at = end == std::string::npos ? text.size() : end + 1;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * File().size);
}

void BM_Load(benchmark::State& state) {
    for (auto _ : state) {
        RegistryLoad load = RegistryFile::Load(File().path);
        if (!load)
            state.SkipWithError(load.Status().Why().c_str());
        benchmark::DoNotOptimize(load);
    }
    state.SetBytesProcessed(state.iterations() * File().size);
}

void BM_SerializeUnchanged(benchmark::State& state) {
    // The file is loaded once, so the loop times serializing an unchanged tree.
    RegistryLoad load = RegistryFile::Load(File().path);
    for (auto _ : state)
        benchmark::DoNotOptimize(load.Value()->Serialize());
    state.SetBytesProcessed(state.iterations() * File().size);
}

// A whole save of one changed default value: lock, read, merge, write, sync, rename.
void BM_SaveOneValue(benchmark::State& state) {
    RegistrySaver saver(File().path);
    // The digit cycles from '0' to '9' and wraps, so every save writes a value different from the
    // last one.
    char16_t digit = u'0';
    for (auto _ : state) {
        digit = digit == u'9' ? u'0' : digit + 1;
        // Four bytes: the digit's low byte and three zeros, which is one UTF-16LE character
        // followed by its terminator.
        const std::string data{static_cast<char>(digit), '\0', '\0', '\0'};
        const CStatus saved = saver.Save(
            {{u"Software\\Halcyon Devices\\Plugins05\\LWB_|OPT|PLUG|05000.DLL", u"", 1, data}});
        if (!saved)
            state.SkipWithError(saved.Why().c_str());
    }
    state.SetBytesProcessed(state.iterations() * File().size);
}

} // namespace

// All five run in milliseconds, so file reads, parsing, serializing and saving can be compared
// side by side.
BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerializeUnchanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveOneValue)->Unit(benchmark::kMillisecond);
