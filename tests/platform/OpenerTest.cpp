/*
 * Tests the URL opener. IsOpenableUrl admits only http, https and file URLs, in any letter case,
 * with no blanks. PercentEncode and FileUrl escape text for URLs. OpenUrl runs the command named
 * by TOOLSHED_OPEN_COMMAND. The fixture writes a shell script that logs the argument count and
 * each argument, so tests can see exactly what the command received.
 */
#include "platform/Opener.h"

#include "support/FileText.h"
#include "support/ScopedEnv.h"
#include "support/ScopedTempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(OpenerTest, AcceptsOnlyWebAndFileUrlsWithoutBlanks) {
    struct Case {
        const char* url;
        bool openable;
    };
    // The URL is rejected if it has another scheme, is a bare path or starts with a dash. A space
    // or newline, an empty string, or a scheme with no colon is also rejected.
    for (const Case& c : {Case{"http://a.example", true}, Case{"HTTPS://a.example/x?y=1", true},
                          Case{"file:///usr/share/doc/x.html", true}, Case{"File:/x", true},
                          Case{"ftp://a.example", false}, Case{"javascript:alert(1)", false},
                          Case{"/usr/share/doc/x.html", false}, Case{"-e", false},
                          Case{"https://a.example/a b", false}, Case{"https://a.example\n", false},
                          Case{"", false}, Case{"https", false}})
        EXPECT_EQ(IsOpenableUrl(c.url), c.openable) << c.url;
}

TEST(OpenerTest, PercentEncodingAndFileUrls) {
    EXPECT_EQ(PercentEncode("a-Z_0.~"), "a-Z_0.~");
    // Each byte outside letters, digits and "-_.~" becomes %XX in upper-case hex. A multi-byte
    // character is encoded byte by byte.
    EXPECT_EQ(PercentEncode("a b&c=d/é|"), "a%20b%26c%3Dd%2F%C3%A9%7C");
    // The second argument leaves "/" unescaped so path parts keep their separators.
    EXPECT_EQ(PercentEncode("apps/advisor", true), "apps/advisor");
    // FileUrl escapes the space and "#" in the path but keeps its slashes.
    EXPECT_EQ(FileUrl("/opt/my docs/#1.html"), "file:///opt/my%20docs/%231.html");
}

class OpenerCommandTest : public ::testing::Test {
protected:
    ScopedTempDir m_dir;

    // The script writes "$#" and then each argument on its own line into the log, and exits with
    // the given code. Quoting "$@" keeps each argument whole.
    std::string Recorder(int exitCode) {
        std::string script = m_dir.File("opener");
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << m_dir.File("log")
                              << "'\nexit " << exitCode << "\n";
        // owner_all includes the execute bit; without it the command could not be started.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        return script;
    }
    std::string Log() { return ReadFileText(m_dir.File("log")); }
};

TEST_F(OpenerCommandTest, PassesTheUrlAsItsOnlyArgument) {
    ScopedEnv command("TOOLSHED_OPEN_COMMAND", Recorder(0).c_str());
    // The URL is full of shell syntax. A log of a count of 1 and the URL unchanged means it
    // reached the command as one literal argument.
    const std::string url = "https://a.example/$(touch${IFS}x);`id`&q='1'\"";
    CStatus result = OpenUrl(url);
    EXPECT_TRUE(result) << result.Why();
    EXPECT_EQ(Log(), "1\n" + url + "\n");
}

TEST_F(OpenerCommandTest, FailuresCarryTheirCause) {
    {
        // A command that exits nonzero gives a failure mentioning "failed". A command that cannot
        // be run gives "cannot start".
        ScopedEnv command("TOOLSHED_OPEN_COMMAND", Recorder(3).c_str());
        CStatus result = OpenUrl("https://a.example");
        EXPECT_FALSE(result);
        EXPECT_NE(result.Why().find("failed"), std::string::npos) << result.Why();
    }
    {
        ScopedEnv command("TOOLSHED_OPEN_COMMAND", m_dir.File("missing").c_str());
        CStatus result = OpenUrl("https://a.example");
        EXPECT_FALSE(result);
        EXPECT_NE(result.Why().find("cannot start"), std::string::npos) << result.Why();
    }
    {
        // The old log is removed first, so an empty log afterwards shows the recorder never ran
        // for the rejected URL.
        std::filesystem::remove(m_dir.File("log"));
        ScopedEnv command("TOOLSHED_OPEN_COMMAND", Recorder(0).c_str());
        EXPECT_FALSE(OpenUrl("ftp://a.example"));
        EXPECT_EQ(Log(), "");
    }
}

} // namespace
