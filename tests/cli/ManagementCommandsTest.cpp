// --link, --unlink, --select-toolset and --check as whole programs on a fresh copy of the sample
// machine each, and in this process where a seam is needed (an engine that refuses one plug-in,
// a Build Tools branch placed by hand).

#include "cli/ManagementCommands.h"

#include "EngineHarness.h"
#include "cli/CTreeChanges.h"
#include "cli/HeadlessTree.h"
#include "cli/TreeNames.h"
#include "nodes/CCGToolSetsNode.h"
#include "nodes/CCodeGenToolsetNode.h"
#include "nodes/CISANode.h"
#include "nodes/CLwbNode.h"
#include "platform/AsciiCase.h"
#include "platform/registry/Registry.h"
#include "support/CatalogLock.h"
#include "support/ChildProcess.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Json = nlohmann::json;

constexpr const char* kLwb25 = "Larkspur Workbench 2.5";
constexpr const char* kLwb30 = "Larkspur Workbench 3.0";
constexpr const char* kLwb40 = "Larkspur Workbench 4.0 Preview";

// The sample machine's folder as registry key names spell it.
std::string RootKey();

struct ProgramRun {
    int exitCode;
    std::string out;
    std::string err;
};

class ManagementCommandsTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        s_dir = new ScopedTempDir;
        s_machine = s_dir->File("demo-home");
        ASSERT_EQ(RunProcess({TOOLSHED_CMAKE, "-DDEMO_HOME=" + s_machine,
                              "-DDEMO_MODULES=" TOOLSHED_DEMO_MODULES,
                              "-DDEMO_REGISTRY=" TOOLSHED_DEMO_REGISTRY,
                              "-DDEMO_INSTALLER=" TOOLSHED_EXECUTABLE,
                              "-DDEMO_ENGINE=" TOOLSHED_ENGINE_FILE, "-P", TOOLSHED_DEMO_SCRIPT}),
                  0);
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    // Each test changes its own copy; the folder names stay, so the module paths in the catalog
    // and the registry file still lead to the copied modules.
    void SetUp() override {
        m_saved = s_dir->File("original");
        std::filesystem::remove_all(m_saved);
        std::filesystem::copy(s_machine, m_saved, std::filesystem::copy_options::recursive);
    }
    void TearDown() override {
        std::filesystem::remove_all(s_machine);
        std::filesystem::rename(m_saved, s_machine);
    }

    static ChildProcess::EnvChanges Machine() {
        return {{"TOOLSHED_HOME", s_machine},
                {"TOOLSHED_REGISTRY", s_machine + "/system.reg"},
                {"TOOLSHED_ENGINE", TOOLSHED_ENGINE_FILE}};
    }
    static ProgramRun Program(const std::vector<std::string>& args) {
        ChildProcess program(TOOLSHED_EXECUTABLE, args, Machine());
        const int exitCode = program.Wait();
        return {exitCode, program.Out(), program.Err()};
    }
    // The check box of the item with that text below the installation, from --list --json.
    static Json Checked(const std::string& installation, const std::string& item) {
        const ProgramRun list = Program({"--list", "--json"});
        EXPECT_EQ(list.exitCode, 0) << list.err;
        for (const Json& root : Json::parse(list.out)) {
            if (root["text"] != installation)
                continue;
            std::vector<const Json*> pending = {&root};
            while (!pending.empty()) {
                const Json* node = pending.back();
                pending.pop_back();
                if ((*node)["text"] == item)
                    return (*node)["checked"];
                for (const Json& child : (*node)["children"])
                    pending.push_back(&child);
            }
        }
        return "missing";
    }
    static std::string Catalog() { return ReadFileText(s_machine + "/catalog.db"); }

    // Sets the environment of this process to the machine, for the in-process cases.
    struct InProcess {
        ScopedEnv home{"TOOLSHED_HOME", s_machine.c_str()};
        ScopedEnv registry{"TOOLSHED_REGISTRY", (s_machine + "/system.reg").c_str()};
        ScopedEnv engine{"TOOLSHED_ENGINE", TOOLSHED_ENGINE_FILE};
    };

    static inline ScopedTempDir* s_dir = nullptr;
    static inline std::string s_machine;
    std::string m_saved;
};

std::string RootKey() {
    std::string key =
        AsciiUppered(ManagementCommandsTest::Machine()[0].second.value() + "/machine");
    for (char& c : key)
        c = c == '/' ? '|' : c;
    return key;
}

TEST_F(ManagementCommandsTest, LinkAndUnlinkShowInTheListingAndLinkingTwiceSaysSo) {
    const ProgramRun link = Program({"--link", kLwb30, "Signal Probe", "Trace Suite"});
    ASSERT_EQ(link.exitCode, 0) << link.err;
    EXPECT_EQ(link.out, "linked Signal Probe  <2.1.0.0> to Larkspur Workbench 3.0\n"
                        "linked Trace Suite to Larkspur Workbench 3.0\n");
    EXPECT_EQ(link.err, "");
    EXPECT_EQ(Checked(kLwb30, "Signal Probe  <2.1.0.0>"), true);
    EXPECT_EQ(Checked(kLwb30, "Trace Suite"), true);
    EXPECT_EQ(Checked(kLwb40, "Trace Suite"), false);

    const std::string catalog = Catalog();
    const ProgramRun again = Program({"--link", kLwb30, "HD_SignalProbe", "--json"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(Json::parse(again.out), Json::parse(R"([{"installation": "Larkspur Workbench 3.0",
        "item": "Signal Probe  <2.1.0.0>", "change": "link", "done": true,
        "reason": "already linked"}])"));
    EXPECT_EQ(Catalog(), catalog);

    const ProgramRun unlink = Program({"--unlink", kLwb30, "Trace Suite"});
    ASSERT_EQ(unlink.exitCode, 0) << unlink.err;
    EXPECT_EQ(unlink.out, "unlinked Trace Suite from Larkspur Workbench 3.0\n");
    EXPECT_EQ(Checked(kLwb30, "Trace Suite"), false);
    EXPECT_EQ(Checked(kLwb30, "Signal Probe  <2.1.0.0>"), true);
}

TEST_F(ManagementCommandsTest, NamesFindTheirItemsAndAWrongNameChangesNothing) {
    const std::string module = s_machine + "/machine/lwb30/bin/lwb.exe";
    std::string key = "lwb_" + s_machine + "/machine/lwb30/bin/";
    for (char& c : key)
        c = c == '/' ? '|' : c;
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string said;
    };
    const std::vector<Case> cases = {
        {{kLwb30, "Signal Probe"}, 0, "linked Signal Probe  <2.1.0.0>"},
        {{module, "hd_memorymap"}, 0, "linked Memory Map <1.4.2.0>"},
        {{key, "Flash Loader <1.0.3.0>"}, 0, "linked Flash Loader <1.0.3.0>"},
        {{"Larkspur Workbench", "Signal Probe"}, 2, "no installation \"Larkspur Workbench\""},
        {{kLwb30, "signal probe"}, 2, "Signal Probe  <2.1.0.0>  (HD_SignalProbe)"},
        {{kLwb30, "Trace Viewer"}, 2, "name the group: Trace Suite"},
        {{kLwb30, "Flash Loader", "Nothing"}, 2, "no plug-in \"Nothing\" in Larkspur"},
        {{kLwb30}, 2, "Usage: toolshed --link INSTALLATION PLUGIN... [--json]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const std::string catalog = Catalog();
        std::vector<std::string> args = {"--link"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = Program(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_THAT(c.exitCode == 0 ? run.out : run.err, HasSubstr(c.said));
        if (c.exitCode != 0) {
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(Catalog(), catalog);
        }
    }
    EXPECT_EQ(Checked(kLwb30, "Flash Loader <1.0.3.0>"), true);
}

TEST_F(ManagementCommandsTest, APlugInTheInstallationCannotTakeAmongThreeChangesNone) {
    const std::string catalog = Catalog();
    const ProgramRun run =
        Program({"--link", kLwb25, "Signal Probe", "CodeLens", "Memory Map", "--json"});
    EXPECT_EQ(run.exitCode, 1);
    const Json changes = Json::parse(run.out);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0]["item"], "CodeLens");
    EXPECT_THAT(changes[0]["reason"].get<std::string>(),
                HasSubstr("it needs an installation of SDK version 4.00 or later, and "
                          "Larkspur Workbench 2.5 has 2.50"));
    for (const Json& change : changes)
        EXPECT_EQ(change["done"], false);
    EXPECT_THAT(run.err, HasSubstr("nothing was changed: CodeLens is not offered for"));
    EXPECT_EQ(Catalog(), catalog);
    EXPECT_EQ(Checked(kLwb25, "Signal Probe  <2.1.0.0>"), false);
}

// The reference engine, except that it refuses to link one plug-in.
class CRefusingLinkLoader final : public IModuleLoader {
public:
    explicit CRefusingLinkLoader(std::string refused) { Refused() = std::move(refused); }
    HMODULE Load(const std::string& file, std::string* why) override {
        return SystemModuleLoader().Load(file, why);
    }
    void* Symbol(HMODULE module, const char* name, std::string* why) override {
        void* symbol = SystemModuleLoader().Symbol(module, name, why);
        if (std::string_view(name) != "bLinkPlugIns")
            return symbol;
        Real() = reinterpret_cast<PFN_bLinkPlugIns>(symbol);
        return reinterpret_cast<void*>(&Link);
    }
    bool Free(HMODULE module, std::string* why) override {
        return SystemModuleLoader().Free(module, why);
    }

private:
    static std::string& Refused() {
        static std::string refused;
        return refused;
    }
    static PFN_bLinkPlugIns& Real() {
        static PFN_bLinkPlugIns real = nullptr;
        return real;
    }
    static BOOL Link(const char* install, const char* plugin, int link) {
        return EqualsIgnoringAsciiCase(plugin, Refused()) ? FALSE : Real()(install, plugin, link);
    }
};

TEST_F(ManagementCommandsTest, APlugInTheEngineRefusesAmongThreeChangesNone) {
    const std::string catalog = Catalog();
    {
        InProcess machine;
        CRefusingLinkLoader loader("HD_MemoryMap");
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunManagement(ManagementCommand::Link,
                                {kLwb30, "Signal Probe", "Memory Map", "Trace Suite"}, out, err,
                                loader),
                  1);
        EXPECT_EQ(out.str(),
                  "not linked Signal Probe  <2.1.0.0> to Larkspur Workbench 3.0: nothing was "
                  "changed: Memory Map <1.4.2.0> was refused: Unable to add plugin!\n"
                  "not linked Memory Map <1.4.2.0> to Larkspur Workbench 3.0: Unable to add "
                  "plugin!\n"
                  "not linked Trace Suite to Larkspur Workbench 3.0: nothing was changed: Memory "
                  "Map <1.4.2.0> was refused: Unable to add plugin!\n");
        EXPECT_THAT(err.str(), HasSubstr("Memory Map <1.4.2.0> was refused"));
    }
    EXPECT_EQ(Catalog(), catalog);
    EXPECT_EQ(Checked(kLwb30, "Signal Probe  <2.1.0.0>"), false);
}

TEST_F(ManagementCommandsTest, NamesWithBlanksQuotesShellCharactersAndNonAsciiLettersAreText) {
    const std::string name = "Zo\xC3\xAB's \"Probe\" $(true) & <x>";
    {
        std::ofstream registry(s_machine + "/system.reg", std::ios::app);
        registry << "\n[Software\\\\Halcyon Devices\\\\Plugins\\\\ZZ_Odd] 1700000000\n"
                 << "\"DisplayName\"=\"Zo\xC3\xAB's \\\"Probe\\\" $(true) & <x>\"\n"
                 << "\"File\"=\"" << s_machine << "/machine/plugins/memorymap.dll\"\n"
                 << "\"Processors\"=\"*\"\n\"Version\"=\"1.0\"\n";
    }
    const ProgramRun wrong = Program({"--link", kLwb30, "Zo\xC3\xAB's \"Probe\" $(true)"});
    EXPECT_EQ(wrong.exitCode, 2);
    const ProgramRun link = Program({"--link", kLwb30, name});
    ASSERT_EQ(link.exitCode, 0) << link.err;
    EXPECT_EQ(link.out, "linked " + name + " <1.4.2.0> to Larkspur Workbench 3.0\n");
    EXPECT_EQ(Checked(kLwb30, name + " <1.4.2.0>"), true);
}

TEST_F(ManagementCommandsTest, TheDatabaseCheckRunsAndSaves) {
    const ProgramRun check = Program({"--check", kLwb25, "--json"});
    ASSERT_EQ(check.exitCode, 0) << check.err;
    EXPECT_EQ(Json::parse(check.out),
              Json::parse(R"([{"installation": "Larkspur Workbench 2.5", "item":
                  "Larkspur Workbench 2.5", "change": "check", "done": true, "reason": null}])"));
    EXPECT_EQ(Program({"--check", kLwb25, kLwb30}).exitCode, 2);
}

TEST_F(ManagementCommandsTest, TwoLinksOnDifferentInstallationsAtOnceBothPersist) {
    for (int round = 0; round < 3; ++round) {
        const std::string plugin = round == 0   ? "PowerScope"
                                   : round == 1 ? "Memory Map"
                                                : "Flash Loader";
        ChildProcess first(TOOLSHED_EXECUTABLE, {"--link", kLwb30, plugin}, Machine());
        ChildProcess second(TOOLSHED_EXECUTABLE, {"--link", kLwb40, plugin}, Machine());
        EXPECT_EQ(first.Wait(), 0) << first.Err();
        EXPECT_EQ(second.Wait(), 0) << second.Err();
    }
    for (const char* install : {kLwb30, kLwb40}) {
        EXPECT_EQ(Checked(install, "PowerScope <2.5.0.7>"), true) << install;
        EXPECT_EQ(Checked(install, "Memory Map <1.4.2.0>"), true) << install;
        EXPECT_EQ(Checked(install, "Flash Loader <1.0.3.0>"), true) << install;
    }
}

// Waits as long as the engine waits for a busy catalog.
TEST_F(ManagementCommandsTest, ALinkMeetingALockedCatalogSaysSoAndIsAppliedAtTheNextLoad) {
    {
        CatalogLock lock(s_machine + "/catalog.db");
        const ProgramRun link = Program({"--link", kLwb30, "Signal Probe", "--json"});
        EXPECT_EQ(link.exitCode, 1);
        const Json changes = Json::parse(link.out);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0]["done"], false);
        EXPECT_THAT(changes[0]["reason"].get<std::string>(),
                    HasSubstr("The catalog did not take your changes yet: "));
        EXPECT_THAT(link.err, HasSubstr("applied when the catalog is free"));
    }
    EXPECT_EQ(Checked(kLwb30, "Signal Probe  <2.1.0.0>"), true);
    // Applied to the catalog itself, not only shown from the journal.
    bool journalLeft = false;
    for (const auto& entry : std::filesystem::directory_iterator(s_machine))
        journalLeft |= entry.path().extension() == ".journal";
    EXPECT_FALSE(journalLeft);
}

const std::string kMakerKey = "SOFTWARE\\Halcyon Devices\\";

// What the registry file names as the family's tool set for installation 3.0.
std::string SelectedToolset(const std::string& family) {
    RegResetMachine();
    const std::string path =
        "Software\\Halcyon Devices\\LWB_" + RootKey() + "|LWB30|\\" + family + "\\Build Tools";
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "no key " + path;
    char value[1024] = {};
    DWORD size = sizeof value;
    RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return value;
}

// The Build Tools branch of installation 3.0 as the registry file registers it, placed by hand:
// ZPX16 with the Bluefin tool set and ZPX C 4.1, ZPX32 with ZPX C 4.1 and ZPX C 5.0, each shown
// selected when the file names it.
void PlaceBuildTools(CHeadlessTree& session) {
    auto* install = static_cast<CLwbNode*>(FindInstallation(session.View(), kLwb30).node);
    ASSERT_NE(install, nullptr);
    CTreeNode* branch = install->AddChild(std::make_unique<CCGToolSetsNode>("Build Tools"));
    const std::string installKey = "Software\\Halcyon Devices\\LWB_" + RootKey() + "|LWB30|";
    struct Toolset {
        std::string family;
        const char* name;
        const char* folder;
    };
    const Toolset toolsets[] = {
        {"ZPX16", "Bluefin Optimizing Toolchain", "BLUEFIN-2.2"},
        {"ZPX16", "ZPX C Compiler", "ZPXC-4.1"},
        {"ZPX32", "ZPX C Compiler", "ZPXC-4.1"},
        {"ZPX32", "ZPX C Compiler Beta", "ZPXC-5.0"},
    };
    CTreeNode* family = nullptr;
    for (const Toolset& toolset : toolsets) {
        if (family == nullptr || family->GetName() != toolset.family)
            family = branch->AddChild(std::make_unique<CISANode>(toolset.family));
        auto* node = static_cast<CCodeGenToolsetNode*>(
            family->AddChild(std::make_unique<CCodeGenToolsetNode>(toolset.name, "", "1")));
        const std::string candidate = "CGT_" + RootKey() + "|CGT|" + toolset.folder + "|";
        node->SetRegistration(installKey + "\\" + toolset.family + "\\Build Tools",
                              kMakerKey + candidate);
        std::string selected = SelectedToolset(toolset.family);
        if (StartsWithIgnoringAsciiCase(selected, kMakerKey))
            selected.erase(0, kMakerKey.size());
        node->SetEnabledState(EqualsIgnoringAsciiCase(selected, candidate) ? TRUE : FALSE);
    }
}

TEST_F(ManagementCommandsTest, SelectingAToolsetWritesTheRegistryAndKeepsTheOtherFamily) {
    InProcess machine;
    const std::string zpx32 = SelectedToolset("ZPX32");
    ASSERT_EQ(zpx32, "CGT_" + RootKey() + "|CGT|ZPXC-5.0|");
    struct Case {
        std::string family;
        std::string toolset;
        int exitCode;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"zpx16", "Bluefin Optimizing Toolchain", 0,
         "selected Bluefin Optimizing Toolchain for ZPX16 of Larkspur Workbench 3.0\n"},
        {"ZPX16", "CGT_" + AsciiLowered(RootKey()) + "|cgt|bluefin-2.2|", 0,
         "Bluefin Optimizing Toolchain was already selected for ZPX16 of Larkspur Workbench 3.0\n"},
        {"ZPX64", "ZPX C Compiler", 2, "no instruction-set family \"ZPX64\""},
        {"ZPX16", "ZPX C Compiler Beta", 2, "ZPX C Compiler  (CGT_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family + " " + c.toolset);
        CHeadlessTree session;
        ASSERT_TRUE(session.Build());
        PlaceBuildTools(session);
        CTreeChanges changes(session);
        changes.SelectToolset(kLwb30, c.family, c.toolset);
        EXPECT_EQ(changes.Finish(), c.exitCode);
        std::ostringstream out;
        WriteChangesText(changes.Changes(), out);
        EXPECT_THAT(c.exitCode == 0 ? out.str() : changes.Error(), HasSubstr(c.said));
    }
    EXPECT_EQ(SelectedToolset("ZPX16"), kMakerKey + "CGT_" + RootKey() + "|CGT|BLUEFIN-2.2|");
    EXPECT_EQ(SelectedToolset("ZPX32"), zpx32);
}

TEST_F(ManagementCommandsTest, ARegistryFileThatCannotBeReadAtSaveIsARefusalWithNothingWritten) {
    InProcess machine;
    CHeadlessTree session;
    ASSERT_TRUE(session.Build());
    PlaceBuildTools(session);
    CTreeChanges changes(session);
    ASSERT_EQ(changes.SelectToolset(kLwb30, "ZPX16", "Bluefin Optimizing Toolchain"), 0);
    // Another program leaves the file unreadable meanwhile.
    WriteFileText(s_machine + "/system.reg", "not a registry file\n");
    const std::string catalog = Catalog();
    EXPECT_EQ(changes.Finish(), 1);
    EXPECT_THAT(changes.Error(), HasSubstr("Unable to save the registry changes: "));
    ASSERT_EQ(changes.Changes().size(), 1u);
    EXPECT_FALSE(changes.Changes()[0].done);
    EXPECT_EQ(ReadFileText(s_machine + "/system.reg"), "not a registry file\n");
    // The engine's changes of the load went with it.
    EXPECT_EQ(Catalog(), catalog);
}

} // namespace
