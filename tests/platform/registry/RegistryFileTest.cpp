/*
 * Checks that RegistryFile writes a parsed file back byte for byte, and that setting one value
 * rewrites only the section of its key. Parse builds a tree of RegistryKey nodes reached through
 * Root and FindPath; SetValue takes the value's type, its UTF-16LE data and a FILETIME, and
 * Serialize produces the text again, with every unchanged section identical to what was read.
 */
#include "platform/registry/RegistryFile.h"

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryText.h"
#include "platform/registry/RegistryWriter.h"
#include "support/RegistryFixtures.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Records a parse failure and returns null, so each caller must check the result before using it.
std::unique_ptr<RegistryFile> ParseOrFail(const std::string& text) {
    RegistryLoad load = RegistryFile::Parse(text, "test.reg");
    EXPECT_TRUE(load) << load.Status().Why();
    return load ? std::move(load).Value() : nullptr;
}

TEST(RegistryFileTest, AWineFileIsWrittenBackByteForByte) {
    const std::string text = ReadFileText(RegistryFixture("wine-like.reg"));
    auto file = ParseOrFail(text);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->Warnings().empty());
    EXPECT_EQ(file->Serialize(), text);
}

TEST(RegistryFileTest, SettingADefaultValueRewritesOnlyThatKeysSection) {
    const std::string text = ReadFileText(RegistryFixture("wine-like.reg"));
    auto file = ParseOrFail(text);
    ASSERT_TRUE(file);
    RegistryKey* key =
        file->Root().FindPath(u"software\\HALCYON DEVICES\\LWB_C:|LWB|\\ZPX1\\Build Tools");
    ASSERT_TRUE(key);
    // 2023-11-14 22:13:20 UTC
    const std::uint64_t when = 116444736000000000ULL + 1700000000ULL * 10000000ULL;
    EXPECT_TRUE(
        key->SetValue(u"", REG_SZ, Utf16LeBytes(std::u16string_view(u"CGT_\u00e9\0", 6)), when));

    const std::string oldSection =
        "[Software\\\\Halcyon Devices\\\\LWB_C:|LWB|\\\\ZPX1\\\\Build Tools] "
        "1700000004\n#time=1da1b2c3d4e5f64\n@=\"SOFTWARE\\\\Halcyon "
        "Devices\\\\CGT_C:|TOOLS|GEN|\"\n";
    const std::string newSection =
        "[Software\\\\Halcyon Devices\\\\LWB_C:|LWB|\\\\ZPX1\\\\Build Tools] "
        "1700000000\n#time=1da1747c66d0000\n@=\"CGT_\\xe9\"\n";
    std::string expected = text;
    ASSERT_NE(expected.find(oldSection), std::string::npos);
    expected.replace(expected.find(oldSection), oldSection.size(), newSection);
    EXPECT_EQ(file->Serialize(), expected);
}

// A generated file in the shape of a Wine prefix's system.reg: every type, wrapped hex, escapes,
// key options; values in the form Wine writes them.
TEST(RegistryFileTest, ASizeableSystemFileRoundTripsAndItsValuesFormatAsWineWritesThem) {
    const std::string text = ReadFileText(RegistryFixture("system-sizeable.reg"));
    auto file = ParseOrFail(text);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->Warnings().empty());
    EXPECT_EQ(file->Serialize(), text);

    std::size_t values = 0;
    std::vector<const RegistryKey*> pending{&file->Root()};
    while (!pending.empty()) {
        const RegistryKey* key = pending.back();
        pending.pop_back();
        for (const RegistryValue& value : key->Values()) {
            // Every value the reader took from the file formats back to exactly the source text it
            // came from.
            EXPECT_EQ(RegistryWriter::FormatValue(value), value.m_source);
            ++values;
        }
        for (const auto& child : key->Children())
            pending.push_back(child.get());
    }
    EXPECT_GT(values, 900u);

    RegistryKey* key = file->Root().FindPath(u"system\\currentcontrolset\\services\\svc07");
    ASSERT_TRUE(key);
    // A time equal to the Unix epoch makes the header number 0 and gives #time=19db1ded53e8000.
    EXPECT_TRUE(key->SetValue(u"", REG_SZ, Utf16LeBytes(std::u16string_view(u"x\0", 2)),
                              116444736000000000ULL));
    const std::string changed = file->Serialize();
    const std::size_t section = text.find("[System\\\\CurrentControlSet\\\\Services\\\\Svc07]");
    ASSERT_NE(section, std::string::npos);
    const std::size_t timeLine = text.find('\n', section) + 1;
    const std::size_t firstValue = text.find('\n', timeLine) + 1;
    EXPECT_EQ(changed.substr(0, section), text.substr(0, section));
    // The header and #time line are rewritten, the new default goes directly after them, and every
    // line from the key's first value to the end of the file is left as it was.
    EXPECT_EQ(changed.substr(section), "[System\\\\CurrentControlSet\\\\Services\\\\Svc07] 0\n"
                                       "#time=19db1ded53e8000\n@=\"x\"\n" +
                                           text.substr(firstValue));
}

} // namespace
