/*
 * A plug-in node of one installation. Its catalog entry may be shared with other installations and
 * supplies the display text, the new-plugin flag, the help file and the property pages. Its
 * installation key is set after construction. Enable asks the document to link or unlink the
 * entry's key for that installation key, and only on success updates the check box, the ghosting
 * and the modified flag. Each property page opens the module's version once and reads all its
 * texts from it; both pages build their common pairs through AddSummary.
 */
#include "nodes/CPluginNode.h"

#include "engine/CToolshedDoc.h"
#include "nodes/CNodeTree.h"
#include "nodes/NodeImages.h"
#include "platform/UrlOpener.h"

CPluginNode::CPluginNode(const std::string& name, const CCatalogRecord& record,
                         const std::string& key)
    : CPluginNode(name, std::make_shared<const CCatalogEntry>(record, key)) {}

CPluginNode::CPluginNode(const std::string& name, std::shared_ptr<const CCatalogEntry> entry)
    : CTreeNode({}), m_pEntry(std::move(entry)) {
    // One look at the module for both texts: a build makes this node for every installation.
    m_pTexts = m_pEntry->NodeTexts();
    std::string text;
    text.reserve(name.size() + m_pTexts->strFileVersion.size() + 3);
    // For name "Foo" and file version "1.2" this gives "Foo <1.2>"; the extra 3 reserved bytes are
    // " <" and ">".
    text.append(name).append(" <").append(m_pTexts->strFileVersion).append(">");
    SetName(std::move(text));
    SetImage(kImagePlugin);
    m_bNew = (m_pEntry->m_dwFlags & kRecordFlagNewPlugin) != 0;
    // Overlay 0 adds no overlay bit to the mask, so a plug-in that is not new keeps whatever
    // overlay the item has.
    AddCheckBox(m_bNew ? kOverlayNewPlugin : 0);
}

const std::string& CPluginNode::GetInstallationKey() const {
    // Returned by reference, so the fallback must outlive the call; a node with no key set passes
    // an empty string to the engine.
    static const std::string kNoKey;
    return m_pInstallationKey != nullptr ? *m_pInstallationKey : kNoKey;
}

UINT CPluginNode::GetIconId() const {
    return kIconPlugin;
}

BOOL CPluginNode::Enable(BOOL bEnable) {
    CToolshedDoc* doc = GetDocument();
    if (doc == nullptr)
        return FALSE;
    if (!doc->bLinkPlugIns(GetInstallationKey().c_str(), m_pEntry->m_strKey.c_str(),
                           bEnable ? 1 : 0)) {
        ShowMessage(bEnable ? "Unable to add plugin!" : "Unable to remove plugin!");
        return FALSE;
    }
    SetEnabledState(bEnable);
    doc->SetModifiedFlag(TRUE);
    return TRUE;
}

void CPluginNode::SetEnabledState(BOOL bEnabled) {
    ShowEnabledState(bEnabled);
    m_bEnabled = bEnabled != FALSE;
}

void CPluginNode::HideCheckBox() {
    // Drops the state-image and bold bits that AddCheckBox put in the mask, so inserting the item
    // sets no check box; only a new plug-in's overlay bit is kept.
    m_tvItem.stateMask = m_bNew ? TVIS_OVERLAYMASK : 0;
    // With this false, ShowEnabledState no longer touches a check box for this node.
    m_bCheckable = false;
}

void CPluginNode::ShowHelp() {
    // With no help file, or no tree to reach the opener, nothing happens and no message is shown.
    if (m_pEntry->m_strHelpFile.empty() || m_pTree == nullptr)
        return;
    const std::string path = m_pEntry->GetDirectory() + m_pEntry->m_strHelpFile;
    const CStatus opened = m_pTree->GetOpener().Open(FileUrl(path));
    if (!opened)
        ShowMessage("Unable to open the help file " + path + ": " + opened.Why());
}

void CPluginNode::GetProperties(PropertyList& list) const {
    AddSummary(list, *m_pEntry->OpenVersion());
}

void CPluginNode::GetDetailedProperties(PropertyList& list) const {
    // The summary's pairs with the location after the name, then the rest; the module's texts
    // all from one look at it.
    const std::shared_ptr<const COpenedVersion> version = m_pEntry->OpenVersion();
    const auto text = [&](int index) { return CCatalogRecord::VersionString(*version, index); };
    PropertyList summary;
    AddSummary(summary, *version);
    // The summary always holds seven pairs, so front() is its name pair; the location goes second,
    // then the other six.
    list.push_back(summary.front());
    list.emplace_back("Location:", m_pEntry->GetLocation());
    list.insert(list.end(), summary.begin() + 1, summary.end());
    list.emplace_back("SDK Version:", m_pEntry->GetSdkVersion());
    list.emplace_back("Internal Name:", text(CVersionStringInfo::kInternalName));
    list.emplace_back("Original Filename:", text(CVersionStringInfo::kOriginalFilename));
    list.emplace_back("Product Name:", text(CVersionStringInfo::kProductName));
    list.emplace_back("Product Version:", text(CVersionStringInfo::kProductVersion));
    list.emplace_back("Tag Name:", m_pEntry->m_strKey);
    list.emplace_back("Sku:", m_pEntry->GetSku());
    list.emplace_back("Help File:", m_pEntry->GetHelpFile());
}

void CPluginNode::AddSummary(PropertyList& list, const COpenedVersion& version) const {
    const auto text = [&](int index) { return CCatalogRecord::VersionString(version, index); };
    list.emplace_back("Name:", m_pEntry->GetDisplayName());
    list.emplace_back("File Version:", text(CVersionStringInfo::kFileVersion));
    list.emplace_back("Company:", text(CVersionStringInfo::kCompanyName));
    list.emplace_back("Copyright:", text(CVersionStringInfo::kLegalCopyright));
    list.emplace_back("Description:", text(CVersionStringInfo::kFileDescription));
    list.emplace_back("Processor(s) Supported:", m_pEntry->GetProcessors());
    list.emplace_back("Product Info:", m_pEntry->GetProductInfo());
}
