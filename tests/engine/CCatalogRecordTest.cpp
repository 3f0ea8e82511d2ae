/*
 * Checks how CCatalogRecord turns its fields, property map, processor list and file version
 * resource into the texts it shows. Missing values become "Not Available", and the SDK version
 * keeps two decimals whatever the locale. The last-access date is cut off after a mark, and
 * registration numbers and the product table are split from comma lists. Paths come back resolved.
 * WithProperties builds a record that holds only a given property map. The last test checks that a
 * CCatalogEntry carries over the record's lists and map together with its key.
 */
#include "engine/CCatalogRecord.h"

#include "support/CommaLocale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>

namespace {

const std::string kFixtures = TOOLSHED_PE_FIXTURES_DIR;

// The map is moved in, so each call yields a fresh record with only these properties set.
CCatalogRecord WithProperties(std::map<std::string, std::string> properties) {
    CCatalogRecord record;
    record.m_properties = std::move(properties);
    return record;
}

TEST(CCatalogRecordTest, MissingValuesAreNotAvailable) {
    const CCatalogRecord empty;
    EXPECT_EQ(empty.GetDisplayName(), "Not Available");
    EXPECT_EQ(empty.GetSku(), "Not Available");
    EXPECT_EQ(empty.GetHelpFile(), "Not Available");
    EXPECT_EQ(empty.GetProcessors(), "Not Available");
    EXPECT_EQ(empty.GetRegistration(), "Not Available");
    // Not every getter falls back the same way: the registration numbers still end in a newline,
    // the SDK version gives "1.00", and the access date gives an empty text.
    EXPECT_EQ(empty.GetRegistrationNumbers(), "Not Available\n");
    EXPECT_EQ(empty.GetWebUrl(), "Not Available");
    EXPECT_EQ(empty.GetUpdateFrequency(), "Not Available");
    EXPECT_EQ(empty.GetAutoLaunch(), "Not Available");
    EXPECT_EQ(empty.GetSdkVersion(), "1.00");
    EXPECT_EQ(empty.GetLastAccessDate(), "");

    CCatalogRecord named;
    named.m_strDisplayName = "Larkspur Workbench 4";
    named.m_strSku = "HD-1234-4.0";
    named.m_strHelpFile = "lwb.hlp";
    EXPECT_EQ(named.GetDisplayName(), "Larkspur Workbench 4");
    EXPECT_EQ(named.GetSku(), "HD-1234-4.0");
    EXPECT_EQ(named.GetHelpFile(), "lwb.hlp");
}

TEST(CCatalogRecordTest, SdkVersionHasTwoDecimalsInAnyLocale) {
    // The texts of the largest magnitudes as printf gives them in the C locale.
    const auto printed = [](double value) {
        char text[400];
        std::snprintf(text, sizeof text, "%.2f", value);
        return std::string(text);
    };
    const double largest = std::numeric_limits<double>::max();
    const std::pair<double, std::string> cases[] = {
        {1.5, "1.50"}, {10, "10.00"},           {2.345, "2.35"},
        {0, "0.00"},   {1e300, printed(1e300)}, {-largest, printed(-largest)},
    };
    // The GUI takes the user's locale; a decimal comma must not leak into the text.
    const CommaLocale comma;
    // The test is skipped, not failed, when the system cannot provide a locale with a decimal
    // comma.
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma could be made with localedef";
    for (const auto& [version, expected] : cases) {
        CCatalogRecord record;
        record.m_dVersion = version;
        EXPECT_EQ(record.GetSdkVersion(), expected) << version;
    }
}

TEST(CCatalogRecordTest, LastAccessDateFollowsTheMark) {
    // Read from the cases: the date starts two characters past the mark, so a single space after
    // it is dropped, and ")" is preferred to ":". With no mark, the text is taken from its second
    // character, as if the mark sat just before the start. Text too short to reach that point
    // gives an empty result.
    const std::pair<const char*, const char*> cases[] = {
        {"Last used (IDE 4.0) 12/03/2001", "12/03/2001"},
        {"Last used: 12/03/2001", "12/03/2001"},
        {"At 10:15 (today) 12/03/2001", "12/03/2001"}, // ")" wins over an earlier ":"
        {"x12/03/2001", "12/03/2001"},                 // no mark: all but the first character
        {"date)", ""},
        {"date) ", ""},
        {"date)  d", " d"},
        {"", ""},
        {"x", ""},
    };
    for (const auto& [text, expected] : cases) {
        CCatalogRecord record;
        record.m_strLastAccess = text;
        EXPECT_EQ(record.GetLastAccessDate(), expected) << text;
    }
}

TEST(CCatalogRecordTest, ProcessorsAreListedOneALine) {
    const std::pair<std::list<std::string>, const char*> cases[] = {
        {{"ARM", "MIPS", "SH4"}, "ARM\nMIPS\nSH4"},
        {{"*", "ARM"}, "All"},
        {{"ARM", "*"}, "ARM\n*"},
        {{""}, ""},
        {{"ARM", ""}, "ARM\n"},
    };
    for (const auto& [processors, expected] : cases) {
        CCatalogRecord record;
        record.m_processors = processors;
        EXPECT_EQ(record.GetProcessors(), expected);
    }
}

TEST(CCatalogRecordTest, RegistrationNumbersEndEachInANewLine) {
    // Every comma-separated number gets its own line ending in a newline, so "111," gives an empty
    // second line. An empty or absent Registration property reads as Not Available.
    EXPECT_EQ(WithProperties({{"Registration", "111-222,333-444"}}).GetRegistrationNumbers(),
              "111-222\n333-444\n");
    EXPECT_EQ(WithProperties({{"Registration", "111,"}}).GetRegistrationNumbers(), "111\n\n");
    EXPECT_EQ(WithProperties({{"Registration", ""}}).GetRegistration(), "Not Available");
    EXPECT_EQ(WithProperties({{"Other", "1"}}).GetRegistration(), "Not Available");
}

TEST(CCatalogRecordTest, WebSettingsTexts) {
    struct Case {
        std::map<std::string, std::string> properties;
        const char* url;
        const char* frequency;
        const char* autoLaunch;
    };
    // The URL is UrlBase, then "/", then Section, and the slash stays even without a Section; an
    // empty UrlBase gives Not Available. A present Frequency, even an empty one, is wrapped in
    // "Every " and " days". Only exactly "TRUE" gives Yes: "true" and "" give No, and a missing
    // AutoLaunch gives Not Available.
    const Case cases[] = {
        {{{"UrlBase", "https://h.example"},
          {"Section", "update"},
          {"Frequency", "7"},
          {"AutoLaunch", "TRUE"}},
         "https://h.example/update",
         "Every 7 days",
         "Yes"},
        {{{"UrlBase", "https://h.example"}, {"Frequency", ""}, {"AutoLaunch", "true"}},
         "https://h.example/",
         "Every  days",
         "No"},
        {{{"UrlBase", ""}, {"Section", "update"}, {"AutoLaunch", ""}},
         "Not Available",
         "Not Available",
         "No"},
        {{{"Section", "update"}}, "Not Available", "Not Available", "Not Available"},
    };
    for (const Case& c : cases) {
        const CCatalogRecord record = WithProperties(c.properties);
        EXPECT_EQ(record.GetWebUrl(), c.url);
        EXPECT_EQ(record.GetUpdateFrequency(), c.frequency);
        EXPECT_EQ(record.GetAutoLaunch(), c.autoLaunch);
    }
}

TEST(CCatalogRecordTest, LookupPropertyOnAnEmptyMapFindsNothing) {
    std::string value = "kept";
    // A failed lookup leaves the out value as it was, and an empty string is a key like any other.
    EXPECT_FALSE(CCatalogRecord().LookupProperty("", value));
    EXPECT_EQ(value, "kept");
    EXPECT_TRUE(WithProperties({{"", "empty key"}}).LookupProperty("", value));
    EXPECT_EQ(value, "empty key");
}

TEST(CCatalogRecordTest, ProductInfoIsAPaddedTable) {
    // From the cases, the part of the SKU before the comma is split on "-" into company, id and
    // version. Each column is padded with spaces to at least 12 characters and closed by two tabs.
    // The part after the comma forms a second row. "A--B," therefore gives A, an empty id and B,
    // then a row of 12 spaces. An empty SKU gives a single Not Available row.
    const std::string header = "COMPANY          \tPID                    \tVERSION\n";
    CCatalogRecord record;
    record.m_strSku = "HD-1234-4.0,Halcyon Devices Inc";
    EXPECT_EQ(record.GetProductInfo(), header + "HD          \t\t1234        \t\t4.0         \t\t\n"
                                                "Halcyon Devices Inc\t\t\n");
    record.m_strSku.clear();
    EXPECT_EQ(record.GetProductInfo(), header + "Not Available\t\t\n");
    record.m_strSku = "A--B,";
    EXPECT_EQ(record.GetProductInfo(), header + "A           \t\t            \t\tB           \t\t\n"
                                                "            \t\t\n");
}

TEST(CCatalogRecordTest, LocationAndDirectoryAreFullPaths) {
    CCatalogRecord record;
    // The "." and ".." segments are resolved away. The directory keeps its trailing slash, so a
    // file at the root gives "/".
    record.m_strFile = "/opt/lwb/./plugins/../bin/lwb.so";
    EXPECT_EQ(record.GetLocation(), "/opt/lwb/bin/lwb.so");
    EXPECT_EQ(record.GetDirectory(), "/opt/lwb/bin/");
    record.m_strFile = "/lwb.so";
    EXPECT_EQ(record.GetDirectory(), "/");
}

TEST(CCatalogRecordTest, VersionStringsComeFromTheEnglishUnicodeTable) {
    CCatalogRecord record;
    record.m_strFile = kFixtures + "/VersionAll.dll";
    EXPECT_EQ(record.GetCompanyName(), "Halcyon Devices");
    EXPECT_EQ(record.GetFileDescription(), "Sample plug-in");
    EXPECT_EQ(record.GetFileVersion(), "1.2.3.4");
    EXPECT_EQ(record.GetInternalName(), "sample");
    EXPECT_EQ(record.GetLegalCopyright(), "Copyright 2001");
    EXPECT_EQ(record.GetOriginalFilename(), "sample.dll");
    EXPECT_EQ(record.GetProductName(), "Larkspur Workbench");
    EXPECT_EQ(record.GetProductVersion(), "5.6.7.8");

    // Unreadable (small a) against present but empty or in another language only.
    const std::pair<const char*, const char*> cases[] = {
        {"/VersionNone.dll", "Not available"},
        {"/Missing.dll", "Not available"},
        {"/VersionTwoTranslations.dll", "Not available"},
        {"/VersionGermanOnly.dll", ""},
    };
    for (const auto& [file, expected] : cases) {
        record.m_strFile = kFixtures + file;
        EXPECT_EQ(record.GetFileVersion(), expected) << file;
    }
    // An empty value comes back empty, while the other strings of the same file are still read.
    record.m_strFile = kFixtures + "/VersionEmptyValue.dll";
    EXPECT_EQ(record.GetLegalCopyright(), "");
    EXPECT_EQ(record.GetCompanyName(), "Halcyon Devices");
}

TEST(CCatalogRecordTest, AnEntryCopiesTheRecordAndItsKey) {
    CCatalogRecord record;
    record.m_processors = {"SH4", "ARM", "MIPS"};
    record.m_links = {"LWB_B", "LWB_A"};
    record.m_properties = {{"UrlBase", "u"}, {"Section", "s"}};
    // The lists are compared whole, so the entry must keep the record's order, unsorted as given
    // here.
    const CCatalogEntry entry(record, "LWB_|OPT|LWB|");
    EXPECT_EQ(entry.m_processors, record.m_processors);
    EXPECT_EQ(entry.m_links, record.m_links);
    EXPECT_EQ(entry.m_properties, record.m_properties);
    EXPECT_EQ(entry.m_strKey, "LWB_|OPT|LWB|");
}

} // namespace
