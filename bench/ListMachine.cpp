/*
 * Generates a benchmark machine in a folder. It writes system.reg with optional tool sets,
 * installation keys and plug-in registrations, each plug-in a copy of one of nine sample modules.
 * It then loads the engine library on its own, installs every installation, detects the plug-ins
 * and frees the engine, which writes the catalog. MakeListMachine empties the folder and sets
 * TOOLSHED_HOME, TOOLSHED_REGISTRY and TOOLSHED_ENGINE before writing anything.
 * CListMachineDocument builds such a machine in a temporary folder named after the process, then
 * loads its document's engine over it. On destruction it drops that document's pending changes and
 * deletes the folder.
 */
#include "ListMachine.h"

#include "engine/EngineApi.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Modules of several companies (two of them spelled two ways), and one without version
// information.
constexpr std::array<const char*, 9> kModules = {
    "demo_signalprobe.dll", "demo_memorymap.dll",   "demo_tracecapture.dll",
    "demo_traceviewer.dll", "demo_traceexport.dll", "demo_flashloader.dll",
    "demo_powerscope.dll",  "demo_codelens.dll",    "demo_legacybridge.dll"};

// With tool sets, each tool set gets a key for each of these four families, holding ten tools
// each.
constexpr std::array<const char*, 4> kFamilies = {"ZPX8", "ZPX16", "ZPX32", "ZPX64"};
constexpr int kToolsPerToolset = 10;

// An installation's module folder is "<home>/lwbN/bin"; its parent holds the include directory
// written into the installation's key.
fs::path InstallationFolder(const fs::path& home, int installation) {
    return home / ("lwb" + std::to_string(installation)) / "bin";
}

// "[Software\\Halcyon Devices\\<path>] <time>" with the path's backslashes doubled.
std::string Section(const std::string& path) {
    std::string header = "\n[Software\\\\Halcyon Devices\\\\";
    for (const char c : path)
        header += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return header + "] 1700000000\n";
}

std::string ToolsetKey(int toolset) {
    char name[64];
    std::snprintf(name, sizeof name, "CGT_|OPT|CGT|TS%04d|", toolset);
    return name;
}

// Unlike the scan benchmark's file, the CLSID here is decimal text such as "{7-ZPX16-3}" for tool
// set 7, family ZPX16, tool 3.
void WriteToolset(std::ostream& reg, int toolset) {
    const std::string key = ToolsetKey(toolset);
    const std::string dir = "/opt/cgt/ts" + std::to_string(toolset);
    reg << Section(key) << "\"ProductName\"=\"Tool set " << toolset << "\"\n\"Version\"=\""
        << toolset % 7 << ".0\"\n";
    for (const char* family : kFamilies) {
        const std::string buildTools = key + "\\" + family + "\\Build Tools";
        reg << Section(key + "\\" + family) << Section(buildTools);
        for (int tool = 0; tool < kToolsPerToolset; ++tool)
            reg << Section(buildTools + "\\Tool" + std::to_string(tool)) << "\"1\"=\"" << dir
                << "/include\"\n\"2\"=\"" << dir << "/" << family << "\"\n\"CLSID\"=\"{" << toolset
                << "-" << family << "-" << tool << "}\"\n";
    }
}

// The installation's key selects one tool set per family and adds a directory of its own to
// the first three tools.
void WriteInstallationKey(std::ostream& reg, const fs::path& folder, int installation,
                          int nToolsets) {
    // The key is derived from the folder: "/tmp/m-12/lwb3/bin" becomes "LWB_|TMP|M-12|LWB3|BIN|"
    // once the slashes are replaced and the letters upper-cased.
    std::string key = "LWB_" + folder.string() + "/";
    std::replace(key.begin(), key.end(), '/', '|');
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    reg << Section(key);
    for (std::size_t family = 0; family < kFamilies.size(); ++family) {
        const std::string buildTools = key + "\\" + kFamilies[family] + "\\Build Tools";
        // Spreads selections over the tool sets: installation 3, family 1 gives (291 + 1) %
        // nToolsets, which is 292 with 2,000 tool sets. nToolsets must be above zero.
        const int selected = (installation * 97 + static_cast<int>(family)) % nToolsets;
        reg << Section(key + "\\" + kFamilies[family]) << Section(buildTools)
            << "@=\"SOFTWARE\\\\Halcyon Devices\\\\" << ToolsetKey(selected) << "\"\n";
        // The first three tools get the installation's own include folder, "<home>/lwbN/include".
        for (int tool = 0; tool < 3; ++tool)
            reg << Section(buildTools + "\\Tool" + std::to_string(tool)) << "\"1\"=\""
                << folder.parent_path().string() << "/include\"\n";
    }
}

void WriteRegistrations(const fs::path& home, const ListMachineSpec& spec) {
    fs::create_directories(home / "plugins");
    std::ofstream reg(home / "system.reg");
    reg << "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win32\n";
    for (int toolset = 0; toolset < spec.nToolsets; ++toolset)
        WriteToolset(reg, toolset);
    // Installation keys are written only when there are tool sets; this also keeps the selection's
    // % nToolsets from dividing by zero.
    for (int i = 0; spec.nToolsets > 0 && i < spec.nInstallations; ++i)
        WriteInstallationKey(reg, InstallationFolder(home, i), i, spec.nToolsets);
    for (int i = 0; i < spec.nPlugins; ++i) {
        const std::string key = "BENCH_Plugin" + std::to_string(i);
        const fs::path file = home / "plugins" / (key + ".dll");
        // Module files cycle through the nine samples by i % 9. copy_file throws if the target
        // exists, which the emptied home rules out.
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

// Throws naming the missing symbol, so a null pointer is never returned.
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
        const fs::path dir = InstallationFolder(home, i);
        fs::create_directories(dir);
        fs::copy_file(spec.modules / "demo_lwb30.exe", dir / "lwb.exe");
        const std::string name = "Workbench " + std::to_string(i);
        // With tool sets every installation claims all four families. Without them, odd
        // installations claim ZPX32 and even ones "*", against plug-ins that alternate between "*"
        // and "ZPX16,ZPX32".
        const char* families = spec.nToolsets > 0 ? "ZPX8,ZPX16,ZPX32,ZPX64"
                               : i % 2            ? "ZPX32"
                                                  : "*";
        if (!install((dir / "lwb.exe").c_str(), "3.00", families, "HD-1-3.0", name.c_str(), "",
                     "R-1"))
            throw std::runtime_error("the engine refused installation " + name);
    }
    // Detection has to report exactly the number of registered plug-ins, or the machine is
    // rejected.
    if (detect(kDetectEnable) != spec.nPlugins)
        throw std::runtime_error("the engine did not detect every plug-in");
    // Freeing the engine writes the catalog.
    dlclose(engine);
}

} // namespace

// The folder is emptied, the environment set and the registrations written before the engine runs
// over them.
void MakeListMachine(const fs::path& home, const ListMachineSpec& spec) {
    fs::remove_all(home);
    fs::create_directories(home);
    setenv("TOOLSHED_HOME", home.c_str(), 1);
    setenv("TOOLSHED_REGISTRY", (home / "system.reg").c_str(), 1);
    setenv("TOOLSHED_ENGINE", spec.strEngine.c_str(), 1);
    WriteRegistrations(home, spec);
    WriteCatalog(home, spec);
}

CListMachineDocument::CListMachineDocument(const std::string& name, const ListMachineSpec& spec)
    : m_home(fs::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
    MakeListMachine(m_home, spec);
    // The document loads its engine only after the machine exists, so it reads the generated
    // catalog.
    if (!m_doc.OnNewDocument())
        throw std::runtime_error("the engine did not load");
}

CListMachineDocument::~CListMachineDocument() {
    // Pending changes are dropped before the engine is unloaded, so nothing is written back into a
    // folder about to be removed.
    m_doc.bAbortDbUpdate();
    m_doc.UnloadEngine();
    std::error_code ignored;
    fs::remove_all(m_home, ignored);
}
