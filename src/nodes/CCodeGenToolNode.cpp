/*
 * Tool under a tool set, which shows its name, CLSID and numbered search folders and keeps the
 * enabled flag its tool set gives it.
 */
#include "nodes/CCodeGenToolNode.h"

#include "nodes/NodeImages.h"

CCodeGenToolNode::CCodeGenToolNode(const std::string& toolName, const std::string& clsid,
                                   const std::vector<std::string>& searchDirs)
    : CTreeNode(toolName), m_strToolName(toolName), m_strClsid(clsid) {
    // Numbering starts at 1, and an empty folder list leaves the text empty.
    for (std::size_t i = 0; i < searchDirs.size(); ++i)
        m_strSearchDirs += std::to_string(i + 1) + "\t" + searchDirs[i] + "\n";
    SetImage(kImageTool);
}

UINT CCodeGenToolNode::GetIconId() const {
    return kIconTool;
}

void CCodeGenToolNode::GetProperties(PropertyList& list) const {
    list.emplace_back("Tool Name:", m_strToolName);
    list.emplace_back("CLSID:", m_strClsid);
    list.emplace_back("Search Dirs:", m_strSearchDirs);
}

void CCodeGenToolNode::SetEnabledState(BOOL bEnabled) {
    ShowEnabledState(bEnabled);
    // The display is updated first, then the flag that IsEnabled reports.
    m_bEnabled = bEnabled != FALSE;
}
