/*
 * Checks the Windows-style version API built on ReadVersionResource: GetFileVersionInfoSizeA and
 * GetFileVersionInfoA fill a buffer, and VerQueryValueA looks values up in it by path.
 * VersionBuffer, QueryText and QueryBinary from the test support wrap these calls. Most checks run
 * on both the 32- and the 64-bit build of each fixture. Together they cover the fixed info,
 * translation tables, text encoding, language choice, files without version data and buffer size.
 */
#include "platform/version/VersionInfo.h"

#include "platform/version/VersionResource.h"
#include "support/ScopedTempDir.h"
#include "support/VersionQuery.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

const std::string kFixtures = TOOLSHED_PE_FIXTURES_DIR;
const char* const kBits[] = {"", "64"}; // the same resource in a 32- and a 64-bit DLL

std::string Fixture(const std::string& name, const char* bits) {
    return kFixtures + "/" + name + bits + ".dll";
}

TEST(VersionInfoTest, ReadsTheRootTranslationsAndStrings) {
    for (const char* bits : kBits) {
        SCOPED_TRACE(bits);
        std::vector<BYTE> buffer = VersionBuffer(Fixture("VersionAll", bits));
        ASSERT_FALSE(buffer.empty());

        const auto root = QueryBinary(buffer, "\\");
        ASSERT_TRUE(root);
        ASSERT_EQ(root->size(), sizeof(VS_FIXEDFILEINFO));
        VS_FIXEDFILEINFO fixed;
        // Copied out rather than cast, as the query result need not be aligned for the struct.
        std::memcpy(&fixed, root->data(), sizeof fixed);
        EXPECT_EQ(fixed.dwSignature, VS_FFI_SIGNATURE);
        // Each DWORD holds two 16-bit parts, high word first: 0x00010002 and 0x00030004 make file
        // version 1.2.3.4.
        EXPECT_EQ(fixed.dwFileVersionMS, 0x00010002u);
        EXPECT_EQ(fixed.dwFileVersionLS, 0x00030004u);
        EXPECT_EQ(fixed.dwProductVersionMS, 0x00050006u);

        EXPECT_EQ(QueryBinary(buffer, "\\VarFileInfo\\Translation"),
                  (std::vector<BYTE>{0x09, 0x04, 0xB0, 0x04}));
        EXPECT_EQ(QueryText(buffer, "\\StringFileInfo\\040904B0\\CompanyName"), "Halcyon Devices");
        EXPECT_EQ(QueryText(buffer, "\\StringFileInfo\\040904B0\\ProductVersion"), "5.6.7.8");
        // Lookups ignore case; the next query shows that a missing leading backslash and a doubled
        // separator are accepted too.
        EXPECT_EQ(QueryText(buffer, "\\stringfileinfo\\040904b0\\PRODUCTNAME"),
                  "Larkspur Workbench");
        EXPECT_EQ(QueryText(buffer, "StringFileInfo\\\\040904B0\\FileVersion"), "1.2.3.4");
        // A string the table lacks, a translation the file lacks, and a path going below a string
        // all fail.
        EXPECT_FALSE(QueryText(buffer, "\\StringFileInfo\\040904B0\\SpecialBuild"));
        EXPECT_FALSE(QueryText(buffer, "\\StringFileInfo\\040704B0\\CompanyName"));
        EXPECT_FALSE(QueryText(buffer, "\\StringFileInfo\\040904B0\\CompanyName\\Deeper"));
    }
}

TEST(VersionInfoTest, TheTranslationTableKeepsEveryPair) {
    // pefile shows only the last pair of such a table.
    std::vector<BYTE> buffer = VersionBuffer(Fixture("VersionTwoTranslations", ""));
    EXPECT_EQ(QueryBinary(buffer, "\\VarFileInfo\\Translation"),
              (std::vector<BYTE>{0x09, 0x04, 0xB0, 0x04, 0x07, 0x04, 0xB0, 0x04}));
}

TEST(VersionInfoTest, FindsValuesWhateverTheOrderAndCaseInTheFile) {
    for (const char* bits : kBits) {
        // VersionVarFirst puts VarFileInfo before StringFileInfo in the file.
        std::vector<BYTE> buffer = VersionBuffer(Fixture("VersionVarFirst", bits));
        ASSERT_FALSE(buffer.empty());
        EXPECT_EQ(QueryBinary(buffer, "\\VarFileInfo\\Translation"),
                  (std::vector<BYTE>{0x09, 0x04, 0xB0, 0x04}));
        EXPECT_EQ(QueryText(buffer, "\\StringFileInfo\\040904B0\\CompanyName"), "Halcyon Devices");
    }
}

TEST(VersionInfoTest, AnEmptyValueIsFoundWithLengthZero) {
    for (const char* bits : kBits) {
        std::vector<BYTE> buffer = VersionBuffer(Fixture("VersionEmptyValue", bits));
        ASSERT_FALSE(buffer.empty());
        void* value = nullptr;
        // length starts at 99 so the check sees the query write 0.
        unsigned length = 99;
        ASSERT_TRUE(VerQueryValueA(buffer.data(), "\\StringFileInfo\\040904B0\\LegalCopyright",
                                   &value, &length));
        EXPECT_EQ(length, 0u);
        EXPECT_STREQ(static_cast<const char*>(value), "");
    }
}

TEST(VersionInfoTest, TextComesOutAsUtf8) {
    // U+1F600 is one character: pefile shows it as the two escapes "\ud83d\ude00" instead.
    const std::pair<const char*, const char*> cases[] = {
        {"CompanyName", "Caf\xC3\xA9 M\xC3\xBCller"},
        {"FileDescription", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xE2\x82\xAC"},
        {"InternalName", "smile \xF0\x9F\x98\x80"},
        {"LegalCopyright", "\xC2\xA9 2001"},
        {"ProductName", "lone \xEF\xBF\xBD surrogate"},
    };
    for (const char* bits : kBits) {
        std::vector<BYTE> buffer = VersionBuffer(Fixture("VersionNonAscii", bits));
        ASSERT_FALSE(buffer.empty());
        // Expected values are the UTF-8 bytes the reader must produce, compared byte for byte.
        for (const auto& [name, expected] : cases)
            EXPECT_EQ(QueryText(buffer, std::string("\\StringFileInfo\\040904B0\\") + name),
                      expected)
                << name;
    }
}

TEST(VersionInfoTest, TakesTheLanguageTheLoaderTakesForUsEnglish) {
    const std::pair<const char*, const char*> cases[] = {
        {"VersionLanguages", "english"},         // German, English, French: English
        {"VersionLanguagesNoEnglish", "german"}, // German, French: the first
        {"VersionLanguagesNeutral", "neutral"},  // neutral before English
    };
    for (const char* bits : kBits)
        for (const auto& [fixture, expected] : cases) {
            std::vector<BYTE> buffer = VersionBuffer(Fixture(fixture, bits));
            ASSERT_FALSE(buffer.empty()) << fixture;
            // Every query asks for 040904B0, so the result shows which table the reader hands out
            // for that request.
            EXPECT_EQ(QueryText(buffer, "\\StringFileInfo\\040904B0\\FileVersion"), expected)
                << fixture << bits;
        }
}

TEST(VersionInfoTest, FilesWithoutVersionInformation) {
    ScopedTempDir folder;
    const std::string text = folder.File("notes.txt");
    std::ofstream(text) << "not a module";
    const std::string empty = folder.File("empty.dll");
    // Creates an empty file, which the reader must refuse as an unknown format.
    std::ofstream{empty};

    struct Case {
        std::string path;
        VersionReadError error;
    };
    // A folder counts as CannotOpen like a missing file, while a text file and an empty file are
    // UnknownFormat.
    const Case cases[] = {
        {Fixture("VersionNone", ""), VersionReadError::NoVersionResource},
        {Fixture("VersionNone", "64"), VersionReadError::NoVersionResource},
        {folder.File("missing.dll"), VersionReadError::CannotOpen},
        {folder.Path().string(), VersionReadError::CannotOpen},
        {text, VersionReadError::UnknownFormat},
        {empty, VersionReadError::UnknownFormat},
    };
    for (const Case& c : cases) {
        const VersionResource resource = ReadVersionResource(c.path);
        EXPECT_EQ(VersionReadErrorOf(resource), c.error) << c.path;
        EXPECT_FALSE(resource.Status().Why().empty()) << c.path;
        // handle starts at 7 so the check sees the size call reset it to 0.
        DWORD handle = 7;
        EXPECT_EQ(GetFileVersionInfoSizeA(c.path.c_str(), &handle), 0u) << c.path;
        EXPECT_EQ(handle, 0u);
        BYTE buffer[64] = {};
        EXPECT_FALSE(GetFileVersionInfoA(c.path.c_str(), 0, sizeof buffer, buffer));
    }
}

TEST(VersionInfoTest, ABufferTooSmallIsRefused) {
    const std::string path = Fixture("VersionAll", "");
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> buffer(size);
    // One byte less than the reported size is refused; the exact size is accepted.
    EXPECT_FALSE(GetFileVersionInfoA(path.c_str(), handle, size - 1, buffer.data()));
    EXPECT_TRUE(GetFileVersionInfoA(path.c_str(), handle, size, buffer.data()));
    // A zeroed buffer that GetFileVersionInfoA never filled must be refused by VerQueryValueA.
    BYTE foreign[16] = {};
    void* value = nullptr;
    unsigned length = 0;
    EXPECT_FALSE(VerQueryValueA(foreign, "\\", &value, &length));
}

} // namespace
