/*
 * Exercises the system module loader. It loads a shared library by bare name, looks up a symbol,
 * calls it and frees the library. It also checks that the why text from a failed load or lookup
 * names what failed.
 */
#include "platform/Module.h"

#include "support/ScopedTempDir.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

TEST(ModuleTest, LoadsByBareNameFindsSymbolsAndFrees) {
    IModuleLoader& loader = SystemModuleLoader();
    std::string why;
    // A bare name with no slash is found through the system's library search rather than resolved
    // as a path.
    HMODULE module = loader.Load("libm.so.6", &why);
    ASSERT_NE(module, nullptr) << why;
    // Symbol returns an untyped address, and the cast to cos's signature is what makes it
    // callable.
    auto cosine = reinterpret_cast<double (*)(double)>(loader.Symbol(module, "cos", &why));
    ASSERT_NE(cosine, nullptr) << why;
    // cos(0.0) is exactly 1.0, so exact equality is sound here.
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_TRUE(loader.Free(module, &why)) << why;
}

TEST(ModuleTest, MissingSymbolIsNullWithTheSystemsText) {
    IModuleLoader& loader = SystemModuleLoader();
    // A null why pointer is accepted when the caller does not need the failure text.
    HMODULE module = loader.Load("libm.so.6", nullptr);
    ASSERT_NE(module, nullptr);
    std::string why;
    EXPECT_EQ(loader.Symbol(module, "bWebRegister", &why), nullptr);
    EXPECT_THAT(why, HasSubstr("bWebRegister"));
    EXPECT_TRUE(loader.Free(module, nullptr));
}

TEST(ModuleTest, LoadFailureKeepsTheSystemsText) {
    ScopedTempDir dir;
    const std::string garbage = dir.File("libgarbage.so");
    // The file exists but is not a loadable object, so its load fails for a different reason than
    // a missing file.
    std::ofstream(garbage) << "not a shared object";
    struct Case {
        std::string file;
        const char* expected;
    };
    // The cases cover a missing absolute path, a missing bare name and a malformed file. Each
    // reason must contain the file's name.
    const Case cases[] = {
        {dir.File("libabsent.so"), "libabsent.so"},
        {"libtoolshed-absent-for-test.so", "libtoolshed-absent-for-test.so"},
        {garbage, "libgarbage.so"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(SystemModuleLoader().Load(c.file, &why), nullptr) << c.file;
        EXPECT_THAT(why, HasSubstr(c.expected));
        EXPECT_THAT(why, Not(IsEmpty()));
    }
}

} // namespace
