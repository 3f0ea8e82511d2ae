/*
 * Checks the version text the About box reads from a program file and an engine file, using PE
 * fixtures and a native module, and checks the lookup of a loaded shared library's full path by
 * its bare file name.
 */
#include "views/AboutVersions.h"

#include "platform/ModulePath.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

const std::string kFixtures = TOOLSHED_PE_FIXTURES_DIR;

TEST(AboutVersionsTest, EachFileGivesItsOwnFileVersion) {
    struct Case {
        const char* program;
        const char* engine;
        const char* programText;
        const char* engineText;
    };
    const Case cases[] = {
        {"/VersionAll.dll", "/VersionEmptyValue64.dll", "1.2.3.4", "1.2.3.4"},
        {"/VersionAll.dll", "/VersionNone.dll", "1.2.3.4", ""},
        // A translation of the program never stands in for the engine's missing one.
        {"/VersionAll.dll", "/VersionGermanOnly.dll", "1.2.3.4", ""},
        // An incomplete table makes Open fail, so the complete English one is not shown.
        {"/VersionTwoTranslations.dll", "/Missing.dll", "", ""},
    };
    for (const Case& c : cases) {
        // Program and engine are read separately, so one file without a usable version leaves the
        // other's text intact, and a failure gives an empty string.
        const AboutVersionTexts texts =
            ReadAboutVersionTexts(kFixtures + c.program, kFixtures + c.engine);
        EXPECT_EQ(texts.program, c.programText) << c.program;
        EXPECT_EQ(texts.engine, c.engineText) << c.engine;
    }
    EXPECT_EQ(AboutVersionText(""), "");
}

TEST(AboutVersionsTest, ANativeModuleCarriesTheProjectVersion) {
    EXPECT_EQ(AboutVersionText(TOOLSHED_VERSION_SECTION_MODULE), TOOLSHED_PROJECT_VERSION);
}

TEST(AboutVersionsTest, FindsTheFileOfALoadedLibraryByItsBareName) {
    const std::string bare = "libversion_section_module.so";
    // Before the library is loaded it is not found; after dlopen, the bare name yields the path it
    // was opened with.
    EXPECT_EQ(LoadedModulePath(bare), "");
    void* module = dlopen(TOOLSHED_VERSION_SECTION_MODULE, RTLD_NOW);
    ASSERT_TRUE(module);
    EXPECT_EQ(LoadedModulePath(bare), TOOLSHED_VERSION_SECTION_MODULE);
    dlclose(module);
    EXPECT_NE(ProgramFilePath().find("views_tests"), std::string::npos);
}

} // namespace
