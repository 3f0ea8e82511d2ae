/*
 * Tests UpdateInstallation's rewrite of the comma-separated sku list, and MergeInstallation's
 * choice between stored and incoming installation fields.
 */
#include "InstallationEdits.h"

#include <gtest/gtest.h>

namespace {

struct SkuCase {
    const char* stored;
    const char* oldSku;
    const char* newSku;
    const char* expected;
};

class SkuUpdateTest : public ::testing::TestWithParam<SkuCase> {};

TEST_P(SkuUpdateTest, ReplacesTheOldEntryInPlace) {
    const SkuCase& c = GetParam();
    CInstallation install;
    install.strKey = "LWB_|A|";
    install.strSku = c.stored;
    // The update record carries the installation key, the sku to replace and its replacement.
    UpdateInstallation(install, {"LWB_|A|", 3.0, c.oldSku, c.newSku, "", 0});
    EXPECT_EQ(install.strSku, c.expected);
}

// Cases: the replacement keeps the old entry's position; an unknown old sku appends the new one;
// an empty list becomes just the new sku; blanks around entries and around the old sku are ignored
// and dropped from the result.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkuUpdateTest,
    ::testing::Values(SkuCase{"A-1-1.0,B-2-1.0,C-3-1.0", "B-2-1.0", "B-2-2.0",
                              "A-1-1.0,B-2-2.0,C-3-1.0"},
                      SkuCase{"A-1-1.0", "Z-9-9.9", "B-2-2.0", "A-1-1.0,B-2-2.0"},
                      SkuCase{"", "A-1-1.0", "A-1-2.0", "A-1-2.0"},
                      // An entry already there is not doubled.
                      SkuCase{"A-1-1.0,B-2-2.0", "A-1-1.0", "B-2-2.0", "B-2-2.0"},
                      SkuCase{"A-1-1.0, B-2-1.0", " B-2-1.0 ", "B-2-2.0", "A-1-1.0,B-2-2.0"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(MergeInstallationTest, KeepsLinksAndWebSettingsOfTheStoredInstallation) {
    CInstallation stored;
    stored.strKey = "LWB_|A|";
    stored.strName = "Stored";
    stored.links = {"Probe"};
    stored.web = CWebSettings{true, 7, "https://u.example", "s"};
    CInstallation install;
    install.strKey = "LWB_|A|";
    install.strName = "";
    install.processors = {"x86"};

    // An empty incoming name does not overwrite "Stored". Links and web settings come from the
    // stored side; processors come from the incoming side.
    MergeInstallation(stored, install);
    EXPECT_EQ(stored.strName, "Stored");
    EXPECT_EQ(stored.links, CKeySet{"Probe"});
    ASSERT_TRUE(stored.web);
    EXPECT_EQ(stored.web->nDays, 7);
    EXPECT_EQ(stored.processors, std::list<std::string>{"x86"});
}

} // namespace
