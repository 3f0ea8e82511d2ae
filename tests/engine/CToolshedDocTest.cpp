/*
 * Tests CToolshedDoc against scripted engine libraries and a scripted message service. The tests
 * cover loading, reloading and unloading the engine, and refusing calls when no engine is loaded.
 * They also cover reporting what Save did with the changes, offering newly detected components,
 * reporting the engine's change flags, and the save question with the running-IDE notice before
 * it. The fixture points XDG_RUNTIME_DIR and TOOLSHED_REGISTRY at a fresh temporary folder before
 * the engine and document are built. Engine and message calls are recorded as texts and compared
 * whole, with "#load" and "#unload" marking library loads and frees.
 */
#include "engine/CToolshedDoc.h"

#include "engine/EngineFile.h"
#include "platform/NamedMutex.h"
#include "support/EngineLoadFailures.h"
#include "support/ScopedEnv.h"
#include "support/ScopedTempDir.h"
#include "support/ScriptedEngine.h"
#include "support/ScriptedMessageService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kIdeRestart = "For changes to take effect, Larkspur Workbench must be restarted.";
const std::string kSaveQuestion = "Do you want to save changes?";

class CToolshedDocTest : public ::testing::Test {
protected:
    // Holds the IDE's mutex, as a running IDE does.
    NamedMutex StartIde() { return NamedMutex::Create(std::string(kIdeMutexPrefix) + kIdeClassId); }

    ScopedTempDir m_runtime;
    // Members are built in declaration order, so the engine and document are created with the
    // environment already changed. They are destroyed, in reverse order, before the environment is
    // restored.
    ScopedEnv m_runtimeEnv{"XDG_RUNTIME_DIR", m_runtime.Path().c_str()};
    // No registry file: saves find no key, and never read the user's.
    ScopedEnv m_registry{"TOOLSHED_REGISTRY", m_runtime.File("system.reg").c_str()};
    // The first test shows that this makes EngineFileName() give SCRIPTED_ENGINE_LIBRARY, so
    // documents load it unless a test sets TOOLSHED_ENGINE again.
    ScriptedEngine m_engine{SCRIPTED_ENGINE_LIBRARY};
    ScriptedMessageService m_messages;
    CToolshedDoc m_doc{m_messages};
};

TEST_F(CToolshedDocTest, EngineFileComesFromTheEnvironmentElseTheBareName) {
    EXPECT_EQ(EngineFileName(), SCRIPTED_ENGINE_LIBRARY);
    // An empty value and an unset variable both fall back to the bare libtoolshed.so.
    ScopedEnv empty("TOOLSHED_ENGINE", "");
    EXPECT_EQ(EngineFileName(), "libtoolshed.so");
    ScopedEnv unset("TOOLSHED_ENGINE", nullptr);
    EXPECT_EQ(EngineFileName(), "libtoolshed.so");
}

TEST_F(CToolshedDocTest, EachLoadFreesTheLastEngineAndGetsAFreshOne) {
    // The second load frees the first engine before loading again, giving #load, #unload, #load.
    // The second UnloadEngine finds nothing to free and adds no call.
    ASSERT_TRUE(m_doc.LoadEngine());
    ASSERT_TRUE(m_doc.LoadEngine());
    EXPECT_TRUE(m_doc.IsEngineLoaded());
    m_doc.UnloadEngine();
    EXPECT_FALSE(m_doc.IsEngineLoaded());
    m_doc.UnloadEngine();
    EXPECT_THAT(m_engine.Calls(), ElementsAre("#load", "#unload", "#load", "#unload"));
    EXPECT_THAT(m_messages.Texts(), IsEmpty());
}

TEST_F(CToolshedDocTest, FailedLoadsNameTheFileAndLeaveNothingToCall) {
    // Each case starts from a loaded document. The failed load must drop that engine as well, and
    // it must show exactly one message, naming the failure.
    for (const EngineLoadFailure& c : EngineLoadFailures(m_engine.Folder())) {
        ScriptedMessageService messages;
        CToolshedDoc doc(messages);
        ASSERT_TRUE(doc.LoadEngine());
        ScopedEnv engine("TOOLSHED_ENGINE", c.library.c_str());
        EXPECT_FALSE(doc.LoadEngine());
        EXPECT_FALSE(doc.IsEngineLoaded());
        EXPECT_THAT(messages.Texts(), ElementsAre(c.message));
        m_engine.ClearCalls();

        // Refused, not called through an empty field.
        EXPECT_EQ(doc.bLinkPlugIns("I", "P", 1), FALSE);
        EXPECT_EQ(doc.iDetectNewPlugIns(kDetectCountOnly), 0);
        doc.vUnRegAllPlgN();
        EXPECT_THAT(m_engine.Calls(), IsEmpty());

        // A new document loads again, fails again, and goes no further.
        EXPECT_FALSE(doc.OnNewDocument());
        for (const std::string& call : m_engine.Calls())
            EXPECT_EQ(call[0], '#') << call;
    }
}

// Refuses the first free, as dlclose may; the library then stays loaded until the next free.
class RefusingFreeLoader : public IModuleLoader {
public:
    // Load and Symbol go straight to the system loader; only Free behaves differently.
    HMODULE Load(const std::string& file, std::string* why) override {
        return SystemModuleLoader().Load(file, why);
    }
    void* Symbol(HMODULE module, const char* name, std::string* why) override {
        return SystemModuleLoader().Symbol(module, name, why);
    }
    bool Free(HMODULE module, std::string* why) override {
        // m_frees counts every attempt, so only the very first free is refused and every later one
        // is passed on.
        if (m_frees++ == 0)
            return false;
        return SystemModuleLoader().Free(module, why);
    }
    int m_frees = 0;
};

// A load after a refused free would get the same library back, not a fresh engine: it is not
// tried, and the engine stays usable as it was.
TEST_F(CToolshedDocTest, RefusedFreeKeepsTheEngineAndNoOtherIsLoaded) {
    RefusingFreeLoader loader;
    ScriptedMessageService messages;
    CToolshedDoc doc(messages, loader);
    ASSERT_TRUE(doc.LoadEngine());
    m_engine.ClearCalls();
    // The refused free makes this load fail with "error Free DLL". The old engine stays loaded and
    // still answers the next call, as the recorded iGetCatalogCount(1) shows.
    EXPECT_FALSE(doc.LoadEngine());
    EXPECT_TRUE(doc.IsEngineLoaded());
    EXPECT_THAT(messages.Texts(), ElementsAre("error Free DLL"));
    EXPECT_EQ(doc.iGetCatalogCount(kCatalogPlugins), 0);
    EXPECT_THAT(m_engine.Calls(), ElementsAre("iGetCatalogCount(1)"));

    // This time the free goes through, so the load succeeds and is recorded as #unload followed by
    // #load.
    EXPECT_TRUE(doc.LoadEngine());
    EXPECT_THAT(m_engine.Calls(), ElementsAre("iGetCatalogCount(1)", "#unload", "#load"));
}

TEST_F(CToolshedDocTest, AnEngineOfAnotherInterfaceVersionIsRefused) {
    ScriptedEngine ours(SCRIPTED_ENGINE_OURS_LIBRARY);
    // An engine reporting one more than kEngineInterfaceVersion is refused. The library is freed
    // again right after the version call, and its file is named in the message.
    ours.SetAnswer("iGetInterfaceVersion", kEngineInterfaceVersion + 1);
    EXPECT_FALSE(m_doc.LoadEngine());
    EXPECT_FALSE(m_doc.IsEngineLoaded());
    EXPECT_THAT(m_messages.Texts(), ElementsAre(std::string("Incorrect version of DLL: ") +
                                                SCRIPTED_ENGINE_OURS_LIBRARY));
    EXPECT_THAT(ours.Calls(), ElementsAre("#load", "iGetInterfaceVersion()", "#unload"));

    // With the matching version the same document loads, so an earlier refusal leaves nothing
    // behind that blocks a retry.
    ours.SetAnswer("iGetInterfaceVersion", kEngineInterfaceVersion);
    EXPECT_TRUE(m_doc.LoadEngine());
}

// What the engine did with the changes at Save: the document says what the catalog did not
// take, stays modified when nothing took them, and then keeps the engine that holds them.
TEST_F(CToolshedDocTest, SaveTellsWhatBecameOfTheChanges) {
    const std::string why = "scripted refusal";
    struct Case {
        int result;
        std::vector<std::string> shown;
        bool modified;
        bool reloaded;
    };
    // Each case gives the iWriteChanges answer, the messages expected, whether the document stays
    // modified, and whether the engine is loaded afresh. Only kChangesNotSaved keeps the flag and
    // skips the reload. The journalled and no-catalog results clear the flag but still explain
    // themselves.
    const std::vector<Case> cases = {
        {kChangesNone, {}, false, true},
        {kChangesStored, {}, false, true},
        {kChangesJournalled,
         {"The catalog did not take your changes yet: " + why +
          "\nThey are kept and applied when the catalog is free."},
         false,
         true},
        {kChangesNotSaved,
         {"Unable to save your changes: " + why +
          "\nThey are kept until you save again or discard them."},
         true,
         false},
        {kChangesNoCatalog, {"The catalog cannot be used: " + why}, false, true},
    };
    for (const Case& c : cases) {
        ScriptedEngine ours(SCRIPTED_ENGINE_OURS_LIBRARY);
        ScriptedMessageService messages;
        CToolshedDoc doc(messages);
        ASSERT_TRUE(doc.LoadEngine());
        ours.SetAnswer("iWriteChanges", c.result);
        // A bGetErrorText answer of 1 lets the document fetch an error text, and the expected
        // messages carry "scripted refusal" as that text.
        ours.SetAnswer("bGetErrorText", 1);
        ours.ClearCalls();
        doc.SetModifiedFlag();
        doc.OnFileSave();
        EXPECT_EQ(messages.Texts(), c.shown) << c.result;
        EXPECT_EQ(doc.IsModified(), c.modified ? TRUE : FALSE) << c.result;
        const std::vector<std::string> calls = ours.Calls();
        // Counting "#load" shows whether Save reloaded the engine; even without a reload the
        // engine must still be loaded.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "#load"), c.reloaded ? 1 : 0) << c.result;
        EXPECT_TRUE(doc.IsEngineLoaded()) << c.result;
        ours.SetAnswer("iWriteChanges", kChangesNone);
    }
}

TEST_F(CToolshedDocTest, ChangesThatCouldNotBeSavedKeepTheWindowOpen) {
    ScriptedEngine ours(SCRIPTED_ENGINE_OURS_LIBRARY);
    ours.SetAnswer("iWriteChanges", kChangesNotSaved);
    ours.SetAnswer("bGetErrorText", 1);
    ASSERT_TRUE(m_doc.LoadEngine());
    m_doc.SetModifiedFlag();
    // IDYES makes SaveModified try to save. The refused write makes it return FALSE and keeps the
    // document modified, with the reason shown after the question.
    m_messages.Answer(IDYES);
    EXPECT_FALSE(m_doc.SaveModified());
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_THAT(m_messages.Texts(),
                ElementsAre(kSaveQuestion, "Unable to save your changes: scripted refusal\nThey "
                                           "are kept until you save again or discard them."));
    // Once the write is journalled instead, the same yes lets SaveModified go on.
    ours.SetAnswer("iWriteChanges", kChangesJournalled);
    m_messages.Answer(IDYES);
    EXPECT_TRUE(m_doc.SaveModified());
}

// Changes that wait from an earlier run, or were set aside, are told when the engine is loaded;
// a refresh while they still wait does not tell it again.
TEST_F(CToolshedDocTest, ANewDocumentTellsWhatWaitsFromEarlier) {
    ScriptedEngine ours(SCRIPTED_ENGINE_OURS_LIBRARY);
    ours.SetAnswer("bGetErrorText", 1);
    const std::string waiting = "The catalog did not take your changes yet: scripted refusal\nThey "
                                "are kept and applied when the catalog is free.";
    const std::string setAside =
        "Changes saved earlier could not be read and were not applied: scripted refusal";
    struct Step {
        int result;
        std::vector<std::string> shown;
    };
    // A second journalled result in a row is not told again, because the changes still wait. After
    // kChangesNone, a later journalled result counts as news again, and set-aside changes have
    // their own text. The expected list grows step by step because m_messages keeps every text
    // across steps.
    const std::vector<Step> steps = {
        {kChangesJournalled, {waiting}}, {kChangesJournalled, {}},       {kChangesNone, {}},
        {kChangesJournalled, {waiting}}, {kChangesSetAside, {setAside}},
    };
    std::vector<std::string> shown;
    for (const Step& step : steps) {
        ours.SetAnswer("iWriteChanges", step.result);
        ASSERT_TRUE(m_doc.OnNewDocument());
        shown.insert(shown.end(), step.shown.begin(), step.shown.end());
        EXPECT_EQ(m_messages.Texts(), shown) << step.result;
    }
}

TEST_F(CToolshedDocTest, NewComponentsAreOfferedForAnyNonZeroCount) {
    struct Case {
        long count;
        int answer;
        std::vector<std::string> questions;
        std::vector<std::string> calls;
    };
    const std::string tail =
        " new component(s) have been detected.\nDo you want to enable them now?";
    // Detection is first called with 2 to get a count. Any non-zero count, negative included, puts
    // a yes/no question with that number; yes then calls with 0 and no with 1. A count of zero
    // asks nothing and makes no second call.
    const std::vector<Case> cases = {
        {0, IDYES, {}, {"iDetectNewPlugIns(2)"}},
        {3, IDYES, {"3" + tail}, {"iDetectNewPlugIns(2)", "iDetectNewPlugIns(0)"}},
        {3, IDNO, {"3" + tail}, {"iDetectNewPlugIns(2)", "iDetectNewPlugIns(1)"}},
        {-2, IDYES, {"-2" + tail}, {"iDetectNewPlugIns(2)", "iDetectNewPlugIns(0)"}},
    };
    for (const Case& c : cases) {
        ScriptedEngine engine(SCRIPTED_ENGINE_LIBRARY);
        // The ":2" suffix sets the answer for the call with argument 2 only, much as
        // "iGetCatalogCount:1" does further down.
        engine.SetAnswer("iDetectNewPlugIns:2", c.count);
        ScriptedMessageService messages;
        messages.Answer(c.answer);
        CToolshedDoc doc(messages);
        EXPECT_TRUE(doc.OnNewDocument());
        EXPECT_EQ(messages.Texts(), c.questions) << c.count;
        for (const ScriptedMessageService::Shown& shown : messages.ShownMessages())
            EXPECT_EQ(shown.type, MB_YESNO);
        std::vector<std::string> expected = {"#load"};
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        // Reading the change flags comes after detection in every case.
        expected.push_back("bGetDbUpdateFlag()");
        EXPECT_EQ(engine.Calls(), expected) << c.count;
    }
}

TEST_F(CToolshedDocTest, ChangeReportFollowsTheFlagsInItsOwnOrder) {
    const std::string removed = "Some components have been removed recently.\n";
    const std::string installed = "Some components have been installed recently.\n";
    const std::string groups = "Configuration of groups of components has been modified.\n";
    const std::string detected = "Toolshed has detected changes.\n";
    const std::string please = "Please save changes when prompted.";
    struct Case {
        long result;
        long flags;
        std::vector<std::string> shown;
        BOOL modified;
    };
    // The lines keep a fixed order (detected, removed, installed, groups) whatever the bits. Low
    // bits alone (0x0FF) show nothing but still mark the document modified. Each case starts with
    // the flag set opposite to the expected one, so a result of 1 alone must set it and 0 must
    // clear it.
    const std::vector<Case> cases = {
        {1, 0x300, {removed + installed + please}, TRUE},
        {1, 0xF00, {detected + removed + installed + groups + please}, TRUE},
        {1, 0xC00, {detected + groups + please}, TRUE},
        {1, 0x0FF, {}, TRUE},
        {0, 0xF00, {}, FALSE},
    };
    for (const Case& c : cases) {
        ScriptedEngine engine(SCRIPTED_ENGINE_LIBRARY);
        engine.SetAnswer("bGetDbUpdateFlag", c.result);
        engine.SetAnswer("bGetDbUpdateFlag.flags", c.flags);
        ScriptedMessageService messages;
        CToolshedDoc doc(messages);
        doc.SetModifiedFlag(!c.modified);
        EXPECT_TRUE(doc.OnNewDocument());
        EXPECT_EQ(messages.Texts(), c.shown) << std::hex << c.flags;
        EXPECT_EQ(doc.IsModified(), c.modified) << std::hex << c.flags;
    }
}

TEST_F(CToolshedDocTest, UnmodifiedDocumentGoesOnWithoutAsking) {
    NamedMutex ide = StartIde();
    // With the IDE running but nothing modified, SaveModified goes on without the restart notice
    // or the question.
    EXPECT_TRUE(m_doc.SaveModified());
    EXPECT_THAT(m_messages.Texts(), IsEmpty());
}

TEST_F(CToolshedDocTest, SaveQuestionAnswers) {
    struct Case {
        int answer;
        BOOL result;
        std::vector<std::string> calls;
        bool pendingKept;
    };
    const std::vector<Case> cases = {
        {IDYES, TRUE, {}, false},
        {IDNO, TRUE, {"bAbortDbUpdate()"}, false},
        {IDCANCEL, FALSE, {}, true},
    };
    for (const Case& c : cases) {
        ScriptedMessageService messages;
        messages.Answer(c.answer);
        CToolshedDoc doc(messages);
        ASSERT_TRUE(doc.LoadEngine());
        m_engine.ClearCalls();
        doc.SetModifiedFlag();
        // The key is not in the empty registry file. Yes and no drop the pending value and cancel
        // keeps it, while only no aborts the engine's update. In every case the document stays
        // modified and exactly one question, of type MB_YESNOCANCEL, is shown.
        doc.SetPendingRegValue("Software\\Halcyon Devices\\Missing", "x");
        EXPECT_EQ(doc.SaveModified(), c.result);
        EXPECT_EQ(m_engine.Calls(), c.calls);
        EXPECT_EQ(!doc.PendingRegValues().empty(), c.pendingKept) << c.answer;
        EXPECT_TRUE(doc.IsModified());
        ASSERT_EQ(messages.ShownMessages().size(), 1u);
        EXPECT_EQ(messages.ShownMessages()[0].text, kSaveQuestion);
        EXPECT_EQ(messages.ShownMessages()[0].type, MB_YESNOCANCEL);
    }
}

TEST_F(CToolshedDocTest, RunningIdeIsReportedBeforeTheQuestionWhateverTheAnswer) {
    NamedMutex ide = StartIde();
    ASSERT_TRUE(ide.IsValid()) << ide.Error();
    // Whatever the answer, the restart notice (an MB_OK box) comes first and the save question
    // second.
    for (int answer : {IDYES, IDNO, IDCANCEL}) {
        ScriptedMessageService messages;
        messages.Answer(answer);
        CToolshedDoc doc(messages);
        doc.SetModifiedFlag();
        doc.SaveModified();
        EXPECT_THAT(messages.Texts(), ElementsAre(kIdeRestart, kSaveQuestion));
        EXPECT_EQ(messages.ShownMessages()[0].type, MB_OK);
    }
}

TEST_F(CToolshedDocTest, IdeCheckLeavesTheMutexFree) {
    // Two checks with no IDE running show nothing. Afterwards a freshly created mutex is the first
    // of its name, so the check left none of its own open.
    m_doc.CheckIdeRunning();
    m_doc.CheckIdeRunning();
    EXPECT_THAT(m_messages.Texts(), IsEmpty());
    EXPECT_FALSE(StartIde().AlreadyExisted());
}

TEST_F(CToolshedDocTest, RefreshCancelledKeepsEngineViewsAndModifiedFlag) {
    class View : public IDocumentView {
    public:
        void OnInitialUpdate() override { ++m_updates; }
        int m_updates = 0;
    } view;
    m_doc.AddView(&view);
    ASSERT_TRUE(m_doc.OnNewDocument());
    m_doc.SetModifiedFlag();
    m_engine.ClearCalls();

    // Cancel stops OnFileNew before any engine call or view update and leaves the document
    // modified.
    m_messages.Answer(IDCANCEL);
    EXPECT_FALSE(m_doc.OnFileNew());
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(view.m_updates, 0);
    EXPECT_THAT(m_engine.Calls(), IsEmpty());

    // No aborts the update, then reloads the engine, detects and reads the flags as a new document
    // does, updates the view once and clears the flag.
    m_messages.Answer(IDNO);
    EXPECT_TRUE(m_doc.OnFileNew());
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(view.m_updates, 1);
    EXPECT_THAT(m_engine.Calls(), ElementsAre("bAbortDbUpdate()", "#unload", "#load",
                                              "iDetectNewPlugIns(2)", "bGetDbUpdateFlag()"));
}

TEST_F(CToolshedDocTest, SaveCommandReloadsAndWarnsOnlyWhenModified) {
    // With the IDE held, the restart notice is expected, but only when there were changes. The
    // engine is reloaded and the flag cleared either way.
    NamedMutex ide = StartIde();
    for (bool modified : {true, false}) {
        ScriptedMessageService messages;
        CToolshedDoc doc(messages);
        ASSERT_TRUE(doc.LoadEngine());
        m_engine.ClearCalls();
        doc.SetModifiedFlag(modified);
        doc.OnFileSave();
        EXPECT_FALSE(doc.IsModified());
        EXPECT_THAT(m_engine.Calls(), ElementsAre("#unload", "#load"));
        EXPECT_EQ(messages.Texts(),
                  modified ? std::vector<std::string>{kIdeRestart} : std::vector<std::string>{});
    }
}

TEST_F(CToolshedDocTest, SaveCommandWithAFailedReloadRefusesLaterCalls) {
    ASSERT_TRUE(m_doc.LoadEngine());
    const std::string missing = m_engine.Folder().File("libgone.so");
    ScopedEnv engine("TOOLSHED_ENGINE", missing.c_str());
    // The reload fails and names the missing file. From then on, each entry point returns its
    // failure value without reaching the engine.
    m_doc.OnFileSave();
    EXPECT_THAT(m_messages.Texts(), ElementsAre("Unable to load DLL: " + missing));
    m_engine.ClearCalls();
    DWORD flags = 0;
    EXPECT_EQ(m_doc.bGetDbUpdateFlag(&flags), FALSE);
    EXPECT_EQ(m_doc.bWebUpdate("KEY"), FALSE);
    EXPECT_EQ(m_doc.iGetCatalogCount(kCatalogInstallations), 0);
    EXPECT_THAT(m_engine.Calls(), IsEmpty());
}

TEST_F(CToolshedDocTest, EntryPointsPassTheirArgumentsThrough) {
    ASSERT_TRUE(m_doc.LoadEngine());
    // The answers set here come back unchanged, and kCatalogInstallations, which has no answer,
    // gives 0. The recorded calls show every argument passed through in order, the empty string
    // included.
    m_engine.SetAnswer("bLinkPlugIns", 0);
    m_engine.SetAnswer("iGetCatalogCount:1", 7);
    m_engine.ClearCalls();
    EXPECT_EQ(m_doc.bLinkPlugIns("LWB_|A|", "PLUG", 1), FALSE);
    EXPECT_EQ(m_doc.iGetCatalogCount(kCatalogPlugins), 7);
    EXPECT_EQ(m_doc.iGetCatalogCount(kCatalogInstallations), 0);
    EXPECT_EQ(m_doc.bInstallLWB("/opt/lwb/lwb", "2.50", "*", "PRO", "Name", "", "R1"), TRUE);
    EXPECT_THAT(m_engine.Calls(),
                ElementsAre("bLinkPlugIns(LWB_|A|, PLUG, 1)", "iGetCatalogCount(1)",
                            "iGetCatalogCount(0)",
                            "bInstallLWB(/opt/lwb/lwb, 2.50, *, PRO, Name, , R1)"));
}

TEST_F(CToolshedDocTest, LaterPendingValueForTheSameKeyReplacesTheEarlier) {
    EXPECT_TRUE(m_doc.SetPendingRegValue("Software\\A", "first"));
    EXPECT_TRUE(m_doc.SetPendingRegValue("Software\\A", "second"));
    // Keys are told apart by case, so the lower-case "a" key is a separate entry, while a repeat
    // of the exact same key replaces its value.
    EXPECT_TRUE(m_doc.SetPendingRegValue("Software\\a", "other"));
    const std::map<std::string, std::string> expected = {{"Software\\A", "second"},
                                                         {"Software\\a", "other"}};
    EXPECT_EQ(m_doc.PendingRegValues(), expected);
}

} // namespace
