// The arguments of --screenshot.

#include "cli/ScreenshotOption.h"

#include <gtest/gtest.h>

namespace {

// Each case runs ParseScreenshotArguments once. A case with an empty file must be refused with a
// non-empty reason, and every other case must give exactly the listed fields. The first case shows
// that a bare file name gets 1000 by 640 and no selection.
TEST(ScreenshotOptionTest, ArgumentsAreReadOrRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        // Empty when the arguments are refused.
        std::string file;
        bool detailed;
        std::string select;
        int width;
        int height;
    };
    const Case cases[] = {
        {{"a.png"}, "a.png", false, "", 1000, 640},
        {{"--detailed", "--select", "Trace", "--size", "800x600", "b.png"},
         "b.png",
         true,
         "Trace",
         800,
         600},
        {{}, "", false, "", 0, 0},
        {{"a.png", "b.png"}, "", false, "", 0, 0},
        {{"a.png", "--size", "800"}, "", false, "", 0, 0},
        {{"a.png", "--size", "100x600"}, "", false, "", 0, 0},
        {{"a.png", "--size", "800x600x2"}, "", false, "", 0, 0},
        {{"a.png", "--select"}, "", false, "", 0, 0},
        {{"a.png", "--json"}, "", false, "", 0, 0},
    };
    for (const Case& c : cases) {
        std::string why;
        const std::optional<ScreenshotRequest> request = ParseScreenshotArguments(c.args, why);
        // Messages name the last argument so a failing case can be told apart, and an empty list
        // shows as "(none)".
        const std::string shown = c.args.empty() ? "(none)" : c.args.back();
        if (c.file.empty()) {
            EXPECT_FALSE(request) << shown;
            EXPECT_FALSE(why.empty()) << shown;
            continue;
        }
        // ASSERT returns from the whole test, so once one parse fails the later cases go
        // unchecked.
        ASSERT_TRUE(request) << shown << ": " << why;
        EXPECT_EQ(request->file, c.file);
        EXPECT_EQ(request->detailed, c.detailed);
        // An absent selection compares as "", the same as a case's empty select.
        EXPECT_EQ(request->select.value_or(""), c.select);
        EXPECT_EQ(request->width, c.width);
        EXPECT_EQ(request->height, c.height);
    }
}

} // namespace
