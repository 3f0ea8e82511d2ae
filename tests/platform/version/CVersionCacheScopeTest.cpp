/*
 * Checks that CVersionCacheScope, a scoped cache in front of CVersion, answers exactly like an
 * uncached read while reading each file only once per scope. OpenVersion results are compared by
 * identity: equal results show a kept entry was served, unequal ones a fresh read. A scope made
 * inside another joins it, a file replaced under the same name is read again, a CMemo held by the
 * caller serves only the scope that filled it, and Mode::ReadEachTime turns keeping off.
 */
#include "platform/version/CVersionCacheScope.h"

#include "support/ScopedTempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const std::string kFixtures = TOOLSHED_PE_FIXTURES_DIR;

// Formats a cached result as "open " or "not open " plus the English file version, so cached and
// fresh reads compare as one string.
std::string FileVersion(const std::string& path) {
    const auto opened = CVersionCacheScope::OpenVersion(path);
    std::string value;
    opened->version.GetFileVersion(kTranslationEnglishUnicode, value);
    return (opened->bOpened ? "open " : "not open ") + value;
}

// What a fresh CVersion gives, the way the cache must give it too.
std::string UncachedFileVersion(const std::string& path) {
    CVersion version;
    const BOOL opened = version.Open(path);
    std::string value;
    version.GetFileVersion(kTranslationEnglishUnicode, value);
    return (opened ? "open " : "not open ") + value;
}

TEST(CVersionCacheScopeTest, GivesWhatAFreshReadGives) {
    ScopedTempDir dir;
    // Starts with the MZ bytes and holds nothing else, so CVersion refuses it and the cache must
    // keep that refusal.
    std::ofstream(dir.File("not-a-module.dll")) << "MZ but nothing more";
    const std::string files[] = {
        kFixtures + "/VersionAll.dll",          kFixtures + "/VersionTwoTranslations.dll",
        kFixtures + "/VersionGermanOnly64.dll", kFixtures + "/VersionNone.dll",
        dir.File("not-a-module.dll"),           dir.File("missing.dll")};
    const CVersionCacheScope scope;
    // The second pass is served from the cache the first pass filled and must still match a fresh
    // read.
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::string& file : files)
            EXPECT_EQ(FileVersion(file), UncachedFileVersion(file)) << file << " pass " << pass;
    }
}

TEST(CVersionCacheScopeTest, ReadsAFileOncePerScopeWhileItIsUnchanged) {
    const std::string file = kFixtures + "/VersionAll.dll";
    {
        const CVersionCacheScope scope;
        EXPECT_EQ(CVersionCacheScope::OpenVersion(file), CVersionCacheScope::OpenVersion(file));
        // A scope inside joins the outer one.
        const CVersionCacheScope inner;
        EXPECT_EQ(CVersionCacheScope::OpenVersion(file), CVersionCacheScope::OpenVersion(file));
    }
    // Without a scope, and in a new one, the file is read anew.
    const auto outside = CVersionCacheScope::OpenVersion(file);
    EXPECT_NE(outside, CVersionCacheScope::OpenVersion(file));
    const CVersionCacheScope next;
    EXPECT_NE(CVersionCacheScope::OpenVersion(file), outside);
}

TEST(CVersionCacheScopeTest, AFileReplacedWhileTheScopeLivesIsReadAgain) {
    ScopedTempDir dir;
    const std::string module = dir.File("plugin.dll");
    fs::copy_file(kFixtures + "/VersionAll.dll", module);
    const CVersionCacheScope scope;
    EXPECT_EQ(FileVersion(module), "open 1.2.3.4");

    // Another module under the same name: a new inode, whatever the times say.
    fs::copy_file(kFixtures + "/VersionNone.dll", dir.File("other.dll"));
    // rename gives the path a new inode while the scope still holds the old entry.
    fs::rename(dir.File("other.dll"), module);
    EXPECT_EQ(FileVersion(module), UncachedFileVersion(module));
    EXPECT_NE(FileVersion(module), "open 1.2.3.4");

    fs::remove(module);
    // Once the file is gone the result is not open and the value is empty.
    EXPECT_EQ(FileVersion(module), "not open ");
}

TEST(CVersionCacheScopeTest, AMemoServesOnlyItsScopeAndOnlyWhileTheFileIsUnchanged) {
    ScopedTempDir dir;
    const std::string module = dir.File("plugin.dll");
    fs::copy_file(kFixtures + "/VersionAll.dll", module);
    CVersionCacheScope::CMemo memo;
    {
        const CVersionCacheScope scope;
        const auto first = CVersionCacheScope::OpenVersion(module, memo);
        EXPECT_EQ(CVersionCacheScope::OpenVersion(module, memo), first);
        // With a memo, the result is still the one the scope's shared cache hands out.
        EXPECT_EQ(CVersionCacheScope::OpenVersion(module), first);

        fs::copy_file(kFixtures + "/VersionNone.dll", dir.File("other.dll"));
        fs::rename(dir.File("other.dll"), module);
        // After the rename the memo is refreshed instead of giving first back.
        const auto replaced = CVersionCacheScope::OpenVersion(module, memo);
        EXPECT_NE(replaced, first);
        EXPECT_EQ(replaced->bOpened, CVersionCacheScope::OpenVersion(module)->bOpened);
        EXPECT_EQ(CVersionCacheScope::OpenVersion(module, memo), replaced);
    }
    // The file is unchanged, but a later scope reads it anew.
    const auto kept = memo.version;
    const CVersionCacheScope next;
    EXPECT_NE(CVersionCacheScope::OpenVersion(module, memo), kept);
}

TEST(CVersionCacheScopeTest, ReadEachTimeNeverKeepsAResult) {
    const std::string file = kFixtures + "/VersionAll.dll";
    // The inner scope joins this ReadEachTime one, so each call reads the file anew while the
    // values stay right.
    const CVersionCacheScope uncached(CVersionCacheScope::Mode::ReadEachTime);
    const CVersionCacheScope build;
    EXPECT_NE(CVersionCacheScope::OpenVersion(file), CVersionCacheScope::OpenVersion(file));
    EXPECT_EQ(FileVersion(file), "open 1.2.3.4");
}

} // namespace
