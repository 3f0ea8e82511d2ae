// --link, --unlink, --select-toolset and --check as whole programs on a fresh copy of the sample
// machine each, and in this process where a seam is needed (an engine that refuses one plug-in,
// a wine server's folder, a file spoiled between the change and the save).

#include "cli/ManagementCommands.h"

#include "EngineHarness.h"
#include "cli/CTreeChanges.h"
#include "cli/HeadlessTree.h"
#include "cli/TreeNames.h"
#include "platform/AsciiCase.h"
#include "platform/registry/MachineHive.h"
#include "platform/registry/Registry.h"
#include "support/CatalogLock.h"
#include "support/ChildProcess.h"
#include "support/DemoMachine.h"
#include "support/FakeWineServer.h"
#include "support/MakerKeyText.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using Json = nlohmann::json;

constexpr const char* kLwb25 = "Larkspur Workbench 2.5";
constexpr const char* kLwb30 = "Larkspur Workbench 3.0";
constexpr const char* kLwb40 = "Larkspur Workbench 4.0 Preview";

// The sample machine's folder as registry key names spell it.
std::string RootKey();

// Exit code and whole captured stdout and stderr of one child run of the toolshed executable.
struct ProgramRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Every test starts from the same sample machine. SetUpTestSuite builds it once, SetUp copies it
// aside, and TearDown puts that copy back, so whatever a test changes through a child program or
// in process is gone before the next test.
class ManagementCommandsTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        s_dir = new DemoMachine;
        // s_machine is the home folder every test and child run of the suite works in.
        ASSERT_TRUE(s_dir->Built());
        s_machine = s_dir->Home();
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    // Each test changes its own copy; the folder names stay, so the module paths in the catalog
    // and the registry file still lead to the copied modules.
    void SetUp() override {
        m_saved = s_dir->File("original");
        // Removing first means the copy starts from an empty folder, so files left by an
        // interrupted run cannot mix with the fresh copy.
        std::filesystem::remove_all(m_saved);
        std::filesystem::copy(s_machine, m_saved, std::filesystem::copy_options::recursive);
    }
    void TearDown() override {
        // Swapping the whole folder back also undoes files a test added or deleted, not only
        // changed ones, and keeps the path the catalog and registry file refer to.
        std::filesystem::remove_all(s_machine);
        std::filesystem::rename(m_saved, s_machine);
    }

    // Each child run sees only this machine: its home, its registry file and the engine built with
    // the tests. RootKey reads entry 0, so TOOLSHED_HOME must stay first.
    static ChildProcess::EnvChanges Machine() {
        return {{"TOOLSHED_HOME", s_machine},
                {"TOOLSHED_REGISTRY", s_machine + "/system.reg"},
                {"TOOLSHED_ENGINE", TOOLSHED_ENGINE_FILE}};
    }
    static ProgramRun Program(const std::vector<std::string>& args) {
        ChildProcess program(TOOLSHED_EXECUTABLE, args, Machine());
        // Out and Err are read after Wait returns, once the child has ended.
        const int exitCode = program.Wait();
        return {exitCode, program.Out(), program.Err()};
    }
    // The check box of the item below the installation that the texts lead to, each text found
    // below the item of the one before, from --list --json.
    static Json CheckedAt(const std::string& installation, const std::vector<std::string>& texts) {
        const ProgramRun list = Program({"--list", "--json"});
        EXPECT_EQ(list.exitCode, 0) << list.err;
        // The listing is a JSON array with one root per installation, each carrying text, checked
        // and children.
        for (const Json& root : Json::parse(list.out)) {
            if (root["text"] != installation)
                continue;
            const Json* node = &root;
            for (const std::string& text : texts) {
                node = FindText(*node, text);
                if (node == nullptr)
                    return "missing";
            }
            return (*node)["checked"];
        }
        return "missing";
    }
    static Json Checked(const std::string& installation, const std::string& item) {
        return CheckedAt(installation, {item});
    }
    // Searches depth first: a match inside an earlier child's subtree is returned before a later
    // sibling with the same text. The returned pointer points into node and is valid only while
    // that parsed JSON lives.
    static const Json* FindText(const Json& node, const std::string& text) {
        for (const Json& child : node["children"]) {
            if (child["text"] == text)
                return &child;
            if (const Json* found = FindText(child, text))
                return found;
        }
        return nullptr;
    }
    // Tests compare this raw text before and after a command to show that a refused command wrote
    // nothing.
    static std::string Catalog() { return ReadFileText(s_machine + "/catalog.db"); }

    // Sets the environment of this process to the machine, for the in-process cases.
    struct InProcess {
        // Same three variables and values as Machine(), so in-process calls read the same files a
        // child run would.
        ScopedEnv home{"TOOLSHED_HOME", s_machine.c_str()};
        ScopedEnv registry{"TOOLSHED_REGISTRY", (s_machine + "/system.reg").c_str()};
        ScopedEnv engine{"TOOLSHED_ENGINE", TOOLSHED_ENGINE_FILE};
    };
    // What the registry file names as the family's tool set for the installation in that folder
    // of the sample machine ("LWB30").
    static std::string SelectedToolset(const std::string& folder, const std::string& family) {
        InProcess machine;
        // The registry is reset after the variables name this machine, so the lookup that follows
        // goes to this machine's file.
        RegResetMachine();
        // Example: folder "LWB30" and family "ZPX16" give LWB_<RootKey()>|LWB30|\ZPX16\Build Tools
        // below the maker's key. The default value there is the selected tool set's key.
        const std::string path = "Software\\Halcyon Devices\\LWB_" + RootKey() + "|" + folder +
                                 "|\\" + family + "\\Build Tools";
        HKEY key = nullptr;
        // A missing key comes back as text beginning "no key", so the failing comparison shows the
        // path looked for.
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return "no key " + path;
        // The zeroed buffer means an unread value comes back as an empty string.
        char value[1024] = {};
        DWORD size = sizeof value;
        RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
        RegCloseKey(key);
        return value;
    }

    // s_dir owns the DemoMachine from SetUpTestSuite to TearDownTestSuite.
    static inline DemoMachine* s_dir = nullptr;
    static inline std::string s_machine;
    // Where SetUp keeps the untouched copy, inside the demo machine's directory.
    std::string m_saved;
};

// Example: with home /tmp/m the text "/tmp/m/machine" is uppercased to "/TMP/M/MACHINE", and each
// '/' becomes '|', giving "|TMP|M|MACHINE". Only ASCII letters change case.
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
    // Built like RootKey but with "lwb_" in lower case and the path not uppercased, so this case
    // shows the installation key is found whatever its ASCII case.
    std::string key = "lwb_" + s_machine + "/machine/lwb30/bin/";
    for (char& c : key)
        c = c == '/' ? '|' : c;
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string said;
    };
    // Installations are named by display name, module path or key. Plug-ins are named by display
    // name, by key in any case, or by full item text with version. Refused with 2 are a partial
    // installation name, a display name in the wrong case (the hint gives the candidate and its
    // key), a group member (the hint asks for the group), an unknown plug-in beside a good one,
    // and no plug-in at all.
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
        // Traced by the last argument because the first is the same installation in most cases.
        SCOPED_TRACE(c.args.back());
        // Read per case, since the successful cases before it change the catalog.
        const std::string catalog = Catalog();
        std::vector<std::string> args = {"--link"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = Program(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        // Successes report on out and refusals on err. A refusal must leave out empty and the
        // catalog unchanged.
        EXPECT_THAT(c.exitCode == 0 ? run.out : run.err, HasSubstr(c.said));
        if (c.exitCode != 0) {
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(Catalog(), catalog);
        }
    }
    // Linked by the key case, it stays linked through the later refusal that names it again.
    EXPECT_EQ(Checked(kLwb30, "Flash Loader <1.0.3.0>"), true);
}

// One plug-in needing SDK 4.00 on an installation with 2.50 refuses the whole command with exit 1.
// Every change is reported not done, the refused one first, and the acceptable plug-ins stay
// unlinked. Exit 1 means a named change could not be made, while 2 is kept for bad names and
// usage.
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
    // Refused and Real are function-local statics because Link is a plain function pointer handed
    // to the engine and cannot reach an object. So only one refused name is in effect at a time.
    explicit CRefusingLinkLoader(std::string refused) { Refused() = std::move(refused); }
    // Loading and freeing go straight to the system loader; only the symbol lookup differs.
    HMODULE Load(const std::string& file, std::string* why) override {
        return SystemModuleLoader().Load(file, why);
    }
    // Every symbol but bLinkPlugIns is passed through. For that one the real function is
    // remembered and Link is returned in its place, so the engine's link calls go through Link.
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
    // Fails the refused plug-in, compared in any ASCII case, and forwards every other call
    // unchanged.
    static BOOL Link(const char* install, const char* plugin, int link) {
        return EqualsIgnoringAsciiCase(plugin, Refused()) ? FALSE : Real()(install, plugin, link);
    }
};

// Runs in process so the loader can be given to RunManagement. Memory Map fails in the engine, so
// all three lines say "not linked". The refused one carries the engine's message, and the other
// two say nothing was changed because of it.
TEST_F(ManagementCommandsTest, APlugInTheEngineRefusesAmongThreeChangesNone) {
    const std::string catalog = Catalog();
    {
        // Scoped so the in-process environment and loader are gone before the catalog is read and
        // Checked starts a child.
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

// The name holds UTF-8 letter bytes, an apostrophe, quotes, a shell substitution, '&' and angle
// brackets. Passing it as a child argument and through the registry file shows none of these is
// interpreted.
TEST_F(ManagementCommandsTest, NamesWithBlanksQuotesShellCharactersAndNonAsciiLettersAreText) {
    const std::string name = "Zo\xC3\xAB's \"Probe\" $(true) & <x>";
    {
        std::ofstream registry(s_machine + "/system.reg", std::ios::app);
        registry << "\n[Software\\\\Halcyon Devices\\\\Plugins\\\\ZZ_Odd] 1700000000\n"
                 << "\"DisplayName\"=\"Zo\xC3\xAB's \\\"Probe\\\" $(true) & <x>\"\n"
                 << "\"File\"=\"" << s_machine << "/machine/plugins/memorymap.dll\"\n"
                 << "\"Processors\"=\"*\"\n\"Version\"=\"1.0\"\n";
    }
    // A prefix of the name, stopping before " & <x>", does not match and is refused with 2.
    const ProgramRun wrong = Program({"--link", kLwb30, "Zo\xC3\xAB's \"Probe\" $(true)"});
    EXPECT_EQ(wrong.exitCode, 2);
    const ProgramRun link = Program({"--link", kLwb30, name});
    ASSERT_EQ(link.exitCode, 0) << link.err;
    EXPECT_EQ(link.out, "linked " + name + " <1.4.2.0> to Larkspur Workbench 3.0\n");
    EXPECT_EQ(Checked(kLwb30, name + " <1.4.2.0>"), true);
}

TEST_F(ManagementCommandsTest, TheDatabaseCheckRunsAndSaves) {
    // Success names the installation as both installation and item, with reason null. Naming two
    // installations is a usage error with exit code 2.
    const ProgramRun check = Program({"--check", kLwb25, "--json"});
    ASSERT_EQ(check.exitCode, 0) << check.err;
    EXPECT_EQ(Json::parse(check.out),
              Json::parse(R"([{"installation": "Larkspur Workbench 2.5", "item":
                  "Larkspur Workbench 2.5", "change": "check", "done": true, "reason": null}])"));
    EXPECT_EQ(Program({"--check", kLwb25, kLwb30}).exitCode, 2);
}

// Two children link the same plug-in to different installations at the same time, over three
// rounds. All six links must be in the catalog afterwards, so neither save may overwrite the
// other's change.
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
        // While the lock is held, the link is reported not done with exit 1 and is kept for later.
        // The listing inside Checked, run after the lock is released, is the next load that
        // applies it.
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
    // A .journal file left in the machine folder would show the change was only replayed for the
    // listing, not written into the catalog.
    for (const auto& entry : std::filesystem::directory_iterator(s_machine))
        journalLeft |= entry.path().extension() == ".journal";
    EXPECT_FALSE(journalLeft);
}

const std::string kMakerKey = "SOFTWARE\\Halcyon Devices\\";
constexpr const char* kBluefin = "Bluefin Optimizing Toolchain";
constexpr const char* kZpxC = "ZPX C Compiler";
constexpr const char* kZpxCBeta = "ZPX C Compiler Beta";

// A tool set of the sample machine as its registry key names it, below the maker's key.
std::string ToolsetKey(const std::string& folder) {
    // Example: "ZPXC-4.1" gives "CGT_" + RootKey() + "|CGT|ZPXC-4.1|", using the same uppercased,
    // '|'-separated root as the installation keys.
    return "CGT_" + RootKey() + "|CGT|" + folder + "|";
}

// The sample machine stores 3.0's ZPX16 selection with the maker's key, its ZPX32 selection
// without it, and 2.5's ZPX16 selection in lower case; each is recognised as selected.
TEST_F(ManagementCommandsTest, AToolsetIsSelectedByNameOrKeyAndTheOtherSelectionsAreKept) {
    // Read before any command, so the end of the test can show these selections kept their stored
    // spelling.
    const std::string lwb30zpx32 = SelectedToolset("LWB30", "ZPX32");
    const std::string lwb25zpx16 = SelectedToolset("LWB25", "ZPX16");
    // Fatal checks, since every later expectation depends on the sample machine storing these
    // three forms.
    ASSERT_EQ(SelectedToolset("LWB30", "ZPX16"), kMakerKey + ToolsetKey("ZPXC-4.1"));
    ASSERT_EQ(lwb30zpx32, ToolsetKey("ZPXC-5.0"));
    ASSERT_EQ(lwb25zpx16, AsciiLowered(kMakerKey + ToolsetKey("BLUEFIN-2.2")));
    const std::string of30 = " of Larkspur Workbench 3.0\n";
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string said;
    };
    // Families match in any case. Tool sets are named by product name, or by key with or without
    // the maker prefix in any case. Selecting what is already selected, in whatever form it is
    // stored, writes nothing. The fourth case switches 3.0's ZPX16 to BLUEFIN-2.2 by a lower-case
    // key, and the fifth then finds it already selected. An unknown family, a tool set not offered
    // for the family, and a missing tool set are refused with 2 and a list of choices or usage.
    const std::vector<Case> cases = {
        {{kLwb30, "zpx16", kMakerKey + ToolsetKey("ZPXC-4.1")},
         0,
         "ZPX C Compiler was already selected for ZPX16" + of30},
        {{kLwb30, "Zpx32", kZpxCBeta},
         0,
         "ZPX C Compiler Beta was already selected for ZPX32" + of30},
        {{kLwb25, "ZPX16", kBluefin},
         0,
         "Bluefin Optimizing Toolchain was already selected for ZPX16 of Larkspur Workbench 2.5\n"},
        {{kLwb30, "zpx16", AsciiLowered(ToolsetKey("BLUEFIN-2.2"))},
         0,
         "selected Bluefin Optimizing Toolchain for ZPX16" + of30},
        {{kLwb30, "ZPX16", kBluefin}, 0, "Bluefin Optimizing Toolchain was already selected"},
        {{kLwb30, "ZPX64", kZpxC},
         2,
         "no instruction-set family \"ZPX64\" in the Build Tools of Larkspur Workbench 3.0; name "
         "one of:\n  ZPX16\n  ZPX32\n"},
        {{kLwb30, "ZPX16", kZpxCBeta},
         2,
         "no tool set \"ZPX C Compiler Beta\" for ZPX16; name one of:\n  " + std::string(kBluefin) +
             "  (" + ToolsetKey("BLUEFIN-2.2") + ")\n  ZPX C Compiler  (" + ToolsetKey("ZPXC-4.1") +
             ")\n"},
        {{kLwb30, "ZPX16"}, 2, "Usage: toolshed --select-toolset INSTALLATION FAMILY TOOLSET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args.back());
        const std::string registry = ReadFileText(s_machine + "/system.reg");
        const std::string catalog = Catalog();
        std::vector<std::string> args = {"--select-toolset"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = Program(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.exitCode != 0) {
            EXPECT_THAT(run.err, HasSubstr(c.said));
            EXPECT_EQ(run.out, "");
        } else {
            EXPECT_THAT(run.out, HasSubstr(c.said));
        }
        // Only a "selected ..." message means something was written. Every other case must leave
        // the registry file and catalog byte for byte as they were.
        if (c.said.rfind("selected ", 0) != 0) {
            EXPECT_EQ(ReadFileText(s_machine + "/system.reg"), registry);
            EXPECT_EQ(Catalog(), catalog);
        }
    }
    // Only ZPX16 of 3.0 changed, and it is now stored with the maker's prefix; the other two
    // selections keep their old spelling.
    EXPECT_EQ(SelectedToolset("LWB30", "ZPX16"), kMakerKey + ToolsetKey("BLUEFIN-2.2"));
    EXPECT_EQ(SelectedToolset("LWB30", "ZPX32"), lwb30zpx32);
    EXPECT_EQ(SelectedToolset("LWB25", "ZPX16"), lwb25zpx16);
    // The listing shows each family's selection as its checked tool set, with the one it replaced
    // unchecked.
    EXPECT_EQ(CheckedAt(kLwb30, {"ZPX16", kBluefin}), true);
    EXPECT_EQ(CheckedAt(kLwb30, {"ZPX16", kZpxC}), false);
    EXPECT_EQ(CheckedAt(kLwb30, {"ZPX32", kZpxCBeta}), true);
    EXPECT_EQ(CheckedAt(kLwb30, {"ZPX32", kBluefin}), false);
    EXPECT_EQ(CheckedAt(kLwb25, {"ZPX16", kBluefin}), true);

    // The tool set shared with ZPX16 now, for the other family, by its key in lower case.
    const ProgramRun json =
        Program({"--select-toolset", kLwb30, "ZPX32",
                 AsciiLowered(kMakerKey + ToolsetKey("BLUEFIN-2.2")), "--json"});
    // The JSON names the tool set by product name though it was given by key. ZPX32 now stores the
    // prefixed key, and ZPX16 keeps the same selection.
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(Json::parse(json.out), Json::parse(R"([{"installation": "Larkspur Workbench 3.0",
        "item": "Bluefin Optimizing Toolchain", "change": "select", "done": true,
        "reason": null}])"));
    EXPECT_EQ(SelectedToolset("LWB30", "ZPX32"), kMakerKey + ToolsetKey("BLUEFIN-2.2"));
    EXPECT_EQ(SelectedToolset("LWB30", "ZPX16"), kMakerKey + ToolsetKey("BLUEFIN-2.2"));
    EXPECT_EQ(CheckedAt(kLwb30, {"ZPX32", kBluefin}), true);
    EXPECT_EQ(CheckedAt(kLwb30, {"ZPX32", kZpxCBeta}), false);
}

TEST_F(ManagementCommandsTest, AProductNameTwoToolsetsShareIsRefusedAndTheirKeysTellThemApart) {
    {
        std::ofstream registry(s_machine + "/system.reg", std::ios::app);
        // The appended registry text adds a second tool set, key ZPXC-4.2, with the same product
        // name and its own ZPX16 Build Tools entry.
        const std::string key = ToolsetKey("ZPXC-4.2");
        registry << "\n"
                 << Key(key, "\"ProductName\"=\"ZPX C Compiler\"\n\"Version\"=\"4.2.0\"\n")
                 << Key(key + "\\ZPX16") << Key(key + "\\ZPX16\\Build Tools")
                 << Key(key + "\\ZPX16\\Build Tools\\Compiler");
    }
    const std::string registry = ReadFileText(s_machine + "/system.reg");
    // A product name that matches two tool sets is refused with 2, lists both with their keys, and
    // leaves the registry file unchanged.
    const ProgramRun both = Program({"--select-toolset", kLwb30, "ZPX16", kZpxC});
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_THAT(both.err, HasSubstr("\"ZPX C Compiler\" names several tool sets for ZPX16; name "
                                    "one by key:\n  ZPX C Compiler  (" +
                                    ToolsetKey("ZPXC-4.1") + ")\n  ZPX C Compiler  (" +
                                    ToolsetKey("ZPXC-4.2") + ")\n"));
    EXPECT_EQ(ReadFileText(s_machine + "/system.reg"), registry);

    // A key without the maker prefix picks one of the two, and the value is stored with the
    // prefix.
    const ProgramRun byKey = Program({"--select-toolset", kLwb30, "ZPX16", ToolsetKey("ZPXC-4.2")});
    EXPECT_EQ(byKey.exitCode, 0) << byKey.err;
    EXPECT_EQ(SelectedToolset("LWB30", "ZPX16"), kMakerKey + ToolsetKey("ZPXC-4.2"));
}

// An installer run that lists a family in another letter case adds a family of that spelling.
TEST_F(ManagementCommandsTest, AFamilyListedInTwoSpellingsIsNamedInItsOwn) {
    // Registers 3.0 again with the family spelled "zpx16", so the Build Tools now hold both
    // "ZPX16" and "zpx16".
    const ProgramRun install = Program({"-i", s_machine + "/machine/lwb30/bin/lwb.exe", "3.00",
                                        "zpx16", "HD-1003-3.0", kLwb30, "LWB3-0003"});
    ASSERT_EQ(install.exitCode, 0) << install.err;
    const std::string registry = ReadFileText(s_machine + "/system.reg");
    // A family name that matches two spellings in any case is refused with both listed; the exact
    // spelling still selects.
    const ProgramRun either = Program({"--select-toolset", kLwb30, "Zpx16", kBluefin});
    EXPECT_EQ(either.exitCode, 2);
    EXPECT_THAT(either.err, HasSubstr("\"Zpx16\" names several instruction-set families in the "
                                      "Build Tools of Larkspur Workbench 3.0; name one in its own "
                                      "letter case:\n  ZPX16\n  zpx16\n"));
    EXPECT_EQ(ReadFileText(s_machine + "/system.reg"), registry);

    const ProgramRun exact = Program({"--select-toolset", kLwb30, "ZPX16", kBluefin});
    EXPECT_EQ(exact.exitCode, 0) << exact.err;
    EXPECT_EQ(exact.out, "selected Bluefin Optimizing Toolchain for ZPX16 of Larkspur Workbench "
                         "3.0\n");
}

// Each save takes this process's value into the file as it is then: neither loses the other's.
TEST_F(ManagementCommandsTest, SelectionsOnTwoFamiliesAtOnceBothPersist) {
    // In each round, two children change different families of the same installation at the same
    // time. One round gives both families the same tool set.
    const struct {
        const char* zpx16;
        const char* zpx32;
    } rounds[] = {
        {"BLUEFIN-2.2", "ZPXC-4.1"}, {"ZPXC-4.1", "BLUEFIN-2.2"}, {"BLUEFIN-2.2", "ZPXC-5.0"},
        {"ZPXC-4.1", "ZPXC-4.1"},    {"BLUEFIN-2.2", "ZPXC-5.0"},
    };
    for (const auto& round : rounds) {
        SCOPED_TRACE(std::string(round.zpx16) + " " + round.zpx32);
        const std::string zpx16 = ToolsetKey(round.zpx16);
        const std::string zpx32 = ToolsetKey(round.zpx32);
        ChildProcess first(TOOLSHED_EXECUTABLE, {"--select-toolset", kLwb30, "ZPX16", zpx16},
                           Machine());
        ChildProcess second(TOOLSHED_EXECUTABLE, {"--select-toolset", kLwb30, "ZPX32", zpx32},
                            Machine());
        EXPECT_EQ(first.Wait(), 0) << first.Err();
        EXPECT_EQ(second.Wait(), 0) << second.Err();
        // The values are stored with the maker's prefix although the keys were given without it.
        EXPECT_EQ(SelectedToolset("LWB30", "ZPX16"), kMakerKey + zpx16);
        EXPECT_EQ(SelectedToolset("LWB30", "ZPX32"), kMakerKey + zpx32);
    }
}

TEST_F(ManagementCommandsTest, ASelectionWhileThePrefixsWineServerRunsIsRefusedWithNothingWritten) {
    const std::string path = s_machine + "/system.reg";
    const std::string registry = ReadFileText(path);
    const std::string catalog = Catalog();
    ScopedTempDir wineTemp;
    {
        // SetSaverSetup points the registry saver at the fake server's temp root, so the save
        // finds a running wine server for this prefix.
        FakeWineServer server(wineTemp.Path().string(), s_machine);
        ASSERT_GT(server.pid, 0);
        InProcess machine;
        MachineHive::Instance().SetSaverSetup(
            [root = wineTemp.Path().string()](RegistrySaver& saver) {
                saver.SetWineTempRoot(root);
            });
        std::ostringstream out;
        std::ostringstream err;
        const int exitCode = RunSelectToolset({kLwb30, "ZPX16", kBluefin}, out, err);
        // Cleared right after the call, so later saves in this process do not see the fake
        // server's folder.
        MachineHive::Instance().SetSaverSetup({});
        // The refusal has exit code 1 and names the file and the server's process id. out carries
        // it as the change's reason, and err carries it after "toolshed: ".
        EXPECT_EQ(exitCode, 1);
        const std::string why = "Unable to save the registry changes: " + path +
                                ": the wine server of this Wine prefix is running (process " +
                                std::to_string(server.pid) + ")";
        EXPECT_THAT(out.str(), StartsWith("not selected Bluefin Optimizing Toolchain for ZPX16 of "
                                          "Larkspur Workbench 3.0: " +
                                          why));
        EXPECT_THAT(err.str(), StartsWith("toolshed: " + why));
    }
    // Checked after the block, once the fake server object is destroyed.
    EXPECT_EQ(ReadFileText(path), registry);
    EXPECT_EQ(Catalog(), catalog);
    // Once the server has stopped, the same command saves.
    const ProgramRun again = Program({"--select-toolset", kLwb30, "ZPX16", kBluefin});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(SelectedToolset("LWB30", "ZPX16"), kMakerKey + ToolsetKey("BLUEFIN-2.2"));
}

TEST_F(ManagementCommandsTest, ARegistryFileThatCannotBeReadAtSaveIsARefusalWithNothingWritten) {
    InProcess machine;
    // Build loads the tree in process. SelectToolset only records the change and returns 0, and
    // the save happens in Finish.
    CHeadlessTree session;
    ASSERT_TRUE(session.Build());
    CTreeChanges changes(session);
    ASSERT_EQ(changes.SelectToolset(kLwb30, "ZPX16", kBluefin), 0);
    // Another program leaves the file unreadable meanwhile.
    WriteFileText(s_machine + "/system.reg", "not a registry file\n");
    const std::string catalog = Catalog();
    // Finish fails with 1, reports the one change not done, and leaves the unreadable file as it
    // found it rather than rewriting it.
    EXPECT_EQ(changes.Finish(), 1);
    EXPECT_THAT(changes.Error(), HasSubstr("Unable to save the registry changes: "));
    ASSERT_EQ(changes.Changes().size(), 1u);
    EXPECT_FALSE(changes.Changes()[0].done);
    EXPECT_EQ(ReadFileText(s_machine + "/system.reg"), "not a registry file\n");
    // The engine's changes of the load went with it.
    EXPECT_EQ(Catalog(), catalog);
}

} // namespace
