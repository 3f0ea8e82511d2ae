/*
 * Checks the terminal message service. Usage text goes to its output stream and every other
 * message to its error stream. Questions get a fixed answer, No for yes/no and Cancel for
 * yes/no/cancel, and a note in the text says which answer was taken. Also checks the icon chosen
 * for each box type.
 */
#include "platform/TerminalMessageService.h"

#include "support/CapturedFile.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(TerminalMessageServiceTest, UsageToOutputReportsToErrorQuestionsChangeNothing) {
    const CapturedFile out, err;
    ASSERT_TRUE(out.Get() && err.Get());
    TerminalMessageService service(out.Get(), err.Get());

    // Only the Usage role prints to out, while the default role prints to err.
    EXPECT_EQ(service.MessageBox("Usage:\ttoolshed -?", MB_OK, MessageRole::Usage), IDOK);
    EXPECT_EQ(service.MessageBox("Unable to load DLL: libtoolshed.so"), IDOK);
    EXPECT_EQ(service.MessageBox("Enable?", MB_YESNO), IDNO);
    EXPECT_EQ(service.MessageBox("Save?", MB_YESNOCANCEL), IDCANCEL);

    EXPECT_EQ(out.Contents(), "Usage:\ttoolshed -?\n");
    EXPECT_EQ(err.Contents(), "Unable to load DLL: libtoolshed.so\n"
                              "Enable?\n(no one to answer here: taken as No)\n"
                              "Save?\n(no one to answer here: taken as Cancel)\n");
}

TEST(MessageIconTest, OkBoxesWarnQuestionsAsk) {
    // A plain OK box gets a warning icon, and each box that asks a question gets a question icon.
    EXPECT_EQ(MessageIcon(MB_OK), MB_ICONWARNING);
    EXPECT_EQ(MessageIcon(MB_YESNO), MB_ICONQUESTION);
    EXPECT_EQ(MessageIcon(MB_YESNOCANCEL), MB_ICONQUESTION);
}

} // namespace
