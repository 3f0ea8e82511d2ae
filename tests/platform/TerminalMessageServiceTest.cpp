#include "platform/TerminalMessageService.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string Contents(std::FILE* file) {
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        text += static_cast<char>(c);
    return text;
}

TEST(TerminalMessageServiceTest, UsageToOutputReportsToErrorQuestionsChangeNothing) {
    File out(std::tmpfile());
    File err(std::tmpfile());
    ASSERT_TRUE(out && err);
    TerminalMessageService service(out.get(), err.get());

    EXPECT_EQ(service.MessageBox("Usage:\ttoolshed -?", MB_OK, MessageRole::Usage), IDOK);
    EXPECT_EQ(service.MessageBox("Unable to load DLL: libtoolshed.so"), IDOK);
    EXPECT_EQ(service.MessageBox("Enable?", MB_YESNO), IDNO);
    EXPECT_EQ(service.MessageBox("Save?", MB_YESNOCANCEL), IDCANCEL);

    EXPECT_EQ(Contents(out.get()), "Usage:\ttoolshed -?\n");
    EXPECT_EQ(Contents(err.get()), "Unable to load DLL: libtoolshed.so\n"
                                   "Enable?\n(no one to answer here: taken as No)\n"
                                   "Save?\n(no one to answer here: taken as Cancel)\n");
}

TEST(MessageIconTest, OkBoxesWarnQuestionsAsk) {
    EXPECT_EQ(MessageIcon(MB_OK), MB_ICONWARNING);
    EXPECT_EQ(MessageIcon(MB_YESNO), MB_ICONQUESTION);
    EXPECT_EQ(MessageIcon(MB_YESNOCANCEL), MB_ICONQUESTION);
}

} // namespace
