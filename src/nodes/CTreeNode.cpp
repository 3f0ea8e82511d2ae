/*
 * Base node behaviour. The constructor fills an item description whose text points into the node's
 * name and whose item data is the node itself. Once SetTreeItem has attached the node, it reaches
 * the document, shows messages, inserts children, walks its child items and shows its enabled
 * state on the control; before that, these calls do nothing or return null or empty. DrawInfo lays
 * out the page: the icon, the type name in a bold heading, then each label with its value to the
 * right, and it returns the extent covered.
 */
#include "nodes/CTreeNode.h"

#include "engine/CToolshedDoc.h"
#include "nodes/CNodeTree.h"

#include <algorithm>

namespace {

constexpr int kTextMax = 128;
// The offset from a label to its value, and back again after the value.
constexpr int kValueIndent = 160;
// Added to the widest value's width to give the page's width.
constexpr int kPageWidthMargin = 185;

} // namespace

CTreeNode::CTreeNode(std::string name) : m_strName(std::move(name)) {
    m_tvItem.mask =
        TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM | TVIF_STATE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    // The pointer aims into m_strName's buffer, so it must be reset whenever the string is
    // replaced, as SetName does.
    m_tvItem.pszText = m_strName.data();
    m_tvItem.cchTextMax = kTextMax;
    // A node keeps its address after its unique_ptr moves into the tree, so this stays valid as
    // item data.
    m_tvItem.lParam = reinterpret_cast<LPARAM>(this);
}

BOOL CTreeNode::Enable(BOOL) {
    return FALSE;
}

void CTreeNode::SetTreeItem(CNodeTree* pTree, HTREEITEM hItem) {
    m_pTree = pTree;
    m_hItem = hItem;
}

void CTreeNode::SetName(std::string name) {
    m_strName = std::move(name);
    m_tvItem.pszText = m_strName.data();
}

void CTreeNode::SetImage(int image) {
    m_tvItem.iImage = image;
    m_tvItem.iSelectedImage = image;
}

CToolshedDoc* CTreeNode::GetDocument() const {
    return m_pTree == nullptr ? nullptr : &m_pTree->GetDocument();
}

void CTreeNode::ShowMessage(const std::string& text) const {
    if (m_pTree != nullptr)
        m_pTree->GetDocument().Messages().MessageBox(text, MB_OK);
}

CTreeNode* CTreeNode::AddChild(std::unique_ptr<CTreeNode> child) {
    if (m_pTree == nullptr)
        return nullptr;
    TVINSERTSTRUCT insert;
    insert.hParent = m_hItem;
    insert.hInsertAfter = TVI_LAST;
    // The child's description is copied into the insertion, including its lParam, which points to
    // the child.
    insert.item = child->m_tvItem;
    HTREEITEM item = m_pTree->InsertItem(&insert);
    child->SetTreeItem(m_pTree, item);
    CTreeNode* added = m_pTree->AdoptNode(std::move(child));
    // Scrolls to a newly detected plug-in and expands its parents so it can be seen.
    if (added->m_bNew)
        m_pTree->EnsureVisible(item);
    return added;
}

std::vector<CTreeNode*> CTreeNode::GetChildNodes() const {
    std::vector<CTreeNode*> children;
    if (m_pTree == nullptr)
        return children;
    for (HTREEITEM item = m_pTree->GetChildItem(m_hItem); item != nullptr;
         item = m_pTree->GetNextSiblingItem(item)) {
        // Items with no node behind them are skipped.
        if (CTreeNode* node = m_pTree->GetNode(item))
            children.push_back(node);
    }
    return children;
}

void CTreeNode::ExpandAll(BOOL bExpand) {
    if (m_pTree == nullptr)
        return;
    m_pTree->Expand(m_hItem, bExpand ? TVE_EXPAND : TVE_COLLAPSE);
    for (CTreeNode* child : GetChildNodes())
        child->ExpandAll(bExpand);
}

void CTreeNode::AddCheckBox(UINT overlay) {
    // State image 1 is the unchecked box; the bold bit is in the mask but not in the state, which
    // clears bold.
    m_tvItem.state = INDEXTOSTATEIMAGEMASK(1) | INDEXTOOVERLAYMASK(overlay);
    m_tvItem.stateMask = TVIS_STATEIMAGEMASK | TVIS_BOLD | (overlay != 0 ? TVIS_OVERLAYMASK : 0);
    m_bCheckable = true;
}

void CTreeNode::ShowEnabledState(BOOL bEnabled) {
    if (m_pTree == nullptr)
        return;
    if (m_bCheckable)
        m_pTree->SetCheck(m_hItem, bEnabled);
    // TVIS_CUT ghosts the item while disabled and is cleared when enabled.
    m_pTree->SetItemState(m_hItem, bEnabled ? 0 : TVIS_CUT, TVIS_CUT);
}

CSize CTreeNode::DrawTextStep(CDC* pDC, const std::string& text, COLORREF color, CRect& r, int dx,
                              int dy) const {
    const COLORREF oldColor = pDC->SetTextColor(color);
    CRect measured = r;
    // Measured on a copy so that DT_CALCRECT does not change r; only the width is kept, for the
    // page extent.
    pDC->DrawText(text, measured, DT_CALCRECT | DT_NOCLIP);
    const int height = pDC->DrawText(text, r, DT_EXPANDTABS);
    pDC->SetTextColor(oldColor);
    r.OffsetRect(0, height + dy);
    r.left += dx;
    return {measured.Width(), height + dy};
}

CSize CTreeNode::DrawInfo(CDC* pDC, BOOL bDetailed) {
    pDC->SetBkColor(pDC->GetSysColor(COLOR_WINDOW));
    pDC->DrawIcon(15, 10, GetIconId());
    const CFontSpec oldFont = pDC->SelectFont(CFontSpec::FromPixels(20, FW_BOLD, "Arial"));
    const CRect client = pDC->GetClientRect();
    const LONG width = client.Width();
    const LONG height = client.Height();
    CRect headingRect{55, 15, width - 10, height - 10};
    const int headingHeight = pDC->DrawText(GetTypeName(), headingRect, DT_NOCLIP);
    // The listing starts 30 pixels below the heading's height; with a 20-pixel heading line, top
    // is 50.
    const LONG top = headingHeight + 30;

    pDC->SelectFont(CFontSpec::FromPoints(90, "Arial"));
    CRect r{15, top, width, height - 10};
    PropertyList properties;
    if (bDetailed)
        GetDetailedProperties(properties);
    else
        GetProperties(properties);
    // The height starts at top, so it covers the heading as well as the pairs.
    CSize extent{0, top};
    for (const auto& [label, value] : properties) {
        // With a negative gap, the label's step moves r down by its height minus 15 and right by
        // 160. With 15-pixel lines the value therefore starts on the label's row. After a two-line
        // value, r goes 30 + 15 = 45 down and back left, and cy grows by 0 + 45.
        const CSize labelStep = DrawTextStep(pDC, label, kLabelColor, r, kValueIndent, -kLineGap);
        const CSize valueStep = DrawTextStep(pDC, value, kValueColor, r, -kValueIndent, kLineGap);
        extent.cy += labelStep.cy + valueStep.cy;
        // Label widths are not counted; only each value's width plus the margin.
        extent.cx = std::max(extent.cx, valueStep.cx + kPageWidthMargin);
    }
    pDC->SelectFont(oldFont);
    return extent;
}
