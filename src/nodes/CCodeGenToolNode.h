#pragma once
// One tool of a code-generation tool set; ghosted with an unselected tool set, no check box.

#include "nodes/CTreeNode.h"

#include <vector>

class CCodeGenToolNode : public CTreeNode {
public:
    CCodeGenToolNode(const std::string& toolName, const std::string& clsid,
                     const std::vector<std::string>& searchDirs);

    UINT GetIconId() const override;
    std::string GetTypeName() const override { return "Code Gen Tool"; }
    void GetProperties(PropertyList& list) const override;
    virtual void SetEnabledState(BOOL bEnabled);

    bool IsEnabled() const { return m_bEnabled; }

private:
    bool m_bEnabled = false;
    std::string m_strToolName;
    // "1\tfirst\n2\tsecond\n"
    std::string m_strSearchDirs;
    std::string m_strClsid;
};
