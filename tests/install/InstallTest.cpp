// `cmake --install` into a temporary prefix whose path has a blank and a non-ASCII letter, then
// the installed program on the sample machine with nothing of the build in its environment.

#include "EngineHarness.h"
#include "engine/HelpPath.h"
#include "platform/Opener.h"
#include "support/ChildProcess.h"

#include <dlfcn.h>
#include <filesystem>
#include <gmock/gmock.h>

namespace {

using ::testing::HasSubstr;

// The suite installs once, in SetUpTestSuite, and all tests share the prefix and sample home kept
// in the static members.
class InstallTest : public ::testing::Test {
protected:
    // The prefix contains a blank and non-ASCII bytes so that path handling is exercised. A failed
    // install or demo run prints both output streams.
    static void SetUpTestSuite() {
        s_dir = new ScopedTempDir;
        s_prefix = s_dir->File("Pr\xC3\xA9 fix");
        s_home = s_dir->File("demo-home");
        ChildProcess install(TOOLSHED_CMAKE,
                             {"--install", TOOLSHED_BINARY_DIR, "--prefix", s_prefix});
        ASSERT_EQ(install.Wait(), 0) << install.Out() << install.Err();
        // The sample machine's installer runs are the installed program's, on the installed engine.
        ChildProcess demo(TOOLSHED_CMAKE,
                          {"-DDEMO_HOME=" + s_home, "-DDEMO_MODULES=" TOOLSHED_DEMO_MODULES,
                           "-DDEMO_REGISTRY=" TOOLSHED_DEMO_REGISTRY,
                           "-DDEMO_INSTALLER=" + Installed("bin/toolshed"),
                           "-DDEMO_ENGINE=" + Installed("lib/libtoolshed.so"), "-P",
                           TOOLSHED_DEMO_SCRIPT});
        // The demo script fills s_home using the installed program and engine, not the build's.
        ASSERT_EQ(demo.Wait(), 0) << demo.Out() << demo.Err();
    }
    // s_dir is held on the heap so it lasts across all tests of the suite; it is reset to null
    // after deletion.
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }

    static std::string Installed(const std::string& file) { return s_prefix + "/" + file; }

    struct Run {
        int exitCode;
        std::string out;
        std::string err;
    };
    // The program on the sample machine; the engine and the window module only as it finds them.
    static Run Toolshed(const std::string& program, const std::vector<std::string>& args,
                        std::optional<std::string> engine = std::nullopt) {
        // TOOLSHED_ENGINE is set only when a caller passes one. The window module and library path
        // are left unset, so the program must locate its parts from its own install.
        ChildProcess child(program, args,
                           {{"TOOLSHED_HOME", s_home},
                            {"TOOLSHED_REGISTRY", s_home + "/system.reg"},
                            {"TOOLSHED_ENGINE", engine},
                            {"TOOLSHED_GUI_MODULE", std::nullopt},
                            {"LD_LIBRARY_PATH", std::nullopt}});
        // Waiting first means both output streams are complete when they are read.
        const int exitCode = child.Wait();
        return {exitCode, child.Out(), child.Err()};
    }

    static inline ScopedTempDir* s_dir = nullptr;
    static inline std::string s_prefix;
    static inline std::string s_home;
};

// Each listed file must be a regular file under the prefix, and the man page must carry the
// project version.
TEST_F(InstallTest, EveryPartLandsUnderThePrefix) {
    std::vector<std::string> files = {"bin/toolshed",
                                      "lib/libtoolshed.so",
                                      "share/doc/toolshed/toolshed.html",
                                      "share/applications/toolshed.desktop",
                                      "share/icons/hicolor/scalable/apps/toolshed.svg",
                                      "share/man/man1/toolshed.1"};
#ifdef TOOLSHED_WITH_GUI
    files.push_back("lib/libtoolshed_gui.so");
#endif
    for (const std::string& file : files)
        EXPECT_TRUE(std::filesystem::is_regular_file(Installed(file))) << file;
    EXPECT_THAT(ReadFileText(Installed("share/man/man1/toolshed.1")),
                HasSubstr("Toolshed " TOOLSHED_PROJECT_VERSION));
}

// The version check runs before the sanitizer skip. The installed listing must then match, byte
// for byte, the built program's listing made with an explicitly given engine, which shows the
// installed program found its own engine.
TEST_F(InstallTest, TheInstalledProgramRunsAndListsTheSampleMachine) {
    const Run version = Toolshed(Installed("bin/toolshed"), {"--version"});
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_THAT(version.out, HasSubstr(TOOLSHED_PROJECT_VERSION));
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's dlopen searches the run path of its own library instead of the program's.
    GTEST_SKIP() << "AddressSanitizer hides the program's run path from the engine's load";
#endif

    const Run installed = Toolshed(Installed("bin/toolshed"), {"--list", "--json"});
    ASSERT_EQ(installed.exitCode, 0) << installed.err;
    EXPECT_EQ(installed.err, "");
    const Run built = Toolshed(TOOLSHED_EXECUTABLE, {"--list", "--json"}, TOOLSHED_ENGINE_FILE);
    ASSERT_EQ(built.exitCode, 0) << built.err;
    EXPECT_EQ(installed.out, built.out);
    EXPECT_THAT(installed.out, HasSubstr("Larkspur Workbench 3.0"));
}

// RTLD_NOW resolves every symbol at load, so a missing dependent library shows up here through
// dlerror rather than later.
TEST_F(InstallTest, TheInstalledWindowModuleLoadsWithItsLibraries) {
#ifndef TOOLSHED_WITH_GUI
    GTEST_SKIP() << "built without the window";
#endif
    void* module = dlopen(Installed("lib/libtoolshed_gui.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    EXPECT_NE(dlsym(module, "ToolshedGuiModule"), nullptr);
    dlclose(module);
}

// The predicate makes ChooseHelpFile accept the first candidate that exists. FileUrl must
// percent-encode the accented bytes and the blank, and the result must still pass IsOpenableUrl.
TEST_F(InstallTest, TheHelpPageIsFoundAndOpenedUnderAPathWithBlanksAndAccents) {
    const std::string page = ChooseHelpFile(Installed("bin/toolshed"), [](const std::string& path) {
        return std::filesystem::exists(path);
    });
    EXPECT_EQ(page, Installed("share/doc/toolshed/toolshed.html"));
    const std::string url = FileUrl(page);
    EXPECT_TRUE(IsOpenableUrl(url)) << url;
    EXPECT_THAT(url, HasSubstr("/Pr%C3%A9%20fix/share/doc/toolshed/toolshed.html"));
}

} // namespace
