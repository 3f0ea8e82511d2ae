// The document over the real engine: a Save that meets a locked catalog keeps the user's choice.

#include "EngineHarness.h"
#include "engine/CToolshedDoc.h"
#include "support/CatalogLock.h"
#include "support/ScriptedMessageService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

namespace {

std::list<std::string> LinksOf(const CToolshedDoc& doc) {
    char key[kCatalogKeySize] = {};
    DWORD size = kCatalogKeySize;
    CCatalogRecord record;
    if (!doc.bGetCatalogByNdx(kCatalogInstallations, 0, &size, key, &record))
        return {"(no installation)"};
    return record.m_links;
}

// Each write that meets the lock waits as long as the engine waits for a busy catalog.
TEST(EngineDocumentTest, SaveIntoALockedCatalogKeepsTheChoiceAndSaysSo) {
    CEngineHome home;
    ScopedEnv engineFile("TOOLSHED_ENGINE", TOOLSHED_ENGINE_FILE);
    ScopedEnv runtime("XDG_RUNTIME_DIR", home.Path().c_str());
    const std::string module = home.Module("lwb/bin/lwb.exe");
    home.WriteRegistry({{"Probe", {{"File", home.Module("probe.dll")}, {"Processors", "*"}}}});
    std::string key;
    {
        CEngineLibrary installer;
        ASSERT_TRUE(installer.bInstallLWB(module.c_str(), "2.00", "x86", "", "Main", "", ""));
        installer.iDetectNewPlugIns(kDetectKeepDisabled);
        key = installer.Catalog(kCatalogInstallations).begin()->first;
    }
    ScriptedMessageService messages;
    CToolshedDoc doc(messages);
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_TRUE(doc.bLinkPlugIns(key.c_str(), "Probe", 1));
    doc.SetModifiedFlag();
    {
        CatalogLock lock(home.Database());
        doc.OnFileSave();
    }
    ASSERT_THAT(messages.Texts(), SizeIs(1));
    EXPECT_THAT(messages.Texts()[0], HasSubstr("The catalog did not take your changes yet: "));
    EXPECT_THAT(messages.Texts()[0], HasSubstr("catalog.db: database is locked"));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_THAT(LinksOf(doc), ElementsAre("Probe"));
    EXPECT_THAT(home.FilesEndingIn(".journal"), SizeIs(1));

    // The catalog is free again: the next load applies the journal and has nothing to tell.
    ASSERT_TRUE(doc.OnFileNew());
    EXPECT_THAT(messages.Texts(), SizeIs(1));
    EXPECT_THAT(LinksOf(doc), ElementsAre("Probe"));
    EXPECT_THAT(home.FilesEndingIn(".journal"), IsEmpty());
}

} // namespace
