/*
 * Drives RegistrySaver both in the test process and through a helper program run as a child, to
 * check that a save replaces the registry file in one step, that writers take turns, and that the
 * file being replaced is handled with care. Each test starts from a fresh copy of the
 * wine-like.reg fixture in a temporary folder and reads results back through RegistryFile::Load
 * with DefaultValueIn. The helper takes the file, a key, a value and flags that kill it, pause it
 * or make it report at a named stage, so a crash or a race lands at a known point. A Helper owns
 * its child: destroying one kills and reaps it.
 */
#include "platform/registry/RegistrySaver.h"

#include "platform/Utf8.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryFile.h"
#include "platform/registry/RegistryText.h"
#include "support/FakeWineServer.h"
#include "support/RegistryFixtures.h"
#include "support/ScopedTempDir.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The fixture holds kOldValue as the default value of this key, so reading kOldValue back shows
// the file was not replaced.
constexpr const char* kKey = "Software\\Halcyon Devices\\LWB_C:|LWB|\\ZPX1\\Build Tools";
constexpr const char* kOldValue = "SOFTWARE\\Halcyon Devices\\CGT_C:|TOOLS|GEN|";

// Sets the unnamed (default) value of key to text as REG_SZ; an empty key names the root.
RegistryChange DefaultValue(const std::string& key, const std::string& text) {
    return {Utf8ToUtf16(key), u"", REG_SZ, StringValueData(text)};
}

// The default value of key in the file at path as UTF-8 without its NUL, or why there is none.
std::string DefaultValueIn(const std::string& path, const std::string& key) {
    RegistryLoad load = RegistryFile::Load(path);
    if (!load)
        return "<unreadable: " + load.Status().Why() + ">";
    const RegistryKey* k = load.Value()->Root().FindPath(Utf8ToUtf16(key));
    const RegistryValue* value = k ? k->FindValue(u"") : nullptr;
    if (!value)
        return "<missing>";
    // Strings are stored as UTF-16LE with a closing NUL; dropping it lets a saved "x" compare
    // equal to "x".
    std::u16string units = Utf16LeUnits(value->m_data);
    if (!units.empty() && units.back() == u'\0')
        units.pop_back();
    return Utf16ToUtf8(units);
}

// The helper program as a child process, with pipes to its standard input and output.
struct Helper {
    pid_t pid = -1;
    int in = -1;
    int out = -1;

    // Runs the helper with args after the program path; if either pipe cannot be made, pid, in and
    // out stay -1 and no child runs.
    explicit Helper(std::vector<std::string> args) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            // In the child, the pipe ends become standard input and output, so the helper reads
            // "go" lines and writes its reports through them.
            dup2(toChild[0], 0);
            dup2(fromChild[1], 1);
            close(toChild[1]);
            close(fromChild[0]);
            args.insert(args.begin(), REGISTRY_SAVE_HELPER);
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails; _exit leaves the forked copy without running the test
            // process's exit handlers.
            _exit(127);
        }
        // The parent closes the child's ends so that ReadLine sees end-of-file once the helper
        // exits, instead of blocking on a write end it holds itself.
        close(toChild[0]);
        close(fromChild[1]);
        in = toChild[1];
        out = fromChild[0];
    }
    ~Helper() {
        // A child still running is killed and reaped so no helper outlives its test; Wait resets
        // pid, so a helper already waited for is not killed again.
        if (pid > 0) {
            kill(pid, SIGKILL);
            Wait();
        }
        close(in);
        close(out);
    }
    // Reads one byte at a time so nothing past the newline is consumed; stops at newline,
    // end-of-file or a read error and returns the line without its newline.
    std::string ReadLine() const {
        std::string line;
        char c;
        while (read(out, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }
    // Sends the line that lets a paused helper go on; the (void)! form drops write's result
    // without a warning.
    void Continue() const { (void)!write(in, "go\n", 3); }
    // The exit status, or -signal when a signal ended it.
    int Wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        // A helper ended by SIGKILL gives -SIGKILL, which the kill tests compare against; a normal
        // exit gives its status, 127 when execv failed.
        return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
    }
};

class RegistrySaverTest : public ::testing::Test {
protected:
    // Copies the fixture over m_path; the kill test calls SetUp again so every case starts from
    // the original text.
    void SetUp() override { WriteFileText(m_path, ReadFileText(RegistryFixture("wine-like.reg"))); }

    ScopedTempDir m_dir;
    // Declared after m_dir so the folder exists when this initializer runs; swapping the two
    // fields would use m_dir before it is built.
    std::string m_path = m_dir.File("system.reg");
};

TEST_F(RegistrySaverTest, AWriterKilledAtAnyStageLeavesTheOldOrTheNewFile) {
    const struct {
        const char* stage;
        bool newFile;
    } cases[] = {{"locked", false}, {"written", false}, {"renamed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        SetUp();
        // --kill-at makes the helper die at that stage on its own; Wait must report SIGKILL as the
        // cause.
        Helper helper({m_path, kKey, "new", "--kill-at", c.stage});
        EXPECT_EQ(helper.Wait(), -SIGKILL);
        EXPECT_EQ(DefaultValueIn(m_path, kKey), c.newFile ? "new" : kOldValue);
        // The lock died with the writer, and what it left behind does not stop the next save.
        EXPECT_TRUE(RegistrySaver(m_path).Save({DefaultValue(kKey, "after")}));
        EXPECT_EQ(DefaultValueIn(m_path, kKey), "after");
    }
}

TEST_F(RegistrySaverTest, AWriterKilledAtRandomMomentsNeverTearsTheFile) {
    // 3000 filler keys make each save slow enough for a random kill to land inside it; the names
    // double their backslashes because .reg text escapes them.
    std::string big = ReadFileText(m_path);
    for (int i = 0; i < 3000; ++i)
        big += "\n[Software\\\\Filler\\\\Key" + std::to_string(i) +
               "] 1700000000\n\"Value\"=\"some text to make the file take a while to write\"\n";
    WriteFileText(m_path, big);
    // A fixed seed makes the kill moments, 0 to 29999 microseconds after start, the same on every
    // run.
    std::mt19937 random(12345);
    for (int round = 0; round < 15; ++round) {
        Helper helper({m_path, kKey, "v", "--times", "1000"});
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
        kill(helper.pid, SIGKILL);
        helper.Wait();
        const std::string value = DefaultValueIn(m_path, kKey);
        // Only the original value or one of the helper's "v " values is accepted; anything else,
        // including an unreadable file, means a torn write.
        EXPECT_TRUE(value == kOldValue || value.rfind("v ", 0) == 0) << value;
        // The filler key carries only a named value, so "<missing>" is expected; "<unreadable:
        // ...>" would mean the file no longer loads.
        EXPECT_EQ(DefaultValueIn(m_path, "Software\\Filler\\Key2999"), "<missing>");
    }
}

TEST_F(RegistrySaverTest, TwoWritersAtOnceKeepBothChanges) {
    Helper first({m_path, "Software\\Halcyon Devices", "first", "--pause-at", "locked"});
    // The first writer now holds the lock and has stopped before reading the file.
    ASSERT_EQ(first.ReadLine(), "paused");
    // The second writer finds the lock held by the first, which has not read the file yet.
    Helper second(
        {m_path, "Software\\Halcyon Devices\\CGT_C:|TOOLS|GEN|", "second", "--tell-at", "waiting"});
    ASSERT_EQ(second.ReadLine(), "waiting");
    // Released only after the second reports it is waiting, so the second must load what the first
    // writes or "first" would be lost.
    first.Continue();
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(second.Wait(), 0);
    EXPECT_EQ(DefaultValueIn(m_path, "Software\\Halcyon Devices"), "first");
    EXPECT_EQ(DefaultValueIn(m_path, "Software\\Halcyon Devices\\CGT_C:|TOOLS|GEN|"), "second");
}

TEST_F(RegistrySaverTest, ManyWritersRacingLoseNoChange) {
    std::vector<std::unique_ptr<Helper>> helpers;
    const std::vector<std::string> keys = {"Software\\Halcyon Devices",
                                           "Software\\Halcyon Devices\\CGT_C:|TOOLS|GEN|",
                                           "Software\\Halcyon Devices\\LWB_C:|LWB|", kKey};
    // Four helpers start at once, each saving its own key 25 times with the key as the value text.
    for (const std::string& key : keys)
        helpers.push_back(
            std::make_unique<Helper>(std::vector<std::string>{m_path, key, key, "--times", "25"}));
    for (auto& helper : helpers)
        EXPECT_EQ(helper->Wait(), 0);
    // Each value ends in its writer's last count, so "key 25" shows every writer's last save
    // survived the others.
    for (const std::string& key : keys)
        EXPECT_EQ(DefaultValueIn(m_path, key), key + " 25");
}

TEST_F(RegistrySaverTest, ASaveThatChangesNothingWritesNothing) {
    struct stat before {};
    ASSERT_EQ(stat(m_path.c_str(), &before), 0);
    bool wrote = true;
    // A value equal to what the file holds, a key the file lacks, and an empty change list must
    // each succeed with wrote false.
    EXPECT_TRUE(RegistrySaver(m_path).Save({DefaultValue(kKey, kOldValue)}, &wrote));
    EXPECT_FALSE(wrote);
    EXPECT_TRUE(RegistrySaver(m_path).Save({DefaultValue("Software\\Gone", "x")}, &wrote));
    EXPECT_FALSE(wrote);
    EXPECT_TRUE(RegistrySaver(m_path).Save({}, &wrote));
    EXPECT_FALSE(wrote);
    struct stat after {};
    ASSERT_EQ(stat(m_path.c_str(), &after), 0);
    // Same inode and same modification time show the file was neither replaced by a rename nor
    // rewritten in place.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

TEST_F(RegistrySaverTest, KeepsTheModeAndSavesThroughASymbolicLink) {
    // Sets an unusual mode so the check below shows whether the replacement keeps it.
    ASSERT_EQ(chmod(m_path.c_str(), 0640), 0);
    const std::string link = m_dir.File("link.reg");
    ASSERT_EQ(symlink(m_path.c_str(), link.c_str()), 0);
    bool wrote = false;
    EXPECT_TRUE(RegistrySaver(link).Save({DefaultValue(kKey, "x")}, &wrote));
    EXPECT_TRUE(wrote);
    struct stat st {};
    // lstat looks at the link itself: it must still be a link, so the saver replaced the file it
    // points to.
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(m_path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(DefaultValueIn(m_path, kKey), "x");
}

TEST_F(RegistrySaverTest, AFileThatCannotBeReadIsNeverOverwritten) {
    const struct {
        const char* text; // nullptr: a directory in its place
        LONG code;
    } cases[] = {{"REGEDIT4\n\n[x]\n", ERROR_BADDB}, {nullptr, ERROR_REGISTRY_IO_FAILED}};
    for (const auto& c : cases) {
        ScopedTempDir dir;
        const std::string path = dir.File("system.reg");
        ASSERT_TRUE(WriteFileOrFolder(path, c.text));
        const CStatus error = RegistrySaver(path).Save({DefaultValue("", "x")});
        EXPECT_EQ(error.Code(), c.code);
        EXPECT_NE(error.Why().find("the file was not changed"), std::string::npos) << error.Why();
        // Only the text case has content to compare byte for byte.
        if (c.text) {
            EXPECT_EQ(ReadFileText(path), c.text);
        }
    }
}

TEST_F(RegistrySaverTest, AWriteThatFailsLeavesTheOldFileAndSaysWhy) {
    const std::string before = ReadFileText(m_path);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // A file size limit makes the write of the temporary file fail; only the child gets it.
    const pid_t child = fork();
    if (child == 0) {
        // Ignoring SIGXFSZ turns an over-limit write into an EFBIG error instead of ending the
        // child.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        // 64 bytes is less than the registry text, so writing the temporary file fails partway.
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string message = RegistrySaver(m_path).Save({DefaultValue(kKey, "new")}).Why();
        (void)!write(pipeFds[1], message.data(), message.size());
        _exit(0);
    }
    // Closing the parent's write end lets the read loop end at end-of-file once the child exits.
    close(pipeFds[1]);
    std::string message;
    char buffer[256];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    waitpid(child, nullptr, 0);
    // The message names the temporary file, .system.reg.saving beside the target, and the system's
    // text for EFBIG.
    EXPECT_NE(message.find(std::string("cannot write .system.reg.saving: ") + std::strerror(EFBIG) +
                           "; the file was not changed"),
              std::string::npos)
        << message;
    EXPECT_EQ(ReadFileText(m_path), before);
    // The failed save must also remove its temporary file.
    EXPECT_NE(access(m_dir.File(".system.reg.saving").c_str(), F_OK), 0);
}

TEST_F(RegistrySaverTest, AFolderThatCannotBeSyncedAfterTheRenameIsASaveWithAWarning) {
    RegistrySaver saver(m_path);
    // The folder sync fails with EIO, so the failure comes after the new file is already renamed
    // into place.
    saver.SetFolderSync([](int) {
        errno = EIO;
        return -1;
    });
    bool wrote = false;
    const CStatus result = saver.Save({DefaultValue(kKey, "new")}, &wrote);
    // The save counts as done with wrote true; the sync failure shows only in Warning.
    EXPECT_TRUE(result) << result.Why();
    EXPECT_TRUE(wrote);
    EXPECT_NE(result.Warning().find(m_path + ": saved, but its folder could not be synced (" +
                                    std::strerror(EIO) + ")"),
              std::string::npos)
        << result.Warning();
    EXPECT_EQ(DefaultValueIn(m_path, kKey), "new");
}

TEST_F(RegistrySaverTest, AMissingFileIsCreatedWithTheRootValueOnly) {
    const std::string path = m_dir.File("new.reg");
    bool wrote = false;
    // The empty key is the root; saving to a path with no file creates one.
    EXPECT_TRUE(RegistrySaver(path).Save({DefaultValue("", "root")}, &wrote));
    EXPECT_TRUE(wrote);
    EXPECT_EQ(DefaultValueIn(path, ""), "root");
    // rfind at position 0 tests that the text starts with the header; the literal's four
    // backslashes are two in the file, and "[] " opens the root key.
    EXPECT_EQ(ReadFileText(path).rfind(
                  "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n[] ", 0),
              0u)
        << ReadFileText(path);
}

TEST_F(RegistrySaverTest, ASaveIsRefusedWhileThePrefixsWineServerRuns) {
    ScopedTempDir wineTemp;
    const std::string before = ReadFileText(m_path);
    RegistrySaver saver(m_path);
    // Makes the saver look for wine servers under this folder, where the fake server registers
    // itself.
    saver.SetWineTempRoot(wineTemp.Path().string());
    {
        FakeWineServer server(wineTemp.Path().string(), m_dir.Path().string());
        ASSERT_GT(server.pid, 0);
        const CStatus error = saver.Save({DefaultValue(kKey, "x")});
        // A running server for the same prefix refuses the save with ERROR_SHARING_VIOLATION,
        // naming it and its pid, and leaves the file untouched.
        EXPECT_EQ(error.Code(), ERROR_SHARING_VIOLATION);
        EXPECT_NE(error.Why().find("wine server"), std::string::npos) << error.Why();
        EXPECT_NE(error.Why().find(std::to_string(server.pid)), std::string::npos);
        EXPECT_EQ(ReadFileText(m_path), before);
    }
    // The server's folder stays behind when it stops; only its lock counts.
    EXPECT_TRUE(saver.Save({DefaultValue(kKey, "x")}));
    EXPECT_EQ(DefaultValueIn(m_path, kKey), "x");
}

} // namespace
