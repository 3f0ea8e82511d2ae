/*
 * Turns a catalog record's stored fields into texts for display. An empty field or a missing
 * property becomes "Not Available". Properties are read from m_properties through LookupProperty.
 * Version-resource strings come from the record's file, opened through CVersionCacheScope.
 * CCatalogEntry::NodeTexts keeps the two texts a tree node shows and rebuilds them only when the
 * opened version it gets differs from the one they were made from.
 */
#include "engine/CCatalogRecord.h"

#include "platform/FilePath.h"
#include "platform/SplitText.h"
#include "platform/version/CVersionCacheScope.h"

#include <charconv>
#include <limits>

namespace {

const char kNotAvailable[] = "Not Available";
// Spelled differently from kNotAvailable; returned when the file's version can't be opened.
const char kNoVersion[] = "Not available";
// Width each product field is padded to, when shorter.
constexpr std::size_t kProductColumn = 12;

std::string OrNotAvailable(const std::string& text) {
    return text.empty() ? kNotAvailable : text;
}

} // namespace

std::string CCatalogRecord::GetDisplayName() const {
    return OrNotAvailable(m_strDisplayName);
}

std::string CCatalogRecord::GetLastAccessDate() const {
    // The date follows ") " or, failing that, ": ": "last) abc" gives p 4, start 6, and "abc"; a
    // start past the end gives an empty string.
    std::size_t p = m_strLastAccess.find(')');
    if (p == std::string::npos)
        p = m_strLastAccess.find(':');
    // The date starts two characters after the mark; without one, after the first character.
    const std::size_t start = p == std::string::npos ? 1 : p + 2;
    return start < m_strLastAccess.size() ? m_strLastAccess.substr(start) : std::string();
}

std::string CCatalogRecord::GetLocation() const {
    return DisplayPath(m_strFile);
}

std::string CCatalogRecord::GetDirectory() const {
    return DirectoryOf(m_strFile);
}

std::string CCatalogRecord::GetSdkVersion() const {
    // Independent of the locale the GUI sets: 1.5 is always "1.50".
    // Room for the largest double in fixed notation: its 309 digits, a sign and ".00".
    char text[std::numeric_limits<double>::max_exponent10 + 8];
    const auto result =
        std::to_chars(text, text + sizeof text, m_dVersion, std::chars_format::fixed, 2);
    // On a to_chars failure the text is empty.
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
}

std::string CCatalogRecord::GetProcessors() const {
    if (m_processors.empty())
        return kNotAvailable;
    // A leading "*" means all, whatever else is listed.
    if (m_processors.front() == "*")
        return "All";
    std::string text;
    bool first = true;
    // One processor per line: {"A", "B"} gives "A\nB".
    for (const std::string& processor : m_processors) {
        if (!first)
            text += '\n';
        text += processor;
        first = false;
    }
    return text;
}

std::string CCatalogRecord::GetSku() const {
    return OrNotAvailable(m_strSku);
}

std::string CCatalogRecord::GetProductInfo() const {
    std::string table = "COMPANY          \tPID                    \tVERSION\n";
    // Entries are split on commas and fields on dashes, each padded and followed by two tabs:
    // "X-1" gives "X" plus 11 blanks, tabs, "1" plus 11 blanks, tabs. An empty SKU gives one row,
    // "Not Available".
    for (const std::string& entry : SplitText(GetSku(), ',')) {
        for (const std::string& field : SplitText(entry, '-')) {
            table += field;
            if (field.size() < kProductColumn)
                table.append(kProductColumn - field.size(), ' ');
            table += "\t\t";
        }
        table += '\n';
    }
    return table;
}

std::string CCatalogRecord::GetHelpFile() const {
    return OrNotAvailable(m_strHelpFile);
}

std::string CCatalogRecord::GetRegistration() const {
    std::string value;
    // A missing property leaves `value` empty, which turns into "Not Available".
    LookupProperty("Registration", value);
    return OrNotAvailable(value);
}

std::string CCatalogRecord::GetRegistrationNumbers() const {
    std::string text;
    // Each number ends with a newline; without the property the text is "Not Available\n".
    for (const std::string& number : SplitText(GetRegistration(), ','))
        text += number + '\n';
    return text;
}

std::string CCatalogRecord::GetWebUrl() const {
    std::string base;
    if (!LookupProperty("UrlBase", base) || base.empty())
        return kNotAvailable;
    std::string section;
    // A missing section leaves the URL ending in "/".
    LookupProperty("Section", section);
    return base + "/" + section;
}

std::string CCatalogRecord::GetUpdateFrequency() const {
    std::string days;
    // A property "7" gives "Every 7 days".
    return LookupProperty("Frequency", days) ? "Every " + days + " days" : kNotAvailable;
}

std::string CCatalogRecord::GetAutoLaunch() const {
    std::string value;
    if (!LookupProperty("AutoLaunch", value))
        return kNotAvailable;
    // Only exactly "TRUE" gives "Yes"; any other value, "true" included, gives "No".
    return value == "TRUE" ? "Yes" : "No";
}

std::shared_ptr<const COpenedVersion> CCatalogRecord::OpenVersion() const {
    return CVersionCacheScope::OpenVersion(m_strFile);
}

std::shared_ptr<const CCatalogEntry::CNodeTexts> CCatalogEntry::NodeTexts() const {
    const std::shared_ptr<const COpenedVersion>& version =
        CVersionCacheScope::OpenVersion(m_strFile, m_versionMemo);
    // Compares pointer identity: when the cache hands back another opened version, the texts are
    // rebuilt from it.
    if (m_pNodeTexts == nullptr || version != m_pTextsVersion) {
        m_pNodeTexts = std::make_shared<const CNodeTexts>(
            CNodeTexts{VersionString(*version, CVersionStringInfo::kFileVersion),
                       VersionString(*version, CVersionStringInfo::kCompanyName)});
        m_pTextsVersion = version;
    }
    return m_pNodeTexts;
}

std::string CCatalogRecord::VersionString(const COpenedVersion& version, int index) {
    if (!version.bOpened)
        return kNoVersion;
    std::string value;
    // Only the English Unicode translation is asked; `value` starts empty, so it holds whatever
    // GetString sets.
    version.version.GetString(kTranslationEnglishUnicode, index, value);
    return value;
}

std::string CCatalogRecord::VersionString(int index) const {
    return VersionString(*OpenVersion(), index);
}

std::string CCatalogRecord::GetCompanyName() const {
    return VersionString(CVersionStringInfo::kCompanyName);
}
std::string CCatalogRecord::GetFileDescription() const {
    return VersionString(CVersionStringInfo::kFileDescription);
}
std::string CCatalogRecord::GetFileVersion() const {
    return VersionString(CVersionStringInfo::kFileVersion);
}
std::string CCatalogRecord::GetInternalName() const {
    return VersionString(CVersionStringInfo::kInternalName);
}
std::string CCatalogRecord::GetLegalCopyright() const {
    return VersionString(CVersionStringInfo::kLegalCopyright);
}
std::string CCatalogRecord::GetOriginalFilename() const {
    return VersionString(CVersionStringInfo::kOriginalFilename);
}
std::string CCatalogRecord::GetProductName() const {
    return VersionString(CVersionStringInfo::kProductName);
}
std::string CCatalogRecord::GetProductVersion() const {
    return VersionString(CVersionStringInfo::kProductVersion);
}

// On FALSE `value` is left unchanged, which is why callers pass an empty string.
BOOL CCatalogRecord::LookupProperty(const std::string& key, std::string& value) const {
    if (m_properties.empty())
        return FALSE;
    const auto found = m_properties.find(key);
    if (found == m_properties.end())
        return FALSE;
    value = found->second;
    return TRUE;
}
