/*
 * Checks the path helpers against tables of cases. FullPath resolves a name against a given base
 * or the working directory by text alone, and SplitPath cuts a path at its last slash. DirectoryOf
 * also resolves "." and ".." in the directory part, and ShellDisplayName and DisplayPath turn
 * names into valid UTF-8. Each failing row prints its input path so the broken case is named.
 */
#include "platform/FilePath.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

TEST(FilePathTest, FullPathResolvesNamesLexically) {
    struct Case {
        const char* path;
        const char* expected;
    };
    // The rows set the rules. A ".." above the root stops at "/", and repeated slashes collapse. A
    // trailing slash survives, but a trailing "." or ".." is resolved away. An empty path or "."
    // gives the base itself. A backslash is an ordinary character, not a separator.
    const Case cases[] = {
        {"/a/b/c.so", "/a/b/c.so"},
        {"c.so", "/base/dir/c.so"},
        {"./x/../c.so", "/base/dir/c.so"},
        {"../../../../c.so", "/c.so"},
        {"/..", "/"},
        {"//a///b", "/a/b"},
        {"/a/b/", "/a/b/"},
        {"/a/b/.", "/a/b"},
        {"/a/b/..", "/a"},
        {"/a/./b/../", "/a/"},
        {"", "/base/dir"},
        {".", "/base/dir"},
        {"/", "/"},
        {"a\\b.dll", "/base/dir/a\\b.dll"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FullPath(c.path, "/base/dir"), c.expected) << c.path;
}

TEST(FilePathTest, FullPathOfARelativePathStartsAtTheWorkingDirectory) {
    char cwd[4096];
    // The assertion stops the test if the working directory does not fit in 4096 bytes, rather
    // than comparing against an unfilled buffer.
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(FullPath("x.so"), FullPath("x.so", cwd));
    EXPECT_EQ(FullPath("/abs/x.so"), "/abs/x.so");
}

TEST(FilePathTest, LongPathsAreNeverCut) {
    std::string path;
    for (int i = 0; i < 100; ++i)
        path += "/folder" + std::to_string(i);
    path += "/module.so";
    // The hundred "/folderN" parts plus the name add up to about 900 bytes. Any fixed-size buffer
    // near 260 would show up as a cut result.
    ASSERT_GT(path.size(), 260u);
    EXPECT_EQ(FullPath(path), path);
    // DirectoryOf keeps the trailing slash, so the expected value drops only the 9 characters of
    // "module.so".
    EXPECT_EQ(DirectoryOf(path), path.substr(0, path.size() - std::string("module.so").size()));
}

TEST(FilePathTest, SplitAndDirectory) {
    struct Case {
        const char* path;
        const char* directory;
        const char* name;
        const char* directoryOf;
    };
    // SplitPath keeps "." and ".." in the directory text while DirectoryOf resolves them. So
    // "/opt/x/../lwb/bin/./lwb.so" splits to "/opt/x/../lwb/bin/./" but gives "/opt/lwb/bin/". A
    // path ending in a slash has an empty name.
    const Case cases[] = {
        {"/opt/lwb/bin/lwb.so", "/opt/lwb/bin/", "lwb.so", "/opt/lwb/bin/"},
        {"/lwb.so", "/", "lwb.so", "/"},
        {"/opt/lwb/", "/opt/lwb/", "", "/opt/lwb/"},
        {"/opt/x/../lwb/bin/./lwb.so", "/opt/x/../lwb/bin/./", "lwb.so", "/opt/lwb/bin/"},
        {"/", "/", "", "/"},
    };
    for (const Case& c : cases) {
        const SplitFilePath split = SplitPath(c.path);
        EXPECT_EQ(split.directory, c.directory) << c.path;
        EXPECT_EQ(split.name, c.name) << c.path;
        EXPECT_EQ(DirectoryOf(c.path), c.directoryOf) << c.path;
    }
    // A bare name has no slash, so all of it goes to the name and the directory is empty.
    EXPECT_EQ(SplitPath("lwb.so").directory, "");
    EXPECT_EQ(SplitPath("lwb.so").name, "lwb.so");
}

TEST(FilePathTest, DisplayNamesAreComponentsMadeValidUtf8) {
    EXPECT_EQ(ShellDisplayName("/opt/lwb/lwb.so"), "lwb.so");
    // A trailing slash makes the last folder the shown name, and the root alone is shown as "/".
    EXPECT_EQ(ShellDisplayName("/opt/lwb/"), "lwb");
    EXPECT_EQ(ShellDisplayName("/"), "/");
    EXPECT_EQ(ShellDisplayName("/opt/caf\xC3\xA9"), "caf\xC3\xA9");
    // A byte that is not valid UTF-8 is replaced by the replacement character's three bytes, not
    // dropped.
    EXPECT_EQ(ShellDisplayName("/opt/bad\xFF"), "bad\xEF\xBF\xBD");

    // DisplayPath resolves "." and ".." before showing the path. Like ShellDisplayName, it
    // replaces invalid bytes inside each component.
    EXPECT_EQ(DisplayPath("/opt/lwb/./bin/../lwb.so"), "/opt/lwb/lwb.so");
    EXPECT_EQ(DisplayPath("/lwb.so"), "/lwb.so");
    EXPECT_EQ(DisplayPath("/opt/x\xFF/lwb.so"), "/opt/x\xEF\xBF\xBD/lwb.so");
}

} // namespace
