/*
 * Loads registry fixtures with RegistryFile::Load, or parses text with Parse, and checks the tree
 * that results: each escape and value type decoded, repeated sections and values merged,
 * unreadable lines reported with file and line and then skipped, and files without the exact
 * header refused with ERROR_BADDB. Data turns a value into what the ANSI calls return, and Names
 * flattens a key into its child names followed by its value names prefixed with "=", so keys
 * compare as lists. The round-trip test serializes, parses the result and serializes again,
 * walking both trees side by side.
 */
#include "platform/Utf8.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryFile.h"
#include "platform/registry/RegistryText.h"
#include "support/RegistryFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Records a failed load and returns null; callers assert on the result before using it.
std::unique_ptr<RegistryFile> LoadFixture(const std::string& name) {
    RegistryLoad load = RegistryFile::Load(RegistryFixture(name));
    EXPECT_TRUE(load) << load.Status().Why();
    return load ? std::move(load).Value() : nullptr;
}

// A value's data as the ANSI calls see it: text in UTF-8, anything else as stored.
std::string Data(const RegistryValue& value) {
    // Text types are stored as UTF-16LE and converted to UTF-8 here; every other type is returned
    // unchanged.
    if (!IsTextType(value.m_dwType))
        return value.m_data;
    return Utf16ToUtf8(Utf16LeUnits(value.m_data));
}

// Builds a string of exactly size bytes, so embedded NULs survive where a plain literal would stop
// at the first one.
std::string Z(const char* text, std::size_t size) {
    return std::string(text, size);
}

struct ValueCase {
    const char* fixture;
    const char* key; // path in UTF-8
    const char* name;
    DWORD type;
    std::string data; // text in UTF-8 with its NULs
};

TEST(RegistryReaderTest, ReadsEveryFormOfValue) {
    // Key paths are matched regardless of letter case, including non-ASCII letters. Bad DWORD data
    // reads as zero, a repeated value keeps its later data, and text data of odd length or without
    // a NUL is returned as stored.
    const ValueCase cases[] = {
        {"escapes.reg", "Escapes\\Key [1] caf\xC3\xA9", "tab\there", REG_SZ,
         Z("line\nbreak\r\a\b\x1b\f\v\0", 17)},
        {"escapes.reg", "escapes\\KEY [1] CAF\xC3\x89", "quote\"back\\slash", REG_SZ,
         Z("\"\\\0", 3)},
        {"escapes.reg", "Escapes\\Key [1] caf\xC3\xA9", "octal", REG_SZ,
         Z("\0\1\1"
           "2\x7f\0",
           6)},
        {"escapes.reg", "Escapes\\Key [1] caf\xC3\xA9", "hex", REG_SZ,
         Z("A\xE2\x98\xBA\xE1\xBD\xA0"
           "0\xF0\x9F\x98\x80\0",
           13)},
        {"escapes.reg", "Escapes\\Key [1] caf\xC3\xA9", "raw", REG_SZ,
         Z("caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x98\x80\0", 15)},
        {"escapes.reg", "Escapes\\Key [1] caf\xC3\xA9", "unknown escape", REG_SZ, Z("q%xg\0", 5)},
        {"escapes.reg", "Escapes\\Key [1] caf\xC3\xA9", "control", REG_SZ, Z("\x1b\1x\0", 4)},
        {"types.reg", "Types", "", REG_SZ, Z("default\0", 8)},
        {"types.reg", "Types", "sz", REG_SZ, Z("plain\0", 6)},
        {"types.reg", "Types", "expand", REG_EXPAND_SZ, Z("%PATH%\0", 7)},
        {"types.reg", "Types", "multi", REG_MULTI_SZ, Z("a\0b\0\0\0", 6)},
        {"types.reg", "Types", "dword", REG_DWORD, "\xef\xbe\xad\xde"},
        {"types.reg", "Types", "dword garbage", REG_DWORD, Z("\0\0\0\0", 4)},
        {"types.reg", "Types", "dword long", REG_DWORD, "\x89\x67\x45\x23"},
        {"types.reg", "Types", "binary", REG_BINARY, "\xff"},
        {"types.reg", "Types", "none", REG_NONE, ""},
        {"types.reg", "Types", "empty type", REG_NONE, "\x01"},
        {"types.reg", "Types", "big type", 0xFFFFFFFF, "\x02"},
        {"types.reg", "Types", "odd text", REG_SZ, ""},
        {"types.reg", "Types", "unterminated text", REG_SZ, "A"},
        {"continuation.reg", "Data", "spaced", REG_BINARY, "\x01\x02\x03\x04\x05"},
        {"continuation.reg", "Data", "empty", REG_BINARY, ""},
        {"continuation.reg", "Data", "prefixed", REG_BINARY, "\x1f\x0a"},
        {"continuation.reg", "Data", "typed", REG_MULTI_SZ, Z("A\0\0", 3)},
        {"crlf.reg", "Crlf\\Key", "a", REG_SZ, Z("b\0", 2)},
        {"crlf.reg", "Crlf\\Key", "bin", REG_BINARY, "\x01\x02"},
        {"duplicates.reg", "Alpha\\Sub", "b", REG_SZ, Z("second\0", 7)},
        {"duplicates.reg", "alpha\\sub", "c", REG_SZ, Z("third section\0", 14)},
        {"duplicates.reg", "ALPHA", "only", REG_SZ, Z("here\0", 5)},
        {"comments.reg", "Commented", "b", REG_SZ, Z("2\0", 2)},
        {"malformed.reg", "Good", "f", REG_SZ, Z("fine\0", 5)},
        {"malformed.reg", "Good\\Child", "i", REG_SZ, Z("fine\0", 5)},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " " + c.key + " " + c.name);
        // Each case loads its fixture again, so no case depends on another.
        auto file = LoadFixture(c.fixture);
        ASSERT_TRUE(file);
        const RegistryKey* key = file->Root().FindPath(Utf8ToUtf16(c.key));
        ASSERT_TRUE(key);
        const RegistryValue* value = key->FindValue(Utf8ToUtf16(c.name));
        ASSERT_TRUE(value);
        EXPECT_EQ(value->m_dwType, c.type);
        EXPECT_EQ(Data(*value), c.data);
    }
}

// Children come first, then values, with "=" keeping a value apart from a child key of the same
// name.
std::vector<std::string> Names(const RegistryKey& key) {
    std::vector<std::string> names;
    for (const auto& child : key.Children())
        names.push_back(Utf16ToUtf8(child->Name()));
    for (const RegistryValue& value : key.Values())
        names.push_back("=" + Utf16ToUtf8(value.m_strName));
    return names;
}

TEST(RegistryReaderTest, MergesRepeatedKeysAndValuesKeepingTheFirstSpelling) {
    auto file = LoadFixture("duplicates.reg");
    ASSERT_TRUE(file);
    // The sections spell the key as alpha, Alpha and ALPHA; one key results, under the spelling
    // that came first.
    EXPECT_EQ(Names(file->Root()), (std::vector<std::string>{"alpha", "Zeta"}));
    const RegistryKey* sub = file->Root().FindPath(u"alpha\\sub");
    ASSERT_TRUE(sub);
    EXPECT_EQ(Names(*sub), (std::vector<std::string>{"=a", "=B", "=c"}));
}

TEST(RegistryReaderTest, ReportsEachUnreadableLineWithFileAndLineAndSkipsIt) {
    auto file = LoadFixture("malformed.reg");
    ASSERT_TRUE(file);
    std::vector<int> lines;
    for (const RegistryLineWarning& warning : file->Warnings()) {
        lines.push_back(warning.m_nLine);
        EXPECT_EQ(warning.m_strFile, RegistryFixture("malformed.reg"));
    }
    // Line numbers are 1-based, and every warning carries the path it was loaded from.
    EXPECT_EQ(lines, (std::vector<int>{2, 5, 6, 7, 8, 9, 10, 12, 13, 15, 16, 20, 21}));
    EXPECT_NE(file->Warnings()[2].Message().find("malformed.reg:6: Unrecognized input 'junk line'"),
              std::string::npos)
        << file->Warnings()[2].Message();
    // Of everything in malformed.reg, only Good and what lies under it were readable.
    EXPECT_EQ(Names(file->Root()), (std::vector<std::string>{"Good"}));
    EXPECT_EQ(Names(*file->Root().FindPath(u"Good")), (std::vector<std::string>{"Child", "=f"}));
    EXPECT_EQ(Names(*file->Root().FindPath(u"Good\\Child")), (std::vector<std::string>{"=i"}));
}

TEST(RegistryReaderTest, ARoundTripDropsBlankLinesInSectionsRepeatedHeadersAndNulLines) {
    const std::string text = std::string("WINE REGISTRY Version 2\n"
                                         "\n"
                                         "[A] 1\n"
                                         "\"x\"=\"1\"\n"
                                         "\n"
                                         "\n"
                                         "\"y\"=\"2\"\n"
                                         "\n"
                                         "[A] 2\n"
                                         "\"y\"=\"3\"\n") +
                             std::string(" \0\"z\"=\"4\"\n", 10);
    RegistryLoad load = RegistryFile::Parse(text, "x.reg");
    ASSERT_TRUE(load);
    const std::unique_ptr<RegistryFile>& file = load.Value();
    ASSERT_EQ(file->Warnings().size(), 1u);
    EXPECT_EQ(file->Warnings()[0].Message(),
              "x.reg:11: Line begins with a NUL byte; it is dropped");
    const RegistryKey* a = file->Root().FindPath(u"A");
    ASSERT_TRUE(a);
    // The second [A] section merges into the first, and its y replaces the data of the earlier y.
    EXPECT_EQ(Names(*a), (std::vector<std::string>{"=x", "=y"}));
    EXPECT_EQ(Data(a->Values()[1]), Z("3\0", 2));
    // The blank line before the first section stays; blank lines inside sections and the repeated
    // header go; both y lines stay in the text, while the tree keeps only the later data.
    EXPECT_EQ(file->Serialize(), "WINE REGISTRY Version 2\n"
                                 "\n"
                                 "[A] 1\n"
                                 "\"x\"=\"1\"\n"
                                 "\"y\"=\"2\"\n"
                                 "\"y\"=\"3\"\n");
}

TEST(RegistryReaderTest, AFileWithoutTheHeaderIsNotARegistryFile) {
    for (const char* text :
         {"", "REGEDIT4\n", "WINE REGISTRY Version 1\n", " WINE REGISTRY Version 2\n",
          "\xEF\xBB\xBFWINE REGISTRY Version 2\n"}) {
        RegistryLoad load = RegistryFile::Parse(text, "x.reg");
        EXPECT_FALSE(load) << text;
        EXPECT_EQ(load.Status().Code(), ERROR_BADDB);
        // rfind starting at position 0 only matches a prefix, so the reason must begin with the
        // file name.
        EXPECT_EQ(load.Status().Why().rfind("x.reg: not a registry file", 0), 0u);
    }
    RegistryLoad load = RegistryFile::Load(RegistryFixture("no-header.reg"));
    EXPECT_FALSE(load);
}

// What reads writes back to text that reads to the same keys and values and writes back the
// same; the files in Wine's own form come back byte for byte.
TEST(RegistryReaderTest, EveryFixtureSurvivesARoundTrip) {
    const struct {
        const char* fixture;
        bool exact;
    } cases[] = {
        {"wine-like.reg", true},     {"comments.reg", true},    {"crlf.reg", true},
        {"header-only.reg", true},   {"escapes.reg", false},    {"types.reg", false},
        {"continuation.reg", false}, {"duplicates.reg", false}, {"malformed.reg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string text = ReadFileText(RegistryFixture(c.fixture));
        const RegistryLoad firstLoad = RegistryFile::Parse(text, c.fixture);
        ASSERT_TRUE(firstLoad) << firstLoad.Status().Why();
        const RegistryFile* first = firstLoad.Value().get();
        const std::string once = first->Serialize();
        if (c.exact) {
            EXPECT_EQ(once, text);
        }
        const RegistryLoad secondLoad = RegistryFile::Parse(once, c.fixture);
        ASSERT_TRUE(secondLoad) << secondLoad.Status().Why();
        const RegistryFile* second = secondLoad.Value().get();
        EXPECT_EQ(second->Serialize(), once);
        EXPECT_EQ(second->Warnings().size(), first->Warnings().size());
        // Two stacks walk the trees in step; the Names check makes the child and value counts
        // equal before the loops below index into y with i.
        std::vector<const RegistryKey*> a{&first->Root()}, b{&second->Root()};
        while (!a.empty()) {
            ASSERT_EQ(b.size(), a.size());
            const RegistryKey* x = a.back();
            const RegistryKey* y = b.back();
            a.pop_back();
            b.pop_back();
            ASSERT_EQ(Names(*x), Names(*y));
            for (std::size_t i = 0; i < x->Values().size(); ++i) {
                EXPECT_EQ(x->Values()[i].m_dwType, y->Values()[i].m_dwType);
                EXPECT_EQ(x->Values()[i].m_data, y->Values()[i].m_data);
            }
            for (std::size_t i = 0; i < x->Children().size(); ++i) {
                a.push_back(x->Children()[i].get());
                b.push_back(y->Children()[i].get());
            }
        }
    }
}

} // namespace

TEST(RegistryReaderTest, NamesOutOfOrderAreSortedAndALaterLineForANameSetsItsData) {
    // Three names go to their places one by one; forty get an index and one sort.
    for (const int count : {3, 40}) {
        std::string text = "WINE REGISTRY Version 2\n\n[K] 1\n";
        std::vector<std::string> expected;
        // Names are produced in descending order, and each value line is followed by a subkey
        // section and a fresh [K] header, so K's values arrive out of order across its repeated
        // sections.
        for (int i = count; i-- > 0;) {
            const std::string name = "v" + std::to_string(1000 + i);
            text += "\"" + name + "\"=\"first\"\n[K\\\\" + name + "] 1\n[K] 1\n";
            expected.push_back(name);
        }
        // The final line differs from v1001 only in letter case, so it changes that value's data
        // and leaves its name spelled as before.
        text += "\"V1001\"=\"second\"\n";
        RegistryLoad load = RegistryFile::Parse(text, "x.reg");
        ASSERT_TRUE(load) << count;
        const RegistryKey* key = load.Value()->Root().FindPath(u"K");
        ASSERT_TRUE(key);
        std::sort(expected.begin(), expected.end());
        // The expected list holds the sorted children followed by the same names, sorted, as
        // values.
        std::vector<std::string> names = expected;
        for (const std::string& name : expected)
            names.push_back("=" + name);
        EXPECT_EQ(Names(*key), names) << count;
        const RegistryValue* repeated = key->FindValue(u"v1001");
        ASSERT_TRUE(repeated);
        EXPECT_EQ(Data(*repeated), Z("second\0", 7)) << count;
        EXPECT_EQ(Utf16ToUtf8(repeated->m_strName), "v1001") << count;
    }
}
