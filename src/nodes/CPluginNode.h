#pragma once
// A plug-in of one installation: its catalog entry, the installation it links to, its check box
// (unless it is in a group), its "new" overlay and its ghosting while unlinked.

#include "engine/CCatalogRecord.h"
#include "nodes/CTreeNode.h"

#include <memory>

class CPluginNode : public CTreeNode {
public:
    // Shown as name + " <" + the module's file version + ">".
    CPluginNode(const std::string& name, const CCatalogRecord& record, const std::string& key);
    // The entry is shared with the plug-in's nodes of other installations; nothing changes it.
    CPluginNode(const std::string& name, std::shared_ptr<const CCatalogEntry> entry);

    // Links (TRUE) or unlinks the plug-in through the engine; on refusal says so and changes
    // nothing.
    BOOL Enable(BOOL bEnable) override;
    // Opens the help file beside the module.
    void ShowHelp() override;
    UINT GetIconId() const override;
    std::string GetTypeName() const override { return "Plugin"; }
    void GetProperties(PropertyList& list) const override;
    void GetDetailedProperties(PropertyList& list) const override;
    // What the tree shows: the check box if it has one, ghosting while disabled.
    virtual void SetEnabledState(BOOL bEnabled);

    // Before insertion into a group: the group shows the check box, the "new" overlay stays.
    void HideCheckBox();
    // The installation's key, shared by its plug-in nodes.
    void SetInstallationKey(std::shared_ptr<const std::string> key) {
        m_pInstallationKey = std::move(key);
    }
    const std::string& GetInstallationKey() const;
    const CCatalogEntry& GetEntry() const { return *m_pEntry; }
    // The company as read with the name's version, for filing the node under a category.
    const std::string& GetFilingCompany() const { return m_pTexts->strCompany; }
    bool IsEnabled() const { return m_bEnabled; }

private:
    // The summary page's pairs, the module's texts taken from version.
    void AddSummary(PropertyList& list, const COpenedVersion& version) const;

    std::shared_ptr<const CCatalogEntry> m_pEntry;
    // The module's texts as the node was made with them.
    std::shared_ptr<const CCatalogEntry::CNodeTexts> m_pTexts;
    std::shared_ptr<const std::string> m_pInstallationKey;
    bool m_bEnabled = false;
};
