// A change set has the same effect whichever way it goes: stored by the catalog, applied in
// memory to a snapshot (a journal that waits), or through a journal's text.

#include "CCatalogStore.h"
#include "ChangeSetJson.h"
#include "support/ScopedTempDir.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// Appends each item followed by ";". An empty range gives "", and {"a", "b"} gives "a;b;", so
// lists that differ only in where items split still compare different.
std::string Join(const auto& items) {
    std::string text;
    for (const std::string& item : items)
        text += item + ";";
    return text;
}

// Every field of every row, in key order.
std::string Describe(const CCatalogSnapshot& snapshot) {
    // The snapshot's maps are walked in iteration order, so two snapshots with the same rows
    // always give the same text and can be compared as strings.
    std::ostringstream text;
    for (const auto& [key, i] : snapshot.installations) {
        text << key << "|" << i.strFile << "|" << i.strName << "|" << i.dVersion << "|"
             << Join(i.processors) << "|" << i.strSku << "|" << Join(i.registrations) << "|"
             << i.nAccessTime << "|" << i.strAccessEvent << "|links " << Join(i.links);
        // Web settings are written only when the row has them, so a row without settings never
        // matches one with default values.
        if (i.web)
            text << "|web " << i.web->bAutoLaunch << i.web->nDays << i.web->strUrlBase
                 << i.web->strSection;
        text << "\n";
    }
    for (const auto& [key, p] : snapshot.plugins)
        text << key << "|" << p.strKey << "|" << p.strFile << "|" << p.strName << "|" << p.dVersion
             << "|" << Join(p.processors) << "|" << Join(p.groups) << "|" << p.strHelpFile << "|"
             << p.strDescription << "|" << p.strSku << "\n";
    return text.str();
}

// Builds a plug-in with file "/p/<key>.dll", processor "x86" and group "Suite". For example,
// Plugin("Fresh", "Fresh") has file "/p/Fresh.dll".
CPluginInfo Plugin(const std::string& key, const std::string& name) {
    CPluginInfo plugin;
    plugin.strKey = key;
    plugin.strFile = "/p/" + key + ".dll";
    plugin.strName = name;
    plugin.processors = {"x86"};
    plugin.groups = {"Suite"};
    return plugin;
}

// Two installations, three plug-ins, links and web settings to change.
CChangeSet Base() {
    CChangeSet base;
    for (const char* key : {"Probe", "Tracer", "Scope"})
        base.Add(CPutPluginDelta{Plugin(key, key)});
    for (const char* plugin : {"Probe", "Tracer"})
        base.Add(CLinkDelta{"LWB_|A|", plugin, true});
    // B ends up linked to Tracer only, while A is linked to Probe and Tracer.
    base.Add(CLinkDelta{"LWB_|B|", "Tracer", true});
    base.Add(CWebSettingsDelta{"LWB_|A|", {true, 7, "https://a.example", "s"}, false});
    return base;
}

// Every kind of delta, with keys in other letter case and rows that are not there.
CChangeSet EveryKindOfChange() {
    CChangeSet changes;
    changes.Add(CSetVersionDelta{"lwb_|a|", 3.25});
    // No installation has this key, so the change must be dropped the same way on every path.
    changes.Add(CSetVersionDelta{"LWB_|NOWHERE|", 9.0});
    changes.Add(CTouchInstallationDelta{"LWB_|B|", 1700000000123, "prepared"});
    changes.Add(CLinkDelta{"lwb_|b|", "PROBE", true});
    // Unlinks Tracer from A before Tracer is removed, so Tracer's removal must still clear its
    // remaining link from B.
    changes.Add(CLinkDelta{"LWB_|A|", "tracer", false});
    changes.Add(CLinkDelta{"LWB_|A|", "Unknown", true});
    changes.Add(CPutPluginDelta{Plugin("SCOPE", "Scope 2")});
    changes.Add(CPutPluginDelta{Plugin("Fresh", "Fresh")});
    // Links the plug-in added two lines above, in another case, so the order of deltas within one
    // set matters.
    changes.Add(CLinkDelta{"LWB_|A|", "fresh", true});
    changes.Add(CRemovePluginDelta{"tracer"});
    changes.Add(CWebSettingsDelta{"LWB_|A|", {false, 1, "https://ignored.example", "x"}, true});
    changes.Add(CWebSettingsDelta{"lwb_|b|", {false, 30, "https://b.example", "t"}, true});
    changes.Add(CWebSettingsDelta{"LWB_|NOWHERE|", {true, 2, "https://n.example", "n"}, false});
    return changes;
}

class CatalogChangesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_store.Open(m_dir.Path().string()));
        for (const char* key : {"LWB_|A|", "LWB_|B|"}) {
            // The callback fills the new row and ignores its bool argument; the two rows exist
            // before Base() links plug-ins to them.
            ASSERT_TRUE(m_store.EditInstallation(key, [&](CInstallation& row, bool) {
                row.strKey = key;
                row.strFile = "/a/lwb.exe";
                row.processors = {"x86"};
                return CStatus::Ok();
            }));
        }
        // Applies Base() with no journals, so every test starts from the same two installations
        // and three plug-ins.
        ASSERT_TRUE(m_store.Apply({}, Base()));
    }
    // Uses EXPECT rather than ASSERT because it returns a value; on failure the test is marked
    // failed and the returned snapshot may be empty.
    CCatalogSnapshot Load() {
        CCatalogSnapshot snapshot;
        EXPECT_TRUE(m_store.Load(snapshot));
        return snapshot;
    }

    // Declared before m_store, so the directory exists before the store opens it and outlives the
    // store at destruction.
    ScopedTempDir m_dir;
    CCatalogStore m_store;
};

TEST_F(CatalogChangesTest, InMemoryTheyHaveTheEffectTheCatalogGivesThem) {
    CCatalogSnapshot inMemory = Load();
    const std::string before = Describe(inMemory);
    // inMemory was copied out before the store changed, so it sees only the in-memory application.
    ApplyToSnapshot(EveryKindOfChange(), inMemory);
    ASSERT_TRUE(m_store.Apply({}, EveryKindOfChange()));
    const std::string stored = Describe(Load());
    // Guards against a pass where both paths simply changed nothing.
    EXPECT_NE(stored, before);
    EXPECT_EQ(Describe(inMemory), stored);
}

TEST_F(CatalogChangesTest, AJournalsTextGivesBackEveryChangeAndEveryByte) {
    CChangeSet changes = EveryKindOfChange();
    // The name and file hold non-ASCII bytes, so the JSON text must carry raw bytes back exactly.
    CPluginInfo odd = Plugin("Odd", "Caf\xC3\xA9 \xFF\xFE");
    odd.strFile = "/p/\x80latin1\xE9.dll";
    changes.Add(CPutPluginDelta{odd});
    std::string id;
    CChangeSet read;
    // Round trip: the set is written with id "id-1" and read back into id and read.
    ASSERT_TRUE(ChangeSetFromJson(ChangeSetToJson("id-1", changes), id, read));
    EXPECT_EQ(id, "id-1");

    CCatalogSnapshot fromText = Load();
    // Both snapshots start equal, so any difference below comes from the text round trip alone.
    CCatalogSnapshot direct = fromText;
    ApplyToSnapshot(read, fromText);
    ApplyToSnapshot(changes, direct);
    EXPECT_EQ(Describe(fromText), Describe(direct));
    // Checks the bytes directly, because Describe equality alone would pass if both paths lost
    // them the same way.
    EXPECT_EQ(fromText.plugins.at("Odd").strFile, odd.strFile);
    EXPECT_EQ(fromText.plugins.at("Odd").strName, odd.strName);
}

TEST_F(CatalogChangesTest, AJournalIsAppliedOnlyOnce) {
    // A journal with id "j-1" and Base()'s changes, which SetUp has already applied.
    const CJournal journal{"j-1", "", Base()};
    CChangeSet unlink;
    unlink.Add(CLinkDelta{"LWB_|B|", "Tracer", false});
    ASSERT_TRUE(m_store.Apply({journal}, unlink));
    // Passing the same journal again with no changes must skip it. Otherwise Base() would relink B
    // to Tracer and the links below would not be empty.
    ASSERT_TRUE(m_store.Apply({journal}, {}));
    EXPECT_TRUE(Load().installations.at("LWB_|B|").links.empty());
}

} // namespace
