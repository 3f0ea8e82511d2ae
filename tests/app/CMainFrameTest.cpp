#include "app/CMainFrame.h"

#include "engine/CToolshedDoc.h"
#include "support/ScopedEnv.h"
#include "support/ScopedTempDir.h"
#include "support/ScriptedMessageService.h"

#include <QApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

TEST(CMainFrameTest, ClosingAsksToSaveAndCancelKeepsTheWindow) {
    int argc = 1;
    char name[] = "frame_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    ScopedTempDir runtime;
    ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.Path().c_str());
    ScriptedMessageService messages;
    CToolshedDoc doc(messages);
    CMainFrame frame(doc);
    EXPECT_EQ(frame.objectName(), "LWBToolshedMainWnd");
    EXPECT_EQ(frame.windowTitle(), "Toolshed");
    frame.show();

    doc.SetModifiedFlag();
    messages.Answer(IDCANCEL);
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(doc.IsModified());

    messages.Answer(IDNO);
    EXPECT_TRUE(frame.close());
    EXPECT_THAT(messages.Texts(),
                ElementsAre("Do you want to save changes?", "Do you want to save changes?"));
}

} // namespace
