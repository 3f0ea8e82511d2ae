// The build-tool scan of every installation of a machine with 20 installations and 2,000 tool
// sets (4 families of 10 tools each), as the tree builds its Build Tools branches: one scanner
// per installation, after the registry file has been read once; and that first read alone.

#include "buildtools/CBuildToolScanner.h"
#include "platform/registry/Registry.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// These counts shape the generated file: 2,000 tool sets of 4 families with 10 tools each come to
// 80,000 tool keys. Each installation's scan is checked for 2,000 × 4 = 8,000 tool-set entries.
constexpr int kInstallations = 20;
constexpr int kToolsets = 2'000;
constexpr int kFamilies = 4;
constexpr int kTools = 10;

// Gives the header of a key under Halcyon Devices with every backslash of the path doubled, as the
// file format escapes them. The leading newline puts a blank line before it: "A\B" becomes
// "[Software\\Halcyon Devices\\A\\B] 1700000000".
std::string Section(const std::string& path) {
    std::string header = "\n[Software\\\\Halcyon Devices\\\\";
    for (char c : path)
        header += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return header + "] 1700000000\n";
}

// Pads the number to four digits, so tool set 42 gives "CGT_|OPT|CGT|TS0042|". The 64-byte buffer
// holds any key below 10,000 tool sets.
std::string ToolsetKey(int toolset) {
    char name[64];
    std::snprintf(name, sizeof name, "CGT_|OPT|CGT|TS%04d|", toolset);
    return name;
}

// This is the directory handed to the scanner for an installation, such as "/opt/lwb3/bin/".
// AppendInstallation's key for the same number spells /opt/lwb3/ with | for / in upper case.
std::string InstallationDirectory(int installation) {
    return "/opt/lwb" + std::to_string(installation) + "/bin/";
}

// Writes the tool set's key with a ProductName and a Version of toolset % 7 (tool set 9 gives
// "2.0"). Each family then gets a family key, an empty Build Tools key and ten tool keys, each
// tool with two directories and a CLSID.
void AppendToolset(std::string& text, int toolset) {
    const std::string key = ToolsetKey(toolset);
    const std::string dir = "/opt/cgt/ts" + std::to_string(toolset);
    text += Section(key) + "\"ProductName\"=\"Tool set " + std::to_string(toolset) +
            "\"\n\"Version\"=\"" + std::to_string(toolset % 7) + ".0\"\n";
    for (int family = 1; family <= kFamilies; ++family) {
        const std::string familyPath = key + "\\ZPX" + std::to_string(family);
        text += Section(familyPath) + Section(familyPath + "\\Build Tools");
        for (int tool = 0; tool < kTools; ++tool) {
            char clsid[64];
            // The first field is the tool set in hex and the last is family * 100 + tool in hex,
            // so tool set 10, family 2, tool 3 gives "{0000000A-0000-4000-8000-0000000000CB}".
            std::snprintf(clsid, sizeof clsid, "{%08X-0000-4000-8000-%012X}", toolset,
                          family * 100 + tool);
            text += Section(familyPath + "\\Build Tools\\Tool" + std::to_string(tool)) +
                    "\"1\"=\"" + dir + "/include\"\n\"2\"=\"" + dir + "/zpx" +
                    std::to_string(family) + "\"\n\"CLSID\"=\"" + clsid + "\"\n";
        }
    }
}

// Each installation names 2 to 4 families, a selection for each and an own directory for the
// first three tools.
void AppendInstallation(std::string& text, int installation) {
    const std::string key = "LWB_|OPT|LWB" + std::to_string(installation) + "|";
    text += Section(key);
    // Each installation gets 2 + installation % 3 families, so installation 0 has 2, installation
    // 1 has 3, and installations 2 and 5 have 4.
    for (int family = 1; family <= 2 + installation % 3; ++family) {
        const std::string buildTools = key + "\\ZPX" + std::to_string(family) + "\\Build Tools";
        // The default value names the selected tool set, (installation * 97 + family) % 2000.
        // Installation 3, family 2 gives 293, so "TS0293".
        text += Section(buildTools) + "@=\"SOFTWARE\\\\Halcyon Devices\\\\" +
                ToolsetKey((installation * 97 + family) % kToolsets) + "\"\n";
        for (int tool = 0; tool < 3; ++tool)
            text += Section(buildTools + "\\Tool" + std::to_string(tool)) + "\"1\"=\"/opt/lwb" +
                    std::to_string(installation) + "/include\"\n";
    }
}

// Holds the generated registry file in its own temporary folder and points TOOLSHED_REGISTRY at
// it. The destructor deletes the whole folder.
struct Machine {
    std::string folder;
    std::string path;
    std::size_t size = 0;

    Machine() {
        std::string pattern = (std::filesystem::temp_directory_path() / "toolshed-bench-XXXXXX");
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        path = folder + "/system.reg";
        std::string text = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n";
        for (int toolset = 0; toolset < kToolsets; ++toolset)
            AppendToolset(text, toolset);
        for (int installation = 0; installation < kInstallations; ++installation)
            AppendInstallation(text, installation);
        FILE* out = std::fopen(path.c_str(), "wb");
        if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size())
            std::abort();
        std::fclose(out);
        size = text.size();
        // The variable is set only after the file is fully written, so the registry's first read
        // finds the complete text.
        setenv("TOOLSHED_REGISTRY", path.c_str(), 1);
    }
    ~Machine() { std::filesystem::remove_all(folder); }
};

const Machine& TheMachine() {
    // A function-local static builds the file on first use, shares it between both benchmarks and
    // removes it at program exit.
    static Machine machine;
    return machine;
}

// Makes the registry read its file now.
bool ReadMachine() {
    // Opening Software under HKLM is what makes the registry load its file. The key is closed at
    // once; false lets the caller report RegMachineLoadStatus.
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

void BM_FirstRead(benchmark::State& state) {
    // Called before the loop so that generating the file is never timed.
    TheMachine();
    for (auto _ : state) {
        // Resetting before every open makes each iteration a first read, not a lookup in an
        // already loaded registry.
        RegResetMachine();
        if (!ReadMachine())
            state.SkipWithError(RegMachineLoadStatus().Why().c_str());
    }
    // Bytes are iterations × file size, so the report shows read throughput.
    state.SetBytesProcessed(state.iterations() * TheMachine().size);
    state.counters["file_MB"] = static_cast<double>(TheMachine().size) / 1e6;
}

void BM_ScanEveryInstallation(benchmark::State& state) {
    TheMachine();
    // The file is read once outside the loop, so the timed loop measures only the scans.
    RegResetMachine();
    if (!ReadMachine())
        state.SkipWithError(RegMachineLoadStatus().Why().c_str());
    std::vector<std::string> directories;
    for (int installation = 0; installation < kInstallations; ++installation)
        directories.push_back(InstallationDirectory(installation));
    for (auto _ : state) {
        for (const std::string& directory : directories) {
            const CBuildToolScanner scanner(directory);
            if (!scanner.m_bFound || scanner.GetToolsetCount() != kToolsets * kFamilies)
                state.SkipWithError("the scan missed the installation or a tool set");
            benchmark::DoNotOptimize(scanner.GetToolsetCount());
        }
    }
    // The invariant rate turns 20 scans per iteration into scans per second, and kInvert turns
    // that into seconds per scan. For example, 10 iterations in 0.4 s give 200 / 0.4 = 500 per
    // second, which is 0.002 s per scan.
    state.counters["seconds_per_scan"] =
        benchmark::Counter(kInstallations, benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_FirstRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanEveryInstallation)->Unit(benchmark::kMillisecond);
