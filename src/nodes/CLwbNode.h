#pragma once
// One IDE installation: its catalog entry, its plug-ins filed by company (similar company names
// merged), its information pages with the web-update block, and its web and update commands.

#include "engine/CCatalogRecord.h"
#include "nodes/CTreeNode.h"
#include "platform/TextSet.h"

#include <list>
#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CCategoryNode;
class CPluginNode;

class CLwbNode : public CTreeNode {
public:
    CLwbNode(const std::string& name, CCatalogRecord record, std::string key);
    // The same for a record whose links were taken out into `links`: a caller that reads many
    // records keeps one list, and its thousands of nodes, for all of them.
    CLwbNode(const std::string& name, CCatalogRecord record, std::string key,
             const std::list<std::string>& links);

    // The detailed page ends with the web-update block.
    CSize DrawInfo(CDC* pDC, BOOL bDetailed) override;
    UINT GetIconId() const override;
    std::string GetTypeName() const override { return "Larkspur Workbench Installation"; }
    void GetProperties(PropertyList& list) const override;
    void GetDetailedProperties(PropertyList& list) const override;
    // The pairs of the detailed page's web-update block.
    void GetWebUpdateProperties(PropertyList& list) const;

    // Files the plug-in under the category of its company, linked when this installation's
    // record lists its key.
    void AddPlugin(std::unique_ptr<CPluginNode> plugin);
    // The recorded company name this one matches, else this one, recorded from now on.
    const std::string& MatchCompany(const std::string& company);

    // Only in memory: the record's web-update properties.
    void SetWebSettings(BOOL bAutoLaunch, int nDays, const std::string& urlBase,
                        const std::string& section);
    // The Web Settings dialog; TRUE when the user confirmed it.
    BOOL EditWebSettings();
    void WebUpdate();
    void WebSupport();
    // Always reports that the update failed.
    BOOL Update();

    BOOL IsCurrent() const;
    std::string GetLocationText() const { return m_entry.GetLocation(); }
    std::string GetVersionText() const { return m_entry.GetSdkVersion(); }
    // The record without its links, which IsLinked asks for.
    const CCatalogEntry& GetEntry() const { return m_entry; }
    bool IsLinked(const std::string& pluginKey) const { return m_linkedKeys.Contains(pluginKey); }

private:
    // What both constructors do once the links are in their set.
    void FinishConstruction();
    CCategoryNode* CategoryNamed(const std::string& name);

    // How far a name not recorded has been compared with the recorded ones, and its best match
    // so far: each pair is compared once, however many plug-ins of that company there are.
    struct CCompanyMatch {
        std::size_t nCompared = 0;
        const std::string* pBest = nullptr;
        std::size_t nBestLength = 0;
    };

    // The recorded company names, for exact lookups, and the same in the order recorded.
    std::unordered_set<std::string> m_companySet;
    std::vector<const std::string*> m_companies;
    std::unordered_map<std::string, CCompanyMatch> m_matches;
    // Category names compare byte by byte.
    std::map<std::string, CCategoryNode*> m_categories;
    CCatalogEntry m_entry;
    // The keys of the record's links, looked up once per plug-in placed; m_entry keeps no list
    // of them besides.
    CTextSet m_linkedKeys;
    // m_entry.m_strKey, shared with the plug-in nodes placed.
    std::shared_ptr<const std::string> m_pKey;
};

// The length of the longest common subsequence of a and b, byte by byte, case-sensitive.
std::size_t LongestCommonSubsequence(std::string_view a, std::string_view b);
