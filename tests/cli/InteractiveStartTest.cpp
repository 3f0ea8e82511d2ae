/*
 * Checks DisplayAvailable, which decides from a display name, a Wayland display name and a Qt
 * platform string whether an interactive start can open a window.
 */
#include "cli/InteractiveStart.h"

#include <gtest/gtest.h>

namespace {

// A non-empty display name is enough, whatever the platform. Otherwise only an offscreen platform
// counts, matched in any case, with options after ':' ignored, and found anywhere in a ';' list.
// "xcb:offscreen" is false because the text after ':' is an option, not a platform.
TEST(InteractiveStartTest, DisplayIsNamedOrNotNeeded) {
    struct Case {
        const char* display;
        const char* waylandDisplay;
        const char* qpaPlatform;
        bool available;
    };
    const Case cases[] = {
        {":0", nullptr, nullptr, true},
        {nullptr, "wayland-0", nullptr, true},
        {"", "", nullptr, false},
        {nullptr, nullptr, nullptr, false},
        {nullptr, nullptr, "", false},
        {nullptr, nullptr, "xcb", false},
        {nullptr, nullptr, "offscreen", true},
        {nullptr, nullptr, "OffScreen", true},
        {nullptr, nullptr, "offscreen:fontengine=freetype", true},
        // Qt tries the platforms of a list in turn.
        {nullptr, nullptr, "xcb;offscreen", true},
        {nullptr, nullptr, "wayland;xcb", false},
        {nullptr, nullptr, "xcb:offscreen", false},
        {":0", nullptr, "xcb", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DisplayAvailable(c.display, c.waylandDisplay, c.qpaPlatform), c.available)
            << (c.display ? c.display : "-") << " " << (c.waylandDisplay ? c.waylandDisplay : "-")
            << " " << (c.qpaPlatform ? c.qpaPlatform : "-");
    }
}

} // namespace
