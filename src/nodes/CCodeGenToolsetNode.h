#pragma once
// One code-generation tool set of an instruction-set family. Checking it makes it the family's
// selection, recorded as a registry value that the document writes on save; one tool set per
// family is shown selected, and the others are ghosted with their tools.

#include "nodes/CTreeNode.h"

class CCodeGenToolsetNode : public CTreeNode {
public:
    // An empty installDir is shown as "<Unknown>".
    CCodeGenToolsetNode(const std::string& productName, const std::string& installDir,
                        const std::string& version);

    BOOL Enable(BOOL bEnable) override;
    UINT GetIconId() const override;
    std::string GetTypeName() const override { return "Code Gen Toolset"; }
    void GetProperties(PropertyList& list) const override;
    // Check box and ghosting of this tool set and its tools.
    virtual void SetEnabledState(BOOL bEnabled);

    // The key below HKEY_LOCAL_MACHINE whose default value names the family's tool set, and the
    // text this tool set writes there when selected.
    void SetRegistration(std::string regKey, std::string regValue);
    const std::string& GetRegKey() const { return m_strRegKey; }
    const std::string& GetRegValue() const { return m_strRegValue; }
    bool IsEnabled() const { return m_bEnabled; }

private:
    void DeselectSiblings();

    bool m_bEnabled = false;
    std::string m_strRegKey;
    std::string m_strRegValue;
    std::string m_strProductName;
    std::string m_strInstallDir;
    std::string m_strVersion;
};
