/*
 * Checks how ToolshedHome and RegistryFilePath choose their paths from HOME, XDG_DATA_HOME,
 * TOOLSHED_HOME and TOOLSHED_REGISTRY.
 */
#include "platform/Paths.h"

#include "support/ScopedEnv.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A null field unsets that variable for the case.
struct PathCase {
    const char* home;
    const char* xdg;
    const char* registry;
    const char* toolshedHome;
    std::string expectedHome;
    std::string expectedRegistry;
};

TEST(PathsTest, ChoosesTheFirstSetVariable) {
    // TOOLSHED_HOME wins over XDG_DATA_HOME, which wins over ".local/share" under HOME, and an
    // empty value counts as unset. The registry is system.reg in the home unless TOOLSHED_REGISTRY
    // names a file.
    const PathCase cases[] = {
        {"/u", nullptr, nullptr, nullptr, "/u/.local/share/toolshed",
         "/u/.local/share/toolshed/system.reg"},
        {"/u", "/x", nullptr, nullptr, "/x/toolshed", "/x/toolshed/system.reg"},
        {"/u", "/x", nullptr, "/t", "/t", "/t/system.reg"},
        {"/u", "", nullptr, "", "/u/.local/share/toolshed", "/u/.local/share/toolshed/system.reg"},
        {"/u", "/x", "/r/system.reg", "/t", "/t", "/r/system.reg"},
    };
    for (const PathCase& c : cases) {
        ScopedEnv home("HOME", c.home);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv registry("TOOLSHED_REGISTRY", c.registry);
        ScopedEnv toolshed("TOOLSHED_HOME", c.toolshedHome);
        EXPECT_EQ(ToolshedHome(), c.expectedHome);
        EXPECT_EQ(RegistryFilePath(), c.expectedRegistry);
    }
}

} // namespace
