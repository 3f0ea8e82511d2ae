/*
 * Tests how CToolshedDoc writes its pending registry default values into the machine registry file
 * named by TOOLSHED_REGISTRY. Each test starts from a temporary system.reg that holds two keys.
 * The tests script prompt answers through ScriptedMessageService and read reported texts back from
 * it. DefaultValueInFile reads the file as it is on disk through the registry API, so each check
 * sees what a save really wrote. The cases cover repeated and missing keys, unreadable or spoiled
 * files, a blocked temporary file, a running wine server, a failed folder sync, and values
 * discarded by answering No.
 */
#include "engine/CToolshedDoc.h"
#include "platform/registry/MachineHive.h"
#include "platform/registry/Registry.h"
#include "support/FakeWineServer.h"
#include "support/FileText.h"
#include "support/ScopedEnv.h"
#include "support/ScopedTempDir.h"
#include "support/ScriptedEngine.h"
#include "support/ScriptedMessageService.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

const char* const kArm = "Software\\Halcyon Devices\\Build Tools\\ARM";
const char* const kX86 = "Software\\Halcyon Devices\\Build Tools\\X86";
// This key is absent from kMachine, so a save must not create it; it exists only after
// InstallerAddsMips appends it.
const char* const kMissing = "Software\\Halcyon Devices\\Build Tools\\MIPS";

// Backslashes in key headers are doubled in this format, and each key holds only a default value
// (@).
const char* const kMachine = "WINE REGISTRY Version 2\n"
                             ";; All keys relative to \\\\Machine\n"
                             "\n"
                             "#arch=win32\n"
                             "\n"
                             "[Software\\\\Halcyon Devices\\\\Build Tools\\\\ARM] 1700000000\n"
                             "@=\"gcc-old\"\n"
                             "\n"
                             "[Software\\\\Halcyon Devices\\\\Build Tools\\\\X86] 1700000000\n"
                             "@=\"icc\"\n";

class SaveRegistryValuesTest : public ::testing::Test {
protected:
    // SetUp runs after the members are built, so the document already exists when this content is
    // written; the reset makes the next registry access read it.
    void SetUp() override {
        std::ofstream(m_path) << kMachine;
        RegResetMachine();
    }
    void TearDown() override {
        // MachineHive is a single shared instance, so a saver setup installed by one test would
        // otherwise carry over into the next.
        MachineHive::Instance().SetSaverSetup(nullptr);
        RegResetMachine();
    }

    // What an installer does while the program runs: a key for a new build tool.
    void InstallerAddsMips() const {
        // Appending keeps the ARM and X86 keys, so the file then holds three keys.
        std::ofstream(m_path, std::ios::app)
            << "\n[Software\\\\Halcyon Devices\\\\Build Tools\\\\MIPS] 1700000000\n"
               "@=\"mips-old\"\n";
    }

    // A folder where a save puts its temporary file: the file still reads but cannot be replaced.
    std::string SaveBlocker() const { return m_dir.File(".system.reg.saving"); }

    std::string FileText() const { return ReadFileText(m_path); }

    // The key's default value as the file holds it now; "(no key)" when it cannot be opened.
    std::string DefaultValueInFile(const char* keyPath) {
        // Resetting first makes the value come from the file as it is now, not from a hive read
        // earlier in the test.
        RegResetMachine();
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return "(no key)";
        char data[256] = {};
        // Passing one byte less than the zeroed buffer keeps the result terminated even when the
        // value fills the size.
        DWORD size = sizeof data - 1;
        DWORD type = 0;
        const LONG result =
            RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
        RegCloseKey(key);
        return result == ERROR_SUCCESS ? std::string(data) : "(no value)";
    }

    // Declaration order is construction order: m_path needs m_dir, both environment variables are
    // set before m_doc is built, and m_doc takes m_messages.
    ScopedTempDir m_dir;
    std::string m_path = m_dir.File("system.reg");
    ScopedEnv m_registry{"TOOLSHED_REGISTRY", m_path.c_str()};
    ScopedTempDir m_runtime;
    ScopedEnv m_runtimeEnv{"XDG_RUNTIME_DIR", m_runtime.Path().c_str()};
    ScriptedEngine m_engine{SCRIPTED_ENGINE_LIBRARY};
    ScriptedMessageService m_messages;
    CToolshedDoc m_doc{m_messages};
};

TEST_F(SaveRegistryValuesTest, WritesTheLastTextOfEachExistingKeyAndCreatesNone) {
    // The second value for kArm replaces the first, so only "gcc-second" may reach the file.
    m_doc.SetPendingRegValue(kArm, "gcc-first");
    m_doc.SetPendingRegValue(kArm, "gcc-second");
    m_doc.SetPendingRegValue(kMissing, "mips-gcc");
    m_doc.SaveRegistryValues();

    EXPECT_THAT(m_messages.Texts(), IsEmpty());
    EXPECT_THAT(m_doc.PendingRegValues(), IsEmpty());
    EXPECT_EQ(DefaultValueInFile(kArm), "gcc-second");
    EXPECT_EQ(DefaultValueInFile(kX86), "icc");
    // The value for the missing key is dropped without a message, and the pending map still ends
    // empty.
    EXPECT_EQ(DefaultValueInFile(kMissing), "(no key)");
}

TEST_F(SaveRegistryValuesTest, UnreadableFileIsReportedAndEveryValueKept) {
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
    };
    // Two ways for the file to be unreadable: text that is not a registry, and a folder at the
    // file's path.
    const Case cases[] = {
        {"garbage.reg", [](const std::string& path) { std::ofstream(path) << "not a registry\n"; }},
        {"folder.reg", [](const std::string& path) { std::filesystem::create_directory(path); }},
    };
    for (const Case& c : cases) {
        const std::string path = m_dir.File(c.name);
        c.make(path);
        // Each case sets its own path and builds its own document and message service, so nothing
        // from the fixture's file leaks in.
        ScopedEnv registry("TOOLSHED_REGISTRY", path.c_str());
        ScriptedMessageService messages;
        CToolshedDoc doc(messages);
        doc.SetPendingRegValue(kArm, "gcc-new");
        doc.SetPendingRegValue(kMissing, "mips-gcc");
        // Copied before the save so the map can be compared after the failure.
        const std::map<std::string, std::string> pending = doc.PendingRegValues();

        doc.SaveRegistryValues();
        EXPECT_THAT(messages.Texts(),
                    ElementsAre(StartsWith("Unable to save the registry changes: " + path)))
            << c.name;
        EXPECT_EQ(doc.PendingRegValues(), pending) << c.name;
    }
}

TEST_F(SaveRegistryValuesTest, KeyAddedSinceTheLastSaveIsWritten) {
    m_doc.SetPendingRegValue(kArm, "gcc-new");
    m_doc.SaveRegistryValues();
    // The file changes after the first save, so the second save must read the file again rather
    // than reuse what it saw before.
    InstallerAddsMips();
    m_doc.SetPendingRegValue(kMissing, "mips-gcc");
    m_doc.SaveRegistryValues();
    EXPECT_THAT(m_messages.Texts(), IsEmpty());
    EXPECT_EQ(DefaultValueInFile(kMissing), "mips-gcc");
    EXPECT_EQ(DefaultValueInFile(kArm), "gcc-new");
}

TEST_F(SaveRegistryValuesTest, NewDocumentReadsTheFileAsItIsNow) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kArm, 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    InstallerAddsMips();
    // The hive was already read before MIPS was appended, so the key can only be found if a new
    // document reads the file again.
    ASSERT_TRUE(m_doc.OnNewDocument());
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kMissing, 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(SaveRegistryValuesTest, ValuesDiscardedByNoAreNeverWrittenLater) {
    ASSERT_TRUE(m_doc.LoadEngine());
    m_doc.SetModifiedFlag();
    m_doc.SetPendingRegValue(kArm, "discarded");
    // Answering No to the save prompt must drop the pending value, not keep it for a later save.
    m_messages.Answer(IDNO);
    EXPECT_TRUE(m_doc.SaveModified());

    m_doc.OnFileSave();
    m_doc.SetModifiedFlag();
    m_messages.Answer(IDYES);
    EXPECT_TRUE(m_doc.SaveModified());
    EXPECT_EQ(DefaultValueInFile(kArm), "gcc-old");
}

TEST_F(SaveRegistryValuesTest, FailedWriteKeepsTheValuesForTheNextSave) {
    m_doc.SetPendingRegValue(kArm, "gcc-new");
    // A folder where the temporary file would go makes the write fail after the file has been
    // read.
    std::filesystem::create_directory(SaveBlocker());
    m_doc.SaveRegistryValues();
    EXPECT_THAT(m_messages.Texts(),
                ElementsAre(StartsWith("Unable to save the registry changes: " + m_path)));
    // A failed write leaves the original file byte for byte.
    EXPECT_EQ(FileText(), kMachine);
    const std::map<std::string, std::string> kept = {{kArm, "gcc-new"}};
    EXPECT_EQ(m_doc.PendingRegValues(), kept);

    std::filesystem::remove(SaveBlocker());
    m_doc.SaveRegistryValues();
    EXPECT_THAT(m_doc.PendingRegValues(), IsEmpty());
    EXPECT_EQ(DefaultValueInFile(kArm), "gcc-new");
}

TEST_F(SaveRegistryValuesTest, UnsavedValuesKeepTheDocumentModifiedAndOpen) {
    ASSERT_TRUE(m_doc.LoadEngine());
    m_doc.SetPendingRegValue(kArm, "gcc-new");
    std::filesystem::create_directory(SaveBlocker());
    m_doc.OnFileSave();
    EXPECT_TRUE(m_doc.IsModified());
    // Closing or refreshing now would drop the values.
    m_messages.Answer(IDYES);
    // The save behind Yes fails, so SaveModified returns false and the document stays open with
    // its values.
    EXPECT_FALSE(m_doc.SaveModified());

    std::filesystem::remove(SaveBlocker());
    m_messages.Answer(IDYES);
    EXPECT_TRUE(m_doc.SaveModified());
    EXPECT_EQ(DefaultValueInFile(kArm), "gcc-new");
    // Every scripted answer was used, so each SaveModified call prompted exactly once.
    EXPECT_EQ(m_messages.Unanswered(), 0);
}

TEST_F(SaveRegistryValuesTest, ValuesDiscardedAfterAFailedWriteAreNeverWrittenLater) {
    ASSERT_TRUE(m_doc.LoadEngine());
    m_doc.SetModifiedFlag();
    m_doc.SetPendingRegValue(kArm, "discarded");
    std::filesystem::create_directory(SaveBlocker());
    m_messages.Answer(IDYES);
    // This Yes fails against the blocker, which leaves "discarded" pending for the No that
    // follows.
    m_doc.SaveModified();
    std::filesystem::remove(SaveBlocker());
    m_messages.Answer(IDNO);
    EXPECT_TRUE(m_doc.SaveModified());

    // Only this value may be written; "discarded" must not come along with it.
    m_doc.SetPendingRegValue(kX86, "icc-new");
    m_doc.SaveRegistryValues();
    EXPECT_EQ(DefaultValueInFile(kArm), "gcc-old");
    EXPECT_EQ(DefaultValueInFile(kX86), "icc-new");
}

TEST_F(SaveRegistryValuesTest, YesWritesThePendingValues) {
    m_doc.SetModifiedFlag();
    m_doc.SetPendingRegValue(kX86, "icc-new");
    m_messages.Answer(IDYES);
    EXPECT_TRUE(m_doc.SaveModified());
    EXPECT_EQ(DefaultValueInFile(kX86), "icc-new");
}

TEST_F(SaveRegistryValuesTest, FileSpoiledSinceItWasReadIsReportedAndLeftAlone) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kArm, 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    // Another program leaves the file in a state that must not be overwritten.
    std::ofstream(m_path) << "not a registry file\n";

    m_doc.SetPendingRegValue(kArm, "gcc-new");
    m_doc.SaveRegistryValues();
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_THAT(m_messages.Texts()[0], StartsWith("Unable to save the registry changes: "));
    EXPECT_EQ(FileText(), "not a registry file\n");
}

TEST_F(SaveRegistryValuesTest, SaveWhileTheWineServerRunsIsRefusedAndStaysModified) {
    ScopedTempDir wineTemp;
    // Points the saver at this test's own temporary root, so the fake server below is the one it
    // looks for.
    MachineHive::Instance().SetSaverSetup(
        [root = wineTemp.Path().string()](RegistrySaver& saver) { saver.SetWineTempRoot(root); });
    ASSERT_TRUE(m_doc.LoadEngine());
    m_doc.SetModifiedFlag();
    m_doc.SetPendingRegValue(kArm, "gcc-new");
    {
        // The server exists only inside this block; its destructor stops it before the second
        // save.
        FakeWineServer server(wineTemp.Path().string(), m_dir.Path().string());
        ASSERT_GT(server.pid, 0);
        m_doc.OnFileSave();
        ASSERT_EQ(m_messages.Texts().size(), 1u);
        EXPECT_THAT(m_messages.Texts()[0],
                    StartsWith("Unable to save the registry changes: " + m_path +
                               ": the wine server of this Wine prefix is running (process " +
                               std::to_string(server.pid) + ")"));
        EXPECT_TRUE(m_doc.IsModified());
        EXPECT_EQ(FileText(), kMachine);
    }
    // Once the server has stopped, the same Save writes what was kept.
    m_doc.OnFileSave();
    // The kept value reaches the file once the server is gone.
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(DefaultValueInFile(kArm), "gcc-new");
}

TEST_F(SaveRegistryValuesTest, ASaveThatMayNotSurviveAPowerCutSaysSo) {
    MachineHive::Instance().SetSaverSetup([](RegistrySaver& saver) {
        // Every folder sync fails with EIO, while the file write itself still succeeds.
        saver.SetFolderSync([](int) {
            errno = EIO;
            return -1;
        });
    });
    ASSERT_TRUE(m_doc.LoadEngine());
    m_doc.SetModifiedFlag();
    m_doc.SetPendingRegValue(kArm, "gcc-new");
    m_doc.OnFileSave();
    EXPECT_THAT(m_messages.Texts(),
                ElementsAre(m_path + ": saved, but its folder could not be synced (" +
                            std::strerror(EIO) + "), so a power cut may still undo the save"));
    // The message is only a warning: the save counts as done, so the document is no longer
    // modified and nothing stays pending.
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_THAT(m_doc.PendingRegValues(), IsEmpty());
    EXPECT_EQ(DefaultValueInFile(kArm), "gcc-new");
}

} // namespace
