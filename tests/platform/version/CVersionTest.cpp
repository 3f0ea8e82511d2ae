/*
 * Checks what CVersion::Open keeps from the version block of a PE file and what its string getters
 * return for a translation key. Fixtures come as 32- and 64-bit DLLs; broken blocks are built in
 * memory with the version_image helpers, wrapped by BuildPe and written to a temporary folder.
 * Open returns FALSE when a translation is incomplete or the block is broken, yet translations
 * read whole stay available, and repeated Open calls on one object add translations and replace
 * values with equal keys. A getter that finds nothing returns FALSE and leaves its output string
 * as it was.
 */
#include "platform/version/CVersion.h"

#include "support/ScopedTempDir.h"
#include "support/VersionImageBuilder.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace version_image;

const std::string kFixtures = TOOLSHED_PE_FIXTURES_DIR;
constexpr DWORD kGermanUnicode = 0x040704B0;

// bits is "" or "64", picking the 32- or 64-bit build of a fixture.
std::string Fixture(const std::string& name, const char* bits = "") {
    return kFixtures + "/" + name + bits + ".dll";
}

TEST(CVersionTest, ACompleteTranslationIsReadWithAllEightStrings) {
    for (const char* bits : {"", "64"}) {
        CVersion version;
        ASSERT_TRUE(version.Open(Fixture("VersionAll", bits)));
        // Pairs each getter, as a pointer to a const member, with the value VersionAll holds, so
        // both builds run the same eight checks.
        const std::pair<BOOL (CVersion::*)(DWORD, std::string&) const, const char*> getters[] = {
            {&CVersion::GetCompanyName, "Halcyon Devices"},
            {&CVersion::GetFileDescription, "Sample plug-in"},
            {&CVersion::GetFileVersion, "1.2.3.4"},
            {&CVersion::GetInternalName, "sample"},
            {&CVersion::GetLegalCopyright, "Copyright 2001"},
            {&CVersion::GetOriginalFilename, "sample.dll"},
            {&CVersion::GetProductName, "Larkspur Workbench"},
            {&CVersion::GetProductVersion, "5.6.7.8"},
        };
        for (const auto& [getter, expected] : getters) {
            std::string value;
            EXPECT_TRUE((version.*getter)(kTranslationEnglishUnicode, value));
            EXPECT_EQ(value, expected);
        }
        // VersionAll has no table for kGermanUnicode, so the getter fails and must not touch its
        // output.
        std::string untouched = "kept";
        EXPECT_FALSE(version.GetFileVersion(kGermanUnicode, untouched));
        EXPECT_EQ(untouched, "kept");
    }
}

TEST(CVersionTest, AnIncompleteTranslationFailsOpenButKeepsTheCompleteOne) {
    CVersion version;
    // Open is FALSE because one of the two translations lacks strings, but the English one was
    // read whole.
    EXPECT_FALSE(version.Open(Fixture("VersionTwoTranslations")));
    std::string value;
    EXPECT_TRUE(version.GetFileVersion(kTranslationEnglishUnicode, value));
    EXPECT_EQ(value, "1.2.3.4 (en)");
    value = "kept";
    EXPECT_FALSE(version.GetFileVersion(kGermanUnicode, value));
    EXPECT_EQ(value, "kept");
}

TEST(CVersionTest, AnEmptyValueCountsAsPresent) {
    CVersion version;
    EXPECT_TRUE(version.Open(Fixture("VersionEmptyValue")));
    std::string value = "kept";
    EXPECT_TRUE(version.GetLegalCopyright(kTranslationEnglishUnicode, value));
    EXPECT_EQ(value, "");
}

TEST(CVersionTest, OpenAddsTranslationsAndReplacesEqualKeys) {
    CVersion version;
    // The German company name read below comes from this first file, since VersionAll on its own
    // has no German table.
    EXPECT_TRUE(version.Open(Fixture("VersionGermanOnly")));
    std::string value;
    EXPECT_FALSE(version.GetFileVersion(kTranslationEnglishUnicode, value));
    EXPECT_TRUE(version.Open(Fixture("VersionAll")));
    EXPECT_TRUE(version.GetCompanyName(kGermanUnicode, value));
    EXPECT_EQ(value, "Halcyon Devices GmbH");
    EXPECT_TRUE(version.GetLegalCopyright(kTranslationEnglishUnicode, value));
    EXPECT_EQ(value, "Copyright 2001");
    // A third Open replaces the English LegalCopyright with the empty value.
    EXPECT_TRUE(version.Open(Fixture("VersionEmptyValue")));
    EXPECT_TRUE(version.GetLegalCopyright(kTranslationEnglishUnicode, value));
    EXPECT_EQ(value, "");
}

TEST(CVersionTest, FilesWithoutVersionInformationStoreNothing) {
    // A PE without a version block, a missing file, and a folder, the fixtures folder itself.
    for (const std::string& path : {Fixture("VersionNone"), Fixture("Missing"), kFixtures}) {
        CVersion version;
        EXPECT_FALSE(version.Open(path)) << path;
        std::string value = "kept";
        EXPECT_FALSE(version.GetFileVersion(kTranslationEnglishUnicode, value));
        EXPECT_EQ(value, "kept");
    }
}

// Broken version blocks inside sound PE files: Open says FALSE and never reads outside them;
// whatever could still be read completely is kept.
TEST(CVersionTest, BrokenBlocksMakeOpenFalse) {
    struct Case {
        const char* name;
        std::function<Bytes()> block;
        bool englishKept;
    };
    // Starts from the eight complete strings, lets breakIt damage them, and wraps them in the
    // standard block.
    const auto strings = [](const std::function<void(std::vector<Bytes>&)>& breakIt) {
        std::vector<Bytes> s = EightStrings();
        breakIt(s);
        return StandardBlock(s);
    };
    // englishKept is true only where the English strings are whole and just the fixed info is
    // missing; the first case zeroes the length word of the fourth string, which stops the walk
    // there.
    const Case cases[] = {
        {"StringWithLengthZeroEndsTheWalk",
         [&] { return strings([](std::vector<Bytes>& s) { PutWord(s[3], 0, 0); }); }, false},
        {"StringLongerThanItsTable",
         [&] {
             // Adds 64 to the length word of the eighth string so it runs past the end of its
             // table.
             return strings([](std::vector<Bytes>& s) { PutWord(s[7], 0, GetWord(s[7], 0) + 64); });
         },
         false},
        {"StringMissing", [&] { return strings([](std::vector<Bytes>& s) { s.pop_back(); }); },
         false},
        {"TranslationLongerThanItsNode",
         [] {
             // The Translation node declares a value length of 400 for its 4 bytes of data.
             Bytes var = Node(u"VarFileInfo", 1, {}, 0,
                              {Node(u"Translation", 0, {0x09, 0x04, 0xB0, 0x04}, 400)});
             return Node(
                 u"VS_VERSION_INFO", 0, FixedInfo(), 52,
                 {Node(u"StringFileInfo", 1, {}, 0, {Node(u"040904B0", 1, {}, 0, EightStrings())}),
                  var});
         },
         false},
        {"NoFixedInfo",
         [] {
             return Node(
                 u"VS_VERSION_INFO", 0, {}, 0,
                 {Node(u"StringFileInfo", 1, {}, 0, {Node(u"040904B0", 1, {}, 0, EightStrings())}),
                  Translation(0x0409, 1200)});
         },
         true},
        {"TranslationForAMissingTable",
         [] {
             // The only translation names a table the block lacks, while the 040904B0 table is
             // complete.
             return Node(
                 u"VS_VERSION_INFO", 0, FixedInfo(), 52,
                 {Node(u"StringFileInfo", 1, {}, 0, {Node(u"040904B0", 1, {}, 0, EightStrings())}),
                  Translation(0x0407, 1200)});
         },
         false},
        {"RootLengthZero",
         [] {
             Bytes b = StandardBlock();
             // Zeroing the first word sets the root block's length to zero.
             PutWord(b, 0, 0);
             return b;
         },
         false},
    };
    ScopedTempDir folder;
    for (const Case& c : cases) {
        // Each case becomes a PE file named after it in the temporary folder.
        const std::string path =
            WriteBytes(folder.File(std::string(c.name) + ".dll"), BuildPe(c.block()).bytes);
        CVersion version;
        EXPECT_FALSE(version.Open(path)) << c.name;
        std::string value;
        EXPECT_EQ(version.GetFileVersion(kTranslationEnglishUnicode, value),
                  c.englishKept ? TRUE : FALSE)
            << c.name;
    }
}

} // namespace
