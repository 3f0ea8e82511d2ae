// What the user chose reaches the catalog, or waits in a journal beside it, or stays in the
// engine with the reason told: never lost to a busy catalog or a full disk.

#include "EngineHarness.h"
#include "support/CatalogLock.h"

#include <csignal>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

namespace {

class EngineJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_home.WriteRegistry({{"X", {{"File", m_home.Module("x.dll")}, {"Processors", "*"}}},
                              {"Y", {{"File", m_home.Module("y.dll")}, {"Processors", "*"}}}});
        CEngineLibrary engine;
        ASSERT_TRUE(engine.bInstallLWB(m_strModule.c_str(), "2.00", "x86", "", "Main", "", ""));
        engine.iDetectNewPlugIns(kDetectKeepDisabled);
        m_strKey = engine.Catalog(kCatalogInstallations).begin()->first;
        ASSERT_EQ(engine.iWriteChanges(), kChangesStored);
    }
    std::list<std::string> Links(const CEngineLibrary& engine) const {
        return engine.Catalog(kCatalogInstallations).at(m_strKey).m_links;
    }
    std::vector<std::string> Journals() const { return m_home.FilesEndingIn(".journal"); }

    CEngineHome m_home;
    std::string m_strModule = m_home.Module("lwb/bin/lwb.exe");
    std::string m_strKey;
};

// Each write that meets the lock waits as long as the engine waits for a busy catalog.
TEST_F(EngineJournalTest, AChoiceMeetingALockedCatalogWaitsInAJournalAppliedOnceAndInOrder) {
    std::optional<CatalogLock> lock(std::in_place, m_home.Database());
    {
        CEngineLibrary engine;
        ASSERT_TRUE(engine.bLinkPlugIns(m_strKey.c_str(), "X", 1));
        EXPECT_EQ(engine.iWriteChanges(), kChangesJournalled);
        EXPECT_THAT(engine.ErrorText(), HasSubstr("catalog.db: database is locked"));
    }
    ASSERT_THAT(Journals(), SizeIs(1));

    CEngineLibrary program;
    // Still locked at this load: the journal waits, and what it holds shows.
    EXPECT_THAT(Links(program), ElementsAre("X"));
    EXPECT_EQ(program.iWriteChanges(), kChangesJournalled);
    lock.reset();

    // Another engine applies the journal at its load and then unlinks everything.
    ASSERT_EQ(RunProcess({TOOLSHED_ENGINE_DRIVER, "unregister-all"}), 0);
    EXPECT_THAT(Journals(), IsEmpty());

    // The program's next write does not apply the journal a second time.
    ASSERT_TRUE(program.bLinkPlugIns(m_strKey.c_str(), "Y", 1));
    EXPECT_EQ(program.iWriteChanges(), kChangesStored);
    program.Free();
    CEngineLibrary reloaded;
    EXPECT_THAT(Links(reloaded), ElementsAre("Y"));
}

// Ignores SIGXFSZ and limits the size of files this process writes, as a full disk does, for
// the life of the object.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_bActive = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool Active() const { return m_bActive; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_bActive = false;
};

// A page of the catalog does not fit under 4096 bytes, a journal of one change does; under 16
// bytes neither does. The write is the program's call, or the unload's for a program that
// does not call.
TEST_F(EngineJournalTest, AFullDiskKeepsTheChangesInAJournalOrInTheEngine) {
    const struct {
        rlim_t limit;
        bool atUnload;
        int result;
        const char* reason;
    } cases[] = {
        {4096, false, kChangesJournalled, "catalog.db: "},
        {16, false, kChangesNotSaved, "nor could they be kept in a journal"},
        {4096, true, kChangesJournalled, ""},
    };
    for (const auto& c : cases) {
        {
            CEngineLibrary engine;
            ASSERT_TRUE(engine.bLinkPlugIns(m_strKey.c_str(), "X", 1));
            int result = kChangesJournalled;
            {
                FileSizeLimit full(c.limit);
                if (!full.Active())
                    GTEST_SKIP() << "the file size limit could not be set";
                if (c.atUnload)
                    engine.Free();
                else
                    result = engine.iWriteChanges();
            }
            EXPECT_EQ(result, c.result) << c.limit;
            if (!c.atUnload) {
                EXPECT_THAT(engine.ErrorText(), HasSubstr(c.reason)) << c.limit;
            }
            EXPECT_THAT(Journals(), SizeIs(c.result == kChangesJournalled ? 1 : 0)) << c.limit;
            EXPECT_THAT(m_home.FilesEndingIn(".writing"), IsEmpty()) << c.limit;
            // Whatever the engine still holds, the unload writes now that there is room.
        }
        CEngineLibrary reloaded;
        EXPECT_THAT(Links(reloaded), ElementsAre("X")) << c.limit;
        EXPECT_THAT(Journals(), IsEmpty()) << c.limit;
        ASSERT_TRUE(reloaded.bLinkPlugIns(m_strKey.c_str(), "X", 0));
    }
}

// Journals that are not whole or not ours: set aside at the load, none of their changes
// applied, and told once.
TEST_F(EngineJournalTest, AJournalThatCannotBeReadIsSetAsideAndNeverAppliedInPart) {
    const std::string link =
        R"({"change": "link", "installation": ")" + m_strKey + R"(", "plugin": "X", "link": true})";
    const auto journal = [](const std::string& version, const std::string& changes) {
        return R"({"format": "toolshed catalog journal", "version": )" + version +
               R"(, "id": "j1", "changes": [)" + changes + "]}";
    };
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not JSON", "this is not a journal"},
        {"cut short", journal("1", link).substr(0, 90)},
        {"an unknown change after a good one", journal("1", link + R"(, {"change": "erase"})")},
        {"a change without a field", journal("1", R"({"change": "link", "plugin": "X"})")},
        {"another version", journal("2", link)},
        {"a number for a text", journal("1", R"({"change": "remove-plugin", "key": 7})")},
    };
    for (const auto& c : cases) {
        const std::string name = "catalog.0000000000000001-damaged.journal";
        std::ofstream(m_home.File(name)) << c.text;
        CEngineLibrary engine;
        EXPECT_EQ(engine.iWriteChanges(), kChangesSetAside) << c.what;
        EXPECT_THAT(engine.ErrorText(), HasSubstr(m_home.File(name) + " could not be read"))
            << c.what;
        EXPECT_THAT(engine.ErrorText(), HasSubstr("moved to " + m_home.File(name) + ".unreadable"))
            << c.what;
        EXPECT_EQ(engine.iWriteChanges(), kChangesNone) << c.what;
        EXPECT_THAT(Links(engine), IsEmpty()) << c.what;
        EXPECT_THAT(Journals(), IsEmpty()) << c.what;
        EXPECT_THAT(m_home.FilesEndingIn(".unreadable"), ElementsAre(name + ".unreadable"))
            << c.what;
        std::filesystem::remove(m_home.File(name + ".unreadable"));
    }
}

TEST_F(EngineJournalTest, AWholeJournalIsAppliedAtTheNextLoadBeforeAnythingIsRead) {
    const std::string text = R"({"format": "toolshed catalog journal", "version": 1, "id": "j2",
        "changes": [{"change": "link", "installation": ")" +
                             m_strKey + R"(", "plugin": "x", "link": true}]})";
    std::ofstream(m_home.File("catalog.0000000000000002-whole.journal")) << text;
    {
        CEngineLibrary engine;
        EXPECT_THAT(Links(engine), ElementsAre("X"));
        EXPECT_EQ(engine.iWriteChanges(), kChangesNone);
        EXPECT_THAT(Journals(), IsEmpty());
    }
    // Written again, as by an engine that read it before this one applied it: skipped.
    std::ofstream(m_home.File("catalog.0000000000000002-whole.journal")) << text;
    {
        CEngineLibrary engine;
        ASSERT_TRUE(engine.bLinkPlugIns(m_strKey.c_str(), "X", 0));
    }
    CEngineLibrary engine;
    EXPECT_THAT(Links(engine), IsEmpty());
    EXPECT_THAT(Journals(), IsEmpty());
}

} // namespace
