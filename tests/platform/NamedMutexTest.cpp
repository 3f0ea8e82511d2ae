/*
 * Tests NamedMutex, a name that exists while some process holds it. A forked child holds a name,
 * and the parent sees AlreadyExisted until the child is killed. In this process, move-assigning an
 * empty NamedMutex releases a held name. Create refuses a folder that others can write. The
 * fixture points XDG_RUNTIME_DIR at a fresh temporary folder, so tests never share names.
 * PrivateRuntimeFolder's fallback under TMPDIR is checked too.
 */
#include "platform/NamedMutex.h"

#include "support/ScopedEnv.h"
#include "support/ScopedTempDir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class NamedMutexTest : public ::testing::Test {
protected:
    ScopedTempDir m_runtime;
    // Members are built in declaration order, so m_runtime's folder exists before its path is read
    // here.
    ScopedEnv m_env{"XDG_RUNTIME_DIR", m_runtime.Path().c_str()};
};

// Forks a child that creates `name`, reports whether it existed, then waits to be killed.
pid_t StartHolder(const std::string& name) {
    // The pipe lets the parent wait until the child has created the name, so the parent's own
    // Create cannot race ahead of it.
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        NamedMutex mutex = NamedMutex::Create(name);
        // One byte reports the child's outcome: E for invalid, X for already existed, H for now
        // held.
        const char state = !mutex.IsValid() ? 'E' : mutex.AlreadyExisted() ? 'X' : 'H';
        if (write(pipeFds[1], &state, 1) != 1)
            _exit(1);
        // The child never exits by itself, so the name stays held until the parent kills it.
        for (;;)
            pause();
    }
    close(pipeFds[1]);
    char state = 0;
    const bool reported = read(pipeFds[0], &state, 1) == 1;
    close(pipeFds[0]);
    // Any answer other than H means the child does not hold the name. The child is then killed and
    // reaped, and -1 makes the caller's assertion fail.
    if (!reported || state != 'H') {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return -1;
    }
    return child;
}

TEST_F(NamedMutexTest, HeldByALiveChildAndGoneWhenItDies) {
    const std::string name = "HcGoLarkspurMutex{6D3F2B1A-0C4E-4F5A-9B7D-2E8C1A4F6B30}";
    const pid_t child = StartHolder(name);
    ASSERT_GT(child, 0);

    NamedMutex seen = NamedMutex::Create(name);
    ASSERT_TRUE(seen.IsValid()) << seen.Error();
    EXPECT_TRUE(seen.AlreadyExisted());

    // SIGKILL runs none of the child's code, so the name being free afterwards cannot depend on
    // the child releasing it.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    NamedMutex after = NamedMutex::Create(name);
    ASSERT_TRUE(after.IsValid()) << after.Error();
    EXPECT_FALSE(after.AlreadyExisted());
}

TEST_F(NamedMutexTest, ExistsWhileHeldInThisProcessAndNamesAreSeparate) {
    NamedMutex first = NamedMutex::Create("LW_ToolshedMutex");
    ASSERT_TRUE(first.IsValid()) << first.Error();
    EXPECT_FALSE(first.AlreadyExisted());
    // A second Create of a held name reports it as existing, while a different name, even one
    // containing "/", is separate.
    EXPECT_TRUE(NamedMutex::Create("LW_ToolshedMutex").AlreadyExisted());
    EXPECT_FALSE(NamedMutex::Create("Other/Name").AlreadyExisted());

    // Moving keeps the name held; only assigning an empty NamedMutex over moved releases it.
    NamedMutex moved = std::move(first);
    EXPECT_TRUE(NamedMutex::Create("LW_ToolshedMutex").AlreadyExisted());
    moved = NamedMutex();
    EXPECT_FALSE(NamedMutex::Create("LW_ToolshedMutex").AlreadyExisted());
}

TEST_F(NamedMutexTest, RefusesAFolderOthersCanWrite) {
    // mkdir is subject to the umask, so chmod is needed to really make the folder writable by
    // others.
    ASSERT_EQ(mkdir((m_runtime.Path() / "toolshed").c_str(), 0777), 0);
    ASSERT_EQ(chmod((m_runtime.Path() / "toolshed").c_str(), 0777), 0);
    NamedMutex mutex = NamedMutex::Create("LW_ToolshedMutex");
    EXPECT_FALSE(mutex.IsValid());
    EXPECT_NE(mutex.Error().find("not a private folder"), std::string::npos) << mutex.Error();
}

TEST(PrivateRuntimeFolderTest, FallsBackToAPerUserTemporaryFolder) {
    ScopedTempDir temp;
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    ScopedEnv tmpdir("TMPDIR", temp.Path().c_str());
    const CResult<std::string> made = PrivateRuntimeFolder();
    ASSERT_TRUE(made) << made.Status().Why();
    const std::string& folder = made.Value();
    // The fallback folder lies under TMPDIR, is named with the user's numeric id, and is created
    // with mode 0700.
    EXPECT_EQ(folder, temp.File("toolshed-" + std::to_string(getuid())));
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

} // namespace
