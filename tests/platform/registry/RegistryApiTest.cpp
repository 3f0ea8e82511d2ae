/*
 * Exercises the Win32-style registry calls against HKEY_LOCAL_MACHINE, which the fixture backs
 * with a text file in a temporary folder named by the TOOLSHED_REGISTRY environment variable. Each
 * test copies or writes a file, resets the machine, then opens keys, enumerates subkeys and
 * values, queries and sets data, and flushes. Flushes are checked twice: once against the bytes on
 * disk and once by resetting and reading the file back, so what sits in memory and what reached
 * the file are compared separately. SetUp and TearDown reset the machine, so a tree or a handle
 * never carries over from one test to the next.
 */
#include "platform/registry/Registry.h"
#include "platform/registry/RegistrySaver.h"
#include "support/RegistryFixtures.h"
#include "support/ScopedEnv.h"
#include "support/ScopedTempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class RegistryApiTest : public ::testing::Test {
protected:
    // Resetting before and after each test means the tree is reloaded from this test's file and
    // any handle left over from an earlier test is already stale.
    void SetUp() override { RegResetMachine(); }
    void TearDown() override { RegResetMachine(); }

    // Points HKEY_LOCAL_MACHINE at a copy of a fixture (or at `text`) in the temporary folder.
    void UseFile(const std::string& text) {
        WriteFileText(m_path, text);
        // The reset after writing drops any tree already in memory; without it, the previous
        // file's contents would keep answering the calls.
        RegResetMachine();
    }
    void UseFixture(const std::string& name) { UseFile(ReadFileText(RegistryFixture(name))); }

    // A failed open is recorded as a test failure rather than aborting the test, so the handle
    // returned may be null and later calls on it then fail as well.
    HKEY Open(const char* path, REGSAM access = KEY_READ) {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, access, &key), ERROR_SUCCESS) << path;
        return key;
    }

    // Counts up from index 0 until RegEnumKeyA returns anything other than ERROR_SUCCESS, so a
    // name too long for bufferSize ends the list there instead of being skipped; bufferSize must
    // include room for the terminating NUL.
    std::vector<std::string> SubkeyNames(HKEY key, DWORD bufferSize = 256) {
        std::vector<std::string> names;
        std::vector<char> name(bufferSize);
        for (DWORD i = 0; RegEnumKeyA(key, i, name.data(), bufferSize) == ERROR_SUCCESS; ++i)
            names.emplace_back(name.data());
        return names;
    }

    // Returns exactly the bytes RegQueryValueExA reports, terminating NULs included, because size
    // comes back as the data length in bytes; a missing value, or one over 255 bytes, gives
    // "<missing>", which differs from empty data.
    std::string QueryText(HKEY key, const char* name, DWORD* type = nullptr) {
        BYTE data[255];
        DWORD size = sizeof data;
        if (RegQueryValueExA(key, name, nullptr, type, data, &size) != ERROR_SUCCESS)
            return "<missing>";
        return std::string(reinterpret_cast<char*>(data), size);
    }

    // Members are built in declaration order: m_path needs m_dir, and m_env points the registry at
    // m_path, so these three must stay in this order; all of them exist before SetUp runs.
    ScopedTempDir m_dir;
    std::string m_path = m_dir.File("system.reg");
    ScopedEnv m_env{"TOOLSHED_REGISTRY", m_path.c_str()};
};

// The cases show that the lookup ignores letter case, accepts a trailing or doubled backslash,
// opens the root itself for an empty or null path, matches only whole key names, and refuses a
// leading backslash.
TEST_F(RegistryApiTest, OpensExistingKeysCaseInsensitivelyAndNeverCreatesOne) {
    UseFixture("wine-like.reg");
    const struct {
        const char* path;
        LONG expected;
    } cases[] = {
        {"Software\\Halcyon Devices", ERROR_SUCCESS},
        {"SOFTWARE\\halcyon devices\\", ERROR_SUCCESS},
        {"Software\\\\Halcyon Devices", ERROR_SUCCESS},
        {"", ERROR_SUCCESS},
        {nullptr, ERROR_SUCCESS},
        {"Software\\Halcyon", ERROR_FILE_NOT_FOUND},
        {"Software\\Halcyon Devices\\Missing", ERROR_FILE_NOT_FOUND},
        {"\\Software", ERROR_BAD_PATHNAME},
    };
    for (const auto& c : cases) {
        // A non-null seed lets the check below prove that a failed open writes nullptr back
        // instead of leaving the old value in place.
        HKEY key = reinterpret_cast<HKEY>(1);
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, c.path, 0, KEY_READ, &key), c.expected)
            << (c.path ? c.path : "(null)");
        EXPECT_EQ(key != nullptr, c.expected == ERROR_SUCCESS);
        if (key) {
            EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
        }
    }
    // Opening the same missing key again still fails, which shows the earlier failed open did not
    // create it.
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Halcyon", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryApiTest, EnumeratesSubkeysInCaseInsensitiveOrder) {
    // C has no section of its own, only C\\d does, yet C is listed below as a child of S, so
    // parent keys come into being from deeper paths.
    UseFile(R"(WINE REGISTRY Version 2
[S\\b] 1
[S\\A] 1
[S\\_x] 1
[S\\C\\d] 1
)");
    HKEY key = Open("S");
    // Names compare in lower case, so "_" comes before the letters.
    EXPECT_EQ(SubkeyNames(key), (std::vector<std::string>{"_x", "A", "b", "C"}));
    char name[8];
    // S has four direct children, so index 4 is one past the end; d belongs to C and is not
    // counted here.
    EXPECT_EQ(RegEnumKeyA(key, 4, name, sizeof name), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
}

TEST_F(RegistryApiTest, AKeyNameThatDoesNotFitEndsTheEnumeration) {
    const std::string longName(255, 'n');
    UseFile("WINE REGISTRY Version 2\n[S\\\\a] 1\n[S\\\\" + longName + "] 1\n[S\\\\z] 1\n");
    HKEY key = Open("S");
    // The 255-character name needs 256 bytes once its NUL is added, so with 255 bytes the
    // enumeration stops after "a" and never reaches "z".
    EXPECT_EQ(SubkeyNames(key, 255), (std::vector<std::string>{"a"}));
    char name[255];
    // The entry that does not fit reports ERROR_MORE_DATA; that is the result SubkeyNames stopped
    // on.
    EXPECT_EQ(RegEnumKeyA(key, 1, name, sizeof name), ERROR_MORE_DATA);
    // One more byte lets all three names through.
    EXPECT_EQ(SubkeyNames(key, 256).size(), 3u);
    RegCloseKey(key);
}

TEST_F(RegistryApiTest, QueriesValuesOfEveryTypeAndReportsTheType) {
    UseFixture("wine-like.reg");
    HKEY key = Open("Software\\Halcyon Devices\\Plugins\\LWB_|OPT|PLUG|A.DLL");
    DWORD type = 0;
    // REG_SZ data comes back as UTF-8, with non-ASCII characters taking several bytes each,
    // followed by a single NUL.
    EXPECT_EQ(QueryText(key, "displayname", &type),
              "Plug A \xC3\xA9t\xC3\xA9" + std::string(1, '\0'));
    EXPECT_EQ(type, REG_SZ);
    // REG_MULTI_SZ keeps every string's NUL plus the extra NUL that ends the list: 4+1 + 5+1 + 1 =
    // 12 bytes.
    EXPECT_EQ(QueryText(key, "Groups", &type), std::string("Core\0Extra\0\0", 12));
    EXPECT_EQ(type, REG_MULTI_SZ);
    EXPECT_EQ(QueryText(key, "HelpFile", &type), std::string("%ProgramFiles%\\a.hlp\0", 21));
    EXPECT_EQ(type, REG_EXPAND_SZ);
    // A DWORD is four bytes, least significant first: 0x2a, then three zeros.
    EXPECT_EQ(QueryText(key, "Flags", &type), std::string("\x2a\0\0\0", 4));
    EXPECT_EQ(type, REG_DWORD);
    // A type number outside the named constants is reported unchanged, and its data comes back
    // exactly as stored.
    EXPECT_EQ(QueryText(key, "Odd", &type), "\xde\xad");
    EXPECT_EQ(type, 0x100000u);
    EXPECT_EQ(QueryText(key, "Blob", &type).size(), 32u);
    // Both the value name and the data contained escapes in the file; the query sees the unescaped
    // backslash, quotes and tab.
    EXPECT_EQ(QueryText(key, "Quote \"me\""), std::string("back\\slash \"q\" \ttab\0", 20));
    EXPECT_EQ(QueryText(key, "Nothing"), "<missing>");
    RegCloseKey(key);
}

TEST_F(RegistryApiTest, QuerySizesFollowWin32) {
    UseFixture("wine-like.reg");
    HKEY key = Open("Software\\Halcyon Devices");
    DWORD size = 0;
    // A null data pointer asks only for the size: 16 bytes for Company, terminating NUL included.
    EXPECT_EQ(RegQueryValueExA(key, "Company", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 16u);
    BYTE small[4];
    size = sizeof small;
    // A buffer that is too small gives ERROR_MORE_DATA and still reports the 16 bytes that are
    // needed.
    EXPECT_EQ(RegQueryValueExA(key, "Company", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 16u);
    BYTE data[4];
    // A data buffer without a size pointer is refused outright instead of being written.
    EXPECT_EQ(RegQueryValueExA(key, "Company", nullptr, nullptr, data, nullptr),
              ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

TEST_F(RegistryApiTest, EnumeratesValuesInOrderWithTheDefaultFirst) {
    // The file lists "b", then the default value, then "A"; enumeration returns the default first
    // and then sorts the remaining names without regard to case.
    UseFile("WINE REGISTRY Version 2\n[K] 1\n\"b\"=\"2\"\n@=\"d\"\n\"A\"=dword:1\n");
    HKEY key = Open("K");
    std::vector<std::string> names;
    std::vector<DWORD> types;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD nameSize = sizeof name;
        DWORD type = 0;
        if (RegEnumValueA(key, i, name, &nameSize, nullptr, &type, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        // On success nameSize holds the name's length without its NUL.
        EXPECT_EQ(nameSize, std::string(name).size());
        names.emplace_back(name);
        types.push_back(type);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"", "A", "b"}));
    EXPECT_EQ(types, (std::vector<DWORD>{REG_SZ, REG_DWORD, REG_SZ}));
    RegCloseKey(key);
}

TEST_F(RegistryApiTest, EnumeratedNamesAndDataThatDoNotFitReportTheirSize) {
    UseFile("WINE REGISTRY Version 2\n[K] 1\n\"LongName\"=\"data\"\n");
    HKEY key = Open("K");
    // LongName has 8 characters. With 9 bytes it fits and nameSize becomes 8. With 8 bytes the
    // result is ERROR_MORE_DATA and the name is cut to seven characters plus its NUL. When only
    // the 4-byte data buffer is too small for the 5 bytes of data, nameSize stays 9, dataSize
    // reports 5, and the name buffer is left alone.
    const struct {
        DWORD nameSize;
        DWORD dataSize;
        LONG expected;
        DWORD nameSizeAfter;
        DWORD dataSizeAfter;
        const char* name;
    } cases[] = {
        {9, 5, ERROR_SUCCESS, 8, 5, "LongName"},
        {8, 5, ERROR_MORE_DATA, 8, 5, "LongNam"},
        {9, 4, ERROR_MORE_DATA, 9, 5, ""},
    };
    for (const auto& c : cases) {
        // Starting from an empty string is what lets the third case show that the name buffer was
        // not written.
        char name[16] = "";
        BYTE data[16];
        DWORD nameSize = c.nameSize;
        DWORD dataSize = c.dataSize;
        EXPECT_EQ(RegEnumValueA(key, 0, name, &nameSize, nullptr, nullptr, data, &dataSize),
                  c.expected);
        EXPECT_EQ(nameSize, c.nameSizeAfter);
        EXPECT_EQ(dataSize, c.dataSizeAfter);
        EXPECT_STREQ(name, c.name);
    }
    char name[16];
    DWORD nameSize = sizeof name;
    // The key holds one value, so index 1 is already past the end.
    EXPECT_EQ(RegEnumValueA(key, 1, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
}

TEST_F(RegistryApiTest, SetsTheDefaultValueInMemoryAndFlushWritesIt) {
    UseFixture("wine-like.reg");
    const std::string before = ReadFileText(m_path);
    HKEY key = Open("Software\\Halcyon Devices\\LWB_C:|LWB|\\ZPX1\\Build Tools", KEY_SET_VALUE);
    // The length argument is 0, yet the query below returns the whole string, so the length of
    // REG_SZ data stored here comes from the string itself.
    EXPECT_EQ(RegSetValueA(key, nullptr, REG_SZ, "Software\\Halcyon Devices\\CGT_D:|", 0),
              ERROR_SUCCESS);
    RegCloseKey(key);
    // Setting and closing change only the tree in memory; the file stays byte for byte as it was.
    EXPECT_EQ(ReadFileText(m_path), before);

    HKEY read = Open("Software\\Halcyon Devices\\LWB_C:|LWB|\\ZPX1\\Build Tools");
    EXPECT_EQ(QueryText(read, nullptr), std::string("Software\\Halcyon Devices\\CGT_D:|") + '\0');
    EXPECT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    RegCloseKey(read);

    // The reset throws away the tree in memory, so the read that follows sees only what the flush
    // wrote.
    RegResetMachine();
    read = Open("Software\\Halcyon Devices\\LWB_C:|LWB|\\ZPX1\\Build Tools");
    // An empty name and a null name both refer to the default value.
    EXPECT_EQ(QueryText(read, ""), std::string("Software\\Halcyon Devices\\CGT_D:|") + '\0');
    RegCloseKey(read);
}

TEST_F(RegistryApiTest, AFlushKeepsWhatAnotherProcessSavedMeanwhile) {
    UseFixture("wine-like.reg");
    HKEY key = Open("Software\\Halcyon Devices\\LWB_C:|LWB|", KEY_SET_VALUE);
    ASSERT_EQ(RegSetValueA(key, nullptr, REG_SZ, "ours", 0), ERROR_SUCCESS);
    RegCloseKey(key);

    // UTF-16LE data: six two-byte characters plus a two-byte NUL, 14 bytes in all.
    const std::string theirs("t\0h\0e\0i\0r\0s\0\0\0", 14);
    // Writes straight into the file, as a second process would, after our change was made in
    // memory but before it was flushed.
    ASSERT_TRUE(RegistrySaver(m_path).Save({{u"Software\\Halcyon Devices", u"", REG_SZ, theirs}}));
    const CStatus flushed = RegFlushMachine();
    EXPECT_TRUE(flushed) << flushed.Why();

    RegResetMachine();
    HKEY maker = Open("Software\\Halcyon Devices");
    HKEY install = Open("Software\\Halcyon Devices\\LWB_C:|LWB|");
    // Both defaults survive: the flush merged our single change into the file as it stands now, so
    // the other writer's value on the parent key is kept.
    EXPECT_EQ(QueryText(maker, ""), std::string("theirs") + '\0');
    EXPECT_EQ(QueryText(install, ""), std::string("ours") + '\0');
    RegCloseKey(maker);
    RegCloseKey(install);
}

TEST_F(RegistryApiTest, AFailedFlushKeepsTheChangesForTheNextOne) {
    UseFixture("wine-like.reg");
    HKEY key = Open("Software\\Halcyon Devices", KEY_SET_VALUE);
    ASSERT_EQ(RegSetValueA(key, nullptr, REG_SZ, "kept", 0), ERROR_SUCCESS);
    RegCloseKey(key);
    const std::string good = ReadFileText(m_path);
    // Replacing the file with text that lacks the registry header makes the next flush fail while
    // reading.
    WriteFileText(m_path, "not a registry file\n");
    CStatus flushed = RegFlushMachine();
    EXPECT_EQ(flushed.Code(), ERROR_BADDB);
    EXPECT_NE(flushed.Why().find(m_path + ": not a registry file"), std::string::npos)
        << flushed.Why();
    // The failed flush leaves the file exactly as it found it.
    EXPECT_EQ(ReadFileText(m_path), "not a registry file\n");

    // With the good file back in place, the change that failed to flush is still pending, and the
    // next flush writes it with no warning.
    WriteFileText(m_path, good);
    flushed = RegFlushMachine();
    EXPECT_TRUE(flushed) << flushed.Why();
    EXPECT_FALSE(flushed.HasWarning()) << flushed.Warning();
    RegResetMachine();
    HKEY read = Open("Software\\Halcyon Devices");
    EXPECT_EQ(QueryText(read, nullptr), std::string("kept") + '\0');
    RegCloseKey(read);
}

// On a read-only handle, a missing subkey is reported as not found and a type other than REG_SZ as
// an invalid parameter, not as access denied, so those checks come before the check on the
// handle's rights.
TEST_F(RegistryApiTest, SettingNeedsTheRightAndAStringType) {
    UseFixture("wine-like.reg");
    HKEY readOnly = Open("Software\\Halcyon Devices");
    EXPECT_EQ(RegSetValueA(readOnly, nullptr, REG_SZ, "x", 1), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegSetValueA(readOnly, "Missing", REG_SZ, "x", 1), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegSetValueA(readOnly, nullptr, REG_DWORD, "x", 1), ERROR_INVALID_PARAMETER);
    RegCloseKey(readOnly);
    HKEY writable = Open("Software\\Halcyon Devices", KEY_WRITE);
    EXPECT_EQ(RegSetValueA(writable, nullptr, REG_SZ, "x", 1), ERROR_SUCCESS);
    RegCloseKey(writable);
}

TEST_F(RegistryApiTest, HandlesAreCheckedAndGoStaleOnReset) {
    UseFixture("wine-like.reg");
    HKEY key = Open("Software");
    char name[256];
    EXPECT_EQ(RegEnumKeyA(key, 0, name, sizeof name), ERROR_SUCCESS);
    RegResetMachine();
    // After a reset, a handle from before it is refused by every call except the one close that
    // releases it.
    EXPECT_EQ(RegEnumKeyA(key, 0, name, sizeof name), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
    // Closing the predefined root key always succeeds.
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

// malformed.reg produces 13 line warnings, yet the load status stays successful and the valid keys
// can be read.
TEST_F(RegistryApiTest, UnreadableLinesAreReportedAndTheRestIsRead) {
    UseFixture("malformed.reg");
    HKEY key = Open("Good");
    EXPECT_EQ(QueryText(key, "f"), std::string("fine") + '\0');
    RegCloseKey(key);
    const std::vector<std::string> warnings = RegMachineWarnings();
    ASSERT_EQ(warnings.size(), 13u);
    // Each warning reads "file:line: message" and quotes the line it rejected.
    EXPECT_EQ(warnings[1], m_path + ":5: Malformed value '\"a\"=bogus'");
    EXPECT_TRUE(RegMachineLoadStatus());
}

// m_path was never written, so the registry loads as empty.
TEST_F(RegistryApiTest, AMissingFileIsAnEmptyRegistry) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(RegMachineLoadStatus());
    EXPECT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    struct stat st {};
    // A flush with no changes must not create the file.
    EXPECT_NE(stat(m_path.c_str(), &st), 0) << "a flush of nothing wrote a file";
}

TEST_F(RegistryApiTest, AnUnreadableFileFailsTheOpenAndTheFlushSaysWhy) {
    // Builds a case's setup step that writes the given text to the path.
    const auto text = [](const char* content) {
        return [content](const std::string& path) { WriteFileText(path, content); };
    };
    const struct {
        std::function<void(const std::string&)> make;
        LONG expected;
        const char* reason;
    } cases[] = {
        {[](const std::string& path) { mkdir(path.c_str(), 0755); }, ERROR_REGISTRY_IO_FAILED,
         "is a directory"},
        {text("REGEDIT4\n[K]\n"), ERROR_BADDB, "not a registry file"},
        {text(""), ERROR_BADDB, "not a registry file"},
        // Opening a FIFO for reading would wait for a writer that never comes.
        {[](const std::string& path) { mkfifo(path.c_str(), 0600); }, ERROR_REGISTRY_IO_FAILED,
         "is not a regular file"},
        // Sparse: the size is there, the disk space is not.
        {[](const std::string& path) {
             WriteFileText(path, "WINE REGISTRY Version 2\n");
             // (512 << 20) + 1 is 536870913 bytes, one byte past 512 MB, without using the disk
             // space.
             ASSERT_EQ(truncate(path.c_str(), (off_t{512} << 20) + 1), 0);
         },
         ERROR_REGISTRY_IO_FAILED, "larger than 512 MB"},
    };
    // Each case gets its own folder and its own TOOLSHED_REGISTRY value, both undone when the
    // iteration ends.
    for (const auto& c : cases) {
        ScopedTempDir dir;
        const std::string path = dir.File("system.reg");
        c.make(path);
        ScopedEnv env("TOOLSHED_REGISTRY", path.c_str());
        RegResetMachine();
        HKEY key = nullptr;
        // The empty path opens the root, so the only thing that can fail here is loading the file.
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "", 0, KEY_READ, &key), c.expected);
        const CStatus load = RegMachineLoadStatus();
        EXPECT_EQ(load.Code(), c.expected);
        EXPECT_NE(load.Why().find(path + ": "), std::string::npos);
        EXPECT_NE(load.Why().find(c.reason), std::string::npos) << load.Why();
        EXPECT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), c.expected);
        const CStatus flushed = RegFlushMachine();
        EXPECT_EQ(flushed.Code(), c.expected);
        // Both RegFlushKey and RegFlushMachine report the load failure again, with the same code
        // and the same reason, instead of writing anything.
        EXPECT_EQ(flushed.Why(), load.Why());
    }
}

TEST_F(RegistryApiTest, AnUnreadableFileIsAnErrorWithTheReason) {
    // Root is allowed to read a file whose mode is 0, so the denial would never happen.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    UseFixture("wine-like.reg");
    ASSERT_EQ(chmod(m_path.c_str(), 0), 0);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "", 0, KEY_READ, &key), ERROR_ACCESS_DENIED);
    // The reason is the path followed by the system's text for the error.
    EXPECT_EQ(RegMachineLoadStatus().Why(), m_path + ": Permission denied");
}

} // namespace
