/*
 * Turns installation and plug-in rows into CCatalogRecord objects and decides which plug-ins fit
 * an installation. Both fill functions assign or clear every record field they touch, so a reused
 * record keeps nothing from its previous contents. Installation records carry their registrations
 * and web settings as named properties. Plug-in records get no properties and no last-access text.
 */
#include "CatalogRecords.h"

#include "CatalogText.h"

#include <algorithm>
#include <ctime>

namespace {

bool Contains(const std::list<std::string>& items, const std::string& item) {
    // A linear search that compares exactly, letter case included.
    return std::find(items.begin(), items.end(), item) != items.end();
}

} // namespace

std::string LastAccessText(std::int64_t time, const std::string& event) {
    if (time == 0)
        return {};
    // The milliseconds are truncated: 1700000000123 becomes 1700000000 seconds.
    std::time_t seconds = static_cast<std::time_t>(time / 1000);
    std::tm local{};
    // localtime_r writes into the caller's tm rather than into shared storage.
    localtime_r(&seconds, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &local);
    return "Last access (" + event + ") " + date;
}

void FillInstallationRecord(const CInstallation& install, bool current, CCatalogRecord& record) {
    record.m_processors = install.processors;
    // links is a CKeySet, so the record receives the keys in case-insensitive sorted order.
    record.m_links.assign(install.links.begin(), install.links.end());
    record.m_strFile = install.strFile;
    record.m_strDisplayName = install.strName;
    record.m_strLastAccess = LastAccessText(install.nAccessTime, install.strAccessEvent);
    record.m_strSku = install.strSku;
    record.m_strHelpFile = install.strHelpFile;
    record.m_strDescription = install.strDescription;
    record.m_dVersion = install.dVersion;
    // Only the select flag or nothing is set; any earlier flags are dropped.
    record.m_dwFlags = current ? kRecordFlagSelect : 0;
    // Clearing is needed so that an installation without web settings shows no web properties left
    // from a previous fill.
    record.m_properties.clear();
    // Registration is always present, and it is empty when there are no registrations.
    record.m_properties["Registration"] = JoinList(install.registrations);
    if (install.web) {
        record.m_properties["AutoLaunch"] = install.web->bAutoLaunch ? "TRUE" : "FALSE";
        record.m_properties["Frequency"] = std::to_string(install.web->nDays);
        record.m_properties["UrlBase"] = install.web->strUrlBase;
        record.m_properties["Section"] = install.web->strSection;
    }
}

void FillPluginRecord(const CPluginInfo& plugin, CCatalogRecord& record) {
    record.m_processors = plugin.processors;
    record.m_links = plugin.groups;
    record.m_strFile = plugin.strFile;
    record.m_strDisplayName = plugin.strName;
    record.m_strLastAccess.clear();
    record.m_strSku = plugin.strSku;
    record.m_strHelpFile = plugin.strHelpFile;
    record.m_strDescription = plugin.strDescription;
    record.m_dVersion = plugin.dVersion;
    record.m_dwFlags = plugin.bNew ? kRecordFlagNewPlugin : 0;
    record.m_properties.clear();
}

bool PluginMatchesInstallation(const CPluginInfo& plugin, const CInstallation& install) {
    // The version is checked first: an installation at 2.0 never matches a 2.5 plug-in.
    if (install.dVersion < plugin.dVersion)
        return false;
    // A "*" on either side matches, even when the other list is empty.
    if (Contains(plugin.processors, "*") || Contains(install.processors, "*"))
        return true;
    // Otherwise the lists need one name in common, compared case-sensitively; an empty list never
    // matches here.
    return std::any_of(install.processors.begin(), install.processors.end(),
                       [&](const std::string& isa) { return Contains(plugin.processors, isa); });
}
