// `toolshed --screenshot` as a whole program on the sample machine: a picture of the size asked
// for, and no file of the machine changed.

#include "GuiTestApp.h"
#include "support/ChildProcess.h"
#include "support/DemoMachine.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(ScreenshotTest, WritesThePictureAndChangesNothing) {
    GuiTestApp();
    const DemoMachine machine;
    ASSERT_TRUE(machine.Built());
    // The registry file and the catalog are read before the child runs so they can be compared
    // whole afterwards; any write by the screenshot run would show as a difference.
    const std::string registry = ReadFileText(machine.Registry());
    const std::string catalog = ReadFileText(machine.Home() + "/catalog.db");
    const ScopedTempDir out;
    const ChildProcess::EnvChanges env = {{"TOOLSHED_HOME", machine.Home()},
                                          {"TOOLSHED_REGISTRY", machine.Registry()},
                                          {"TOOLSHED_ENGINE", TOOLSHED_ENGINE_FILE},
                                          {"DISPLAY", std::nullopt},
                                          {"QT_QPA_PLATFORM", std::nullopt}};

    const std::string file = out.File("window.png");
    ChildProcess shot(
        TOOLSHED_EXECUTABLE,
        {"--screenshot", file, "--detailed", "--select", "Trace", "--size", "640x400"}, env);
    // The child's error output goes into the failure message so a nonzero exit explains itself.
    ASSERT_EQ(shot.Wait(), 0) << shot.Err();
    const QImage image(QString::fromStdString(file));
    // A missing or unreadable file loads as a null image, whose size cannot equal 640x400, so this
    // also checks that the file was written.
    EXPECT_EQ(image.size(), QSize(640, 400));
    EXPECT_EQ(ReadFileText(machine.Registry()), registry);
    EXPECT_EQ(ReadFileText(machine.Home() + "/catalog.db"), catalog);

    // A name that --select cannot find must end the run with exit code 2 and name the item in the
    // error output.
    ChildProcess missing(TOOLSHED_EXECUTABLE,
                         {"--screenshot", out.File("none.png"), "--select", "No such item"}, env);
    EXPECT_EQ(missing.Wait(), 2);
    EXPECT_NE(missing.Err().find("No such item"), std::string::npos);
}

} // namespace
