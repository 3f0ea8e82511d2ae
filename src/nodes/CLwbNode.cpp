/*
 * Installation node built from a catalog record. AddPlugin maps each plug-in's company to a
 * recorded name by a longest-common-subsequence ratio, creates the category on first use, gives
 * the plug-in the shared installation key, and lets the category place it. Company matching keeps
 * state across calls in the name set, its ordered pointer list and the per-name progress records,
 * so later calls compare only against names recorded since. The web commands call the document
 * and, when the first call fails, call bWebStartup and try again.
 */
#include "nodes/CLwbNode.h"

#include "engine/CToolshedDoc.h"
#include "engine/EngineApi.h"
#include "nodes/CCategoryNode.h"
#include "nodes/CNodeTree.h"
#include "nodes/CPluginNode.h"
#include "nodes/IWebSettingsDialog.h"
#include "nodes/NodeImages.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A common subsequence of at least 80% of the shorter name counts as the same company. "Acme Inc"
// and "Acme Inc." share 8, and 8/8 = 1.0 matches; "Acme" and "Acne" share 3, and 3/4 = 0.75 does
// not.
constexpr double kSameCompanyRatio = 0.8;
constexpr int kWebValueIndent = 140;

// Returns whatever text the lookup leaves in a value that starts empty; the lookup's own result is
// ignored.
std::string Property(const CCatalogRecord& record, const std::string& key) {
    std::string value;
    record.LookupProperty(key, value);
    return value;
}

} // namespace

std::size_t LongestCommonSubsequence(std::string_view a, std::string_view b) {
    // Two rows of the table, filled from the ends: the row below and the row being filled.
    const std::size_t width = std::max(a.size(), b.size()) + 1;
    std::vector<std::size_t> below(width, 0);
    std::vector<std::size_t> current(width, 0);
    for (std::size_t i = a.size(); i-- > 0;) {
        // The column past b's end is the empty-suffix case, of length 0.
        current[b.size()] = 0;
        for (std::size_t j = b.size(); j-- > 0;) {
            // current[j] is the LCS of a[i..] and b[j..]: a match extends the diagonal of the row
            // below, otherwise the longer of skipping a[i] or b[j] is taken. For example, "abc"
            // and "ac" give 2.
            current[j] = a[i] == b[j] ? below[j + 1] + 1 : std::max(below[j], current[j + 1]);
        }
        // After the swap, below is the finished row, so at the end below[0] covers both whole
        // strings; an empty a leaves it at 0.
        std::swap(below, current);
    }
    return below[0];
}

// m_entry is declared before m_linkedKeys and m_pKey, so both read it only after it is built, and
// the key is copied once into a shared string.
CLwbNode::CLwbNode(const std::string& name, CCatalogRecord record, std::string key)
    : CTreeNode(name), m_entry(std::move(record), std::move(key)), m_linkedKeys(m_entry.m_links),
      m_pKey(std::make_shared<const std::string>(m_entry.m_strKey)) {
    FinishConstruction();
}

CLwbNode::CLwbNode(const std::string& name, CCatalogRecord record, std::string key,
                   const std::list<std::string>& links)
    : CTreeNode(name), m_entry(std::move(record), std::move(key)), m_linkedKeys(links),
      m_pKey(std::make_shared<const std::string>(m_entry.m_strKey)) {
    FinishConstruction();
}

void CLwbNode::FinishConstruction() {
    // The links are only ever asked through the set, which holds compact copies of them.
    m_entry.m_links.clear();
    SetImage(kImageInstallation);
    m_tvItem.cChildren = 1;
}

UINT CLwbNode::GetIconId() const {
    return kIconInstallation;
}

BOOL CLwbNode::IsCurrent() const {
    return (m_entry.m_dwFlags & kRecordFlagSelect) != 0 ? TRUE : FALSE;
}

void CLwbNode::GetProperties(PropertyList& list) const {
    list.emplace_back("Installation Name:", m_entry.GetDisplayName());
    list.emplace_back("Last Access Date:", m_entry.GetLastAccessDate());
    list.emplace_back("Location:", m_entry.GetLocation());
    list.emplace_back("Processor(s) Supported:", m_entry.GetProcessors());
    list.emplace_back("Product Info:", m_entry.GetProductInfo());
}

void CLwbNode::GetDetailedProperties(PropertyList& list) const {
    list.emplace_back("Installation Name:", m_entry.GetDisplayName());
    list.emplace_back("Last Access Date:", m_entry.GetLastAccessDate());
    list.emplace_back("Location:", m_entry.GetLocation());
    list.emplace_back("SDK Version:", m_entry.GetSdkVersion());
    list.emplace_back("File Version:", m_entry.GetFileVersion());
    list.emplace_back("Company:", m_entry.GetCompanyName());
    list.emplace_back("Description:", m_entry.GetFileDescription());
    list.emplace_back("Processor(s) Supported:", m_entry.GetProcessors());
    list.emplace_back("Product Info:", m_entry.GetProductInfo());
    list.emplace_back("Internal Name:", m_entry.GetInternalName());
    list.emplace_back("Copyright:", m_entry.GetLegalCopyright());
    list.emplace_back("Original Filename:", m_entry.GetOriginalFilename());
    list.emplace_back("Product Name:", m_entry.GetProductName());
    list.emplace_back("Product Version:", m_entry.GetProductVersion());
    list.emplace_back("Sku:", m_entry.GetSku());
    list.emplace_back("Tag Name:", m_entry.m_strKey);
    list.emplace_back("Registration Numbers:", m_entry.GetRegistrationNumbers());
}

void CLwbNode::GetWebUpdateProperties(PropertyList& list) const {
    list.emplace_back("URL:", m_entry.GetWebUrl());
    list.emplace_back("Frequency:", m_entry.GetUpdateFrequency());
    list.emplace_back("Auto Update:", m_entry.GetAutoLaunch());
}

CSize CLwbNode::DrawInfo(CDC* pDC, BOOL bDetailed) {
    // The brief page ends after the base drawing. The detailed page appends a heading and the web
    // pairs below the base's height, adding each step's height to the returned extent.
    CSize extent = CTreeNode::DrawInfo(pDC, bDetailed);
    if (!bDetailed)
        return extent;
    const CRect client = pDC->GetClientRect();
    CRect r{15, extent.cy, client.Width() - 10, client.Height() - 10};
    // The previous font is kept and restored at the end, so the device context leaves with the
    // font it came with.
    const CFontSpec oldFont = pDC->SelectFont(CFontSpec::FromPixels(17, FW_BOLD, "Arial"));
    extent.cy += DrawTextStep(pDC, "Web Update Settings", kLabelColor, r, 0, 0).cy;
    pDC->SelectFont(CFontSpec::FromPoints(90, "Arial"));
    PropertyList pairs;
    GetWebUpdateProperties(pairs);
    for (const auto& [label, value] : pairs) {
        extent.cy += DrawTextStep(pDC, label, kLabelColor, r, kWebValueIndent, -kLineGap).cy;
        extent.cy += DrawTextStep(pDC, value, kValueColor, r, -kWebValueIndent, kLineGap).cy;
    }
    pDC->SelectFont(oldFont);
    return extent;
}

const std::string& CLwbNode::MatchCompany(const std::string& company) {
    // A recorded name is its own best match: an earlier name as good would have taken it.
    if (const auto recorded = m_companySet.find(company); recorded != m_companySet.end())
        return *recorded;
    // Names recorded since the last call are compared after the earlier ones, so the first of
    // the best stays the first.
    CCompanyMatch& match = m_matches[company];
    // A name seen for the first time gets a fresh record from operator[], with nothing compared
    // and no best.
    for (; match.nCompared < m_companies.size(); ++match.nCompared) {
        const std::string& recorded = *m_companies[match.nCompared];
        const std::size_t length = LongestCommonSubsequence(company, recorded);
        if (length > match.nBestLength) {
            match.pBest = &recorded;
            match.nBestLength = length;
        }
    }
    if (match.pBest != nullptr) {
        // pBest is set only with a length above 0, so both names are non-empty and the divisor is
        // never zero.
        const double ratio = static_cast<double>(match.nBestLength) /
                             static_cast<double>(std::min(company.size(), match.pBest->size()));
        // On a match the progress record is kept, so the next call with this name compares only
        // names recorded since.
        if (ratio >= kSameCompanyRatio)
            return *match.pBest;
    }
    // A name below the threshold becomes a recorded name, and its progress record is dropped
    // because later calls find it in the set.
    m_matches.erase(company);
    // Pointers to unordered_set elements survive rehashing, which is why m_companies can hold
    // them.
    const std::string& added = *m_companySet.insert(company).first;
    m_companies.push_back(&added);
    return added;
}

// Categories are created on first use. A refused child is not remembered, so a later call tries
// again, and AddPlugin drops the plug-in meanwhile.
CCategoryNode* CLwbNode::CategoryNamed(const std::string& name) {
    if (const auto found = m_categories.find(name); found != m_categories.end())
        return found->second;
    auto* category = static_cast<CCategoryNode*>(AddChild(std::make_unique<CCategoryNode>(name)));
    if (category != nullptr)
        m_categories.emplace(name, category);
    return category;
}

void CLwbNode::AddPlugin(std::unique_ptr<CPluginNode> plugin) {
    // Plug-ins without a filing company share this fixed name, which still goes through matching
    // like any other.
    static const std::string kNoCompany = "No company listed";
    const std::string& company = plugin->GetFilingCompany();
    CCategoryNode* category = CategoryNamed(MatchCompany(company.empty() ? kNoCompany : company));
    if (category == nullptr)
        return;
    // The key is read before the move below, while plugin still owns the node.
    const bool linked = IsLinked(plugin->GetEntry().m_strKey);
    // Every plug-in gets the same shared key object, not its own copy of the text.
    plugin->SetInstallationKey(m_pKey);
    category->AddPlugin(std::move(plugin), linked ? TRUE : FALSE);
}

void CLwbNode::SetWebSettings(BOOL bAutoLaunch, int nDays, const std::string& urlBase,
                              const std::string& section) {
    // The values are stored in the text forms EditWebSettings reads back: "TRUE" or "FALSE", and
    // the day count in decimal.
    m_entry.m_properties["AutoLaunch"] = bAutoLaunch ? "TRUE" : "FALSE";
    m_entry.m_properties["Frequency"] = std::to_string(nDays);
    m_entry.m_properties["UrlBase"] = urlBase;
    m_entry.m_properties["Section"] = section;
}

BOOL CLwbNode::EditWebSettings() {
    CToolshedDoc* doc = GetDocument();
    if (doc == nullptr)
        return FALSE;
    CWebSettings settings;
    settings.bAutoCheck = Property(m_entry, "AutoLaunch") == "TRUE" ? TRUE : FALSE;
    // atoi gives 0 for a missing or non-numeric frequency.
    settings.nDays = std::atoi(Property(m_entry, "Frequency").c_str());
    settings.strUrlBase = Property(m_entry, "UrlBase");
    settings.strSection = Property(m_entry, "Section");
    // Cancelling leaves both the record and the document untouched.
    if (m_pTree->GetWebSettingsDialog().DoModal(settings, kDefaultWebUrlBase, kDefaultWebSection) !=
        IDOK)
        return FALSE;
    // The record is updated before the document calls, so the pages show the new values even if
    // those calls fail.
    SetWebSettings(settings.bAutoCheck, settings.nDays, settings.strUrlBase, settings.strSection);
    const char* key = m_entry.m_strKey.c_str();
    // A failed setting call is repeated once after bWebStartup with 1 for this key. The repeat's
    // result is ignored, and the document is marked modified either way.
    if (!doc->bWebSetSetting(key, settings.bAutoCheck, settings.nDays, settings.strUrlBase.c_str(),
                             settings.strSection.c_str())) {
        doc->bWebStartup(key, 1);
        doc->bWebSetSetting(key, settings.bAutoCheck, settings.nDays, settings.strUrlBase.c_str(),
                            settings.strSection.c_str());
    }
    doc->SetModifiedFlag(TRUE);
    return TRUE;
}

void CLwbNode::WebUpdate() {
    CToolshedDoc* doc = GetDocument();
    // A failed update is followed by bWebStartup with 0 and no second attempt.
    if (doc != nullptr && !doc->bWebUpdate(m_entry.m_strKey.c_str()))
        doc->bWebStartup(m_entry.m_strKey.c_str(), 0);
}

void CLwbNode::WebSupport() {
    CToolshedDoc* doc = GetDocument();
    // Only a failed first support call leads to bWebStartup with 1 and one more attempt, whose
    // result is ignored.
    if (doc == nullptr || doc->bWebSupport(m_entry.m_strKey.c_str()))
        return;
    doc->bWebStartup(m_entry.m_strKey.c_str(), 1);
    doc->bWebSupport(m_entry.m_strKey.c_str());
}

BOOL CLwbNode::Update() {
    // Shows the message and changes nothing else.
    ShowMessage("Could not update Larkspur Workbench!");
    return FALSE;
}
