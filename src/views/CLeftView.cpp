/*
 * Builds and drives the tree of installations. BuildTree reads each installation record from the
 * document and inserts a sorted root node. It then gives that node its web settings, its Build
 * Tools branch and the plugins that match it. Selection changes repaint the info view. OnCommand
 * and IsCommandEnabled route menu commands to handlers that act on the selected node or on its
 * installation root. Check-box clicks change the state image and the node's enabled state
 * together.
 */
#include "views/CLeftView.h"

#include "buildtools/CToolsetReadScope.h"
#include "engine/CToolshedDoc.h"
#include "nodes/CLwbNode.h"
#include "nodes/CPluginGrpNode.h"
#include "nodes/CPluginNode.h"
#include "platform/AsciiCase.h"
#include "platform/version/CVersionCacheScope.h"
#include "views/BuildToolsBranch.h"
#include "views/CCatInfoView.h"
#include "views/CommandIds.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <string_view>
#include <vector>

namespace {

// Shown by OnDatabaseCheck; only a Yes goes on to the check.
constexpr const char* kDatabaseCheckQuestion =
    "This feature performs an internal\n"
    "database check and should only be used if the registry\n"
    "has been manually customized.\n\n"
    "Are you sure you want to continue?";

// A linear search with exact, case-sensitive string comparison.
bool Contains(const std::list<std::string>& items, const std::string& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

// The text an engine wrote into a buffer, even one it left unterminated.
std::string_view BufferText(const char* buffer, std::size_t size) {
    // strnlen stops at size, so an unterminated buffer yields all size bytes.
    return std::string_view(buffer, strnlen(buffer, size));
}

} // namespace

CLeftView::CLeftView(CToolshedDoc& doc, IWebSettingsDialog& webSettings, IUrlOpener& opener)
    : m_tree(doc, webSettings, opener) {
    // The view observes its own tree for its whole life; the destructor removes it.
    m_tree.AddObserver(this);
}

CLeftView::~CLeftView() {
    m_tree.RemoveObserver(this);
}

void CLeftView::OnInitialUpdate() {
    CreateImageLists();
    // The earlier build's nodes go with their items: nothing refers to them any more.
    DeleteAllNodes();
    m_dwStyle |=
        TVS_LINESATROOT | TVS_HASLINES | TVS_HASBUTTONS | TVS_SHOWSELALWAYS | TVS_DISABLEDRAGDROP;
    BuildTree();
}

void CLeftView::CreateImageLists() {
    m_imageLists.icons.assign(kImageListIcons.begin(), kImageListIcons.end());
    m_imageLists.overlays.assign(kImageOverlays.begin(), kImageOverlays.end());
    m_imageLists.nStateBitmap = kCheckBoxBitmap;
    m_imageLists.nStateImages = kCheckBoxImages;
}

void CLeftView::BuildTree() {
    // Each module is read once for all the installations that show it, and so are the tool sets
    // that every installation's Build Tools branch shows.
    const CVersionCacheScope versions;
    const CToolsetReadScope toolsets;
    CToolshedDoc& doc = GetDocument();
    HTREEITEM expand = nullptr;
    const int count = doc.iGetCatalogCount(kCatalogInstallations);
    // Each record's links in turn: a read fills the nodes of the last one instead of allocating
    // thousands anew, and the installation node keeps a set of them.
    std::list<std::string> links;
    for (int i = 0; i < count; ++i) {
        CCatalogRecord record;
        // The list read last time is lent to this record, so the read can refill it.
        record.m_links.swap(links);
        // Zero-filled, so BufferText stops at the engine's text even when the read fails.
        char key[kCatalogKeySize] = {};
        DWORD keySize = kCatalogKeySize;
        // A refused read shows the installation with an empty record.
        if (!doc.bGetCatalogByNdx(kCatalogInstallations, i, &keySize, key, &record))
            record.m_links.clear();
        // links takes the read list back, and the node is given it. The next iteration lends the
        // same storage again.
        links.swap(record.m_links);
        // The name is copied before record is moved into the node.
        const std::string name = record.m_strDisplayName;
        // TVI_SORT keeps the roots sorted; a null result skips this installation.
        auto* install = static_cast<CLwbNode*>(m_tree.InsertRootNode(
            std::make_unique<CLwbNode>(name, std::move(record),
                                       std::string(BufferText(key, sizeof key)), links),
            TVI_SORT));
        if (install == nullptr)
            continue;
        ReadWebSettings(*install);
        AddBuildTools(install);
        AddPlugins(install);
        // When several installations are current, the last one is the one expanded and selected.
        if (install->IsCurrent())
            expand = install->GetTreeItem();
    }
    // Plugin entries are shared only within one build, so the next build starts from an empty
    // table.
    m_buildEntries.clear();
    if (expand != nullptr) {
        m_tree.Expand(expand, TVE_EXPAND);
        m_tree.SelectItem(expand);
    }
}

// Reads once. On failure it calls bWebStartup for the key and reads again with buffers as large as
// the sizes the engine reported. A reported size above kWebSettingSize becomes the new length; a
// smaller one keeps kWebSettingSize.
void CLeftView::ReadWebSettings(CLwbNode& install) const {
    CToolshedDoc& doc = GetDocument();
    const char* key = install.GetEntry().m_strKey.c_str();
    BOOL bAutoLaunch = FALSE;
    int nDays = 0;
    DWORD urlBaseSize = kWebSettingSize;
    DWORD sectionSize = kWebSettingSize;
    std::vector<char> urlBase(urlBaseSize, '\0');
    std::vector<char> section(sectionSize, '\0');
    if (!doc.bWebGetSetting(key, &bAutoLaunch, &nDays, &urlBaseSize, urlBase.data(), &sectionSize,
                            section.data())) {
        doc.bWebStartup(key, 1);
        // A text that did not fit is read whole the second time, never cut short.
        urlBase.assign(std::max(urlBaseSize, kWebSettingSize), '\0');
        section.assign(std::max(sectionSize, kWebSettingSize), '\0');
        urlBaseSize = static_cast<DWORD>(urlBase.size());
        sectionSize = static_cast<DWORD>(section.size());
        // The second result is not checked; buffers the engine left zeroed give empty strings.
        doc.bWebGetSetting(key, &bAutoLaunch, &nDays, &urlBaseSize, urlBase.data(), &sectionSize,
                           section.data());
    }
    install.SetWebSettings(bAutoLaunch, nDays,
                           std::string(BufferText(urlBase.data(), urlBase.size())),
                           std::string(BufferText(section.data(), section.size())));
}

void CLeftView::AddBuildTools(CLwbNode* pInstall) {
    AddBuildToolsBranch(*pInstall);
}

void CLeftView::AddPlugins(CLwbNode* pInstall) {
    // All plugin records are read again for each installation, so N installations and M plugins
    // make N×M reads.
    const int count = GetDocument().iGetCatalogCount(kCatalogPlugins);
    // One record for all the reads: the engine sets every member, in the storage of the last.
    CCatalogRecord record;
    std::string key;
    for (int i = 0; i < count; ++i) {
        // A failed read leaves a default record, which is still tested against the installation.
        GetPluginRecord(i, key, record);
        if (PluginMatchesInstallation(record, pInstall->GetEntry()))
            AddPluginNode(i, key, record, pInstall);
    }
}

BOOL CLeftView::GetPluginRecord(int index, std::string& key, CCatalogRecord& record) const {
    char buffer[kCatalogKeySize] = {};
    DWORD size = kCatalogKeySize;
    const BOOL result =
        GetDocument().bGetCatalogByNdx(kCatalogPlugins, index, &size, buffer, &record);
    // Reset so a failed read does not pass on the previous plugin's data.
    if (!result)
        record = CCatalogRecord();
    key.assign(BufferText(buffer, sizeof buffer));
    return result;
}

BOOL CLeftView::PluginMatchesInstallation(const CCatalogRecord& plugin,
                                          const CCatalogRecord& install) {
    // Example: an installation at version 2.0 never takes a plugin that needs 2.5.
    if (install.m_dVersion < plugin.m_dVersion)
        return FALSE;
    // "*" on either side matches every processor.
    if (Contains(plugin.m_processors, "*") || Contains(install.m_processors, "*"))
        return TRUE;
    // Otherwise the two records must share at least one processor name, compared exactly.
    for (const std::string& isa : install.m_processors) {
        if (Contains(plugin.m_processors, isa))
            return TRUE;
    }
    return FALSE;
}

void CLeftView::AddPluginNode(int index, const std::string& key, const CCatalogRecord& record,
                              CLwbNode* pInstall) {
    // Indexed by catalog position; the table grows to cover the index.
    const auto slot = static_cast<std::size_t>(index);
    if (slot >= m_buildEntries.size())
        m_buildEntries.resize(slot + 1);
    std::shared_ptr<const CCatalogEntry>& entry = m_buildEntries[slot];
    // An entry made for an earlier installation in this build is reused when its key and record
    // are equal, so those installations share one entry.
    if (entry == nullptr || entry->m_strKey != key ||
        !(static_cast<const CCatalogRecord&>(*entry) == record))
        entry = std::make_shared<const CCatalogEntry>(record, key);
    pInstall->AddPlugin(
        std::make_unique<CPluginNode>(StripBraceSuffix(record.m_strDisplayName), entry));
}

std::string CLeftView::StripBraceSuffix(const std::string& name) {
    // "Name{x}" becomes "Name"; a name without a brace is returned whole.
    return name.substr(0, name.find('{'));
}

void CLeftView::OnDestroy() {
    DeleteAllNodes();
}

void CLeftView::DeleteAllNodes() {
    m_tree.DeleteAllNodes();
}

void CLeftView::OnSelectionChanged(HTREEITEM, HTREEITEM) {
    if (m_pInfoView == nullptr)
        return;
    // The repaint comes first, then OnUpdate invalidates the window.
    m_pInfoView->RedrawWindow();
    m_pInfoView->OnUpdate();
}

void CLeftView::RepaintInfoView() const {
    if (m_pInfoView != nullptr)
        m_pInfoView->RedrawWindow();
}

CTreeNode* CLeftView::GetSelectedNode() const {
    return m_tree.GetNode(m_tree.GetSelectedItem());
}

CTreeNode* CLeftView::GetSelectedRootNode() const {
    HTREEITEM item = m_tree.GetSelectedItem();
    if (item == nullptr)
        return nullptr;
    // Climbs parent links until the root item.
    while (HTREEITEM parent = m_tree.GetParentItem(item))
        item = parent;
    return m_tree.GetNode(item);
}

CLwbNode* CLeftView::GetSelectedInstallation() const {
    // Null with no selection or when the root is not an installation.
    return dynamic_cast<CLwbNode*>(GetSelectedRootNode());
}

BOOL CLeftView::IsSelectedEnabled(BOOL bChecked) const {
    const CTreeNode* node = GetSelectedNode();
    if (node == nullptr || !node->IsCheckable())
        return FALSE;
    const bool checked = m_tree.GetCheck(node->GetTreeItem()) != FALSE;
    // TRUE when the check state equals bChecked, so Enable is offered only for unchecked nodes and
    // Disable only for checked ones.
    return checked == (bChecked != FALSE) ? TRUE : FALSE;
}

BOOL CLeftView::IsSelectedCheckable() const {
    const CTreeNode* node = GetSelectedNode();
    return node != nullptr && node->IsCheckable() ? TRUE : FALSE;
}

BOOL CLeftView::IsSelectedPluginOrGroup(BOOL bCheckableToo) const {
    if (!IsSelectedKindOf<CPluginNode>() && !IsSelectedKindOf<CPluginGrpNode>())
        return FALSE;
    return bCheckableToo ? IsSelectedCheckable() : TRUE;
}

BOOL CLeftView::IsSelectedInstallation() const {
    return IsSelectedKindOf<CLwbNode>();
}

BOOL CLeftView::EnableItem(HTREEITEM item, BOOL bEnable) {
    if (item == nullptr)
        item = m_tree.GetSelectedItem();
    if (item == nullptr)
        return FALSE;
    CTreeNode* node = m_tree.GetNode(item);
    return node == nullptr ? FALSE : node->Enable(bEnable);
}

void CLeftView::ShowSelectedHelp() {
    if (CTreeNode* node = GetSelectedNode())
        node->ShowHelp();
}

HTREEITEM CLeftView::SelectedParent() const {
    const HTREEITEM selected = m_tree.GetSelectedItem();
    // The selected item's siblings are what the sort commands reorder.
    return selected == nullptr ? nullptr : m_tree.GetParentItem(selected);
}

void CLeftView::SortSelectedAscending() {
    m_tree.SortChildren(SelectedParent());
}

void CLeftView::SortSelectedDescending() {
    TVSORTCB sort;
    sort.hParent = SelectedParent();
    sort.lpfnCompare = CompareNamesDescending;
    // Passes the view so the comparer can read item states from its tree.
    sort.lParam = reinterpret_cast<LPARAM>(this);
    m_tree.SortChildrenCB(&sort);
}

void CLeftView::SortSelectedByEnabled() {
    TVSORTCB sort;
    sort.hParent = SelectedParent();
    sort.lpfnCompare = CompareEnabledFirst;
    sort.lParam = reinterpret_cast<LPARAM>(this);
    m_tree.SortChildrenCB(&sort);
}

// Each item's lParam is taken as its CTreeNode. The arguments are swapped to reverse the order.
int CLeftView::CompareNamesDescending(LPARAM lParam1, LPARAM lParam2, LPARAM) {
    const auto* node1 = reinterpret_cast<const CTreeNode*>(lParam1);
    const auto* node2 = reinterpret_cast<const CTreeNode*>(lParam2);
    return CompareIgnoringAsciiCase(node2->GetName(), node1->GetName());
}

int CLeftView::CompareEnabledFirst(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort) {
    const auto* view = reinterpret_cast<const CLeftView*>(lParamSort);
    const auto enabled = [view](LPARAM lParam) {
        const auto* node = reinterpret_cast<const CTreeNode*>(lParam);
        // State image 1 is the off box, as in ToggleCheckBox; any other index counts as enabled.
        return STATEIMAGEINDEX(
                   view->m_tree.GetItemState(node->GetTreeItem(), TVIS_STATEIMAGEMASK)) != 1;
    };
    const bool enabled1 = enabled(lParam1);
    const bool enabled2 = enabled(lParam2);
    if (enabled1 == enabled2)
        return 0;
    // Enabled items come first; two items of the same kind compare equal.
    return enabled1 ? -1 : 1;
}

void CLeftView::ExpandAllRoots(BOOL bExpand) {
    for (HTREEITEM item = m_tree.GetRootItem(); item != nullptr;
         item = m_tree.GetNextSiblingItem(item)) {
        if (CTreeNode* node = m_tree.GetNode(item))
            node->ExpandAll(bExpand);
    }
}

void CLeftView::WebUpdateSelected() {
    if (CLwbNode* install = GetSelectedInstallation())
        install->WebUpdate();
}

void CLeftView::WebSupportSelected() {
    if (CLwbNode* install = GetSelectedInstallation())
        install->WebSupport();
}

void CLeftView::WebSettingsSelected() {
    CLwbNode* install = GetSelectedInstallation();
    // The info view is repainted only when the dialog reports a change.
    if (install != nullptr && install->EditWebSettings())
        RepaintInfoView();
}

void CLeftView::OnPrepareLwb() {
    // Only installations have a key to prepare; the command may arrive with anything selected.
    const auto* install = dynamic_cast<const CLwbNode*>(GetSelectedNode());
    IMessageService& messages = GetDocument().Messages();
    if (install == nullptr) {
        messages.MessageBox("You must select a LWB Installation first", MB_OK);
        return;
    }
    if (GetDocument().bPrepareLWB(install->GetEntry().m_strKey.c_str())) {
        messages.MessageBox("LWB Successfully Prepared.", MB_OK);
        // A successful prepare clears the modified flag, while a database check sets it.
        GetDocument().SetModifiedFlag(FALSE);
    } else {
        messages.MessageBox("LWB Preparation failed!", MB_OK);
    }
}

void CLeftView::OnUpdateLwb() {
    auto* install = dynamic_cast<CLwbNode*>(GetSelectedNode());
    if (install != nullptr && install->Update())
        RepaintInfoView();
}

void CLeftView::OnUnRegisterAll() {
    GetDocument().vUnRegAllPlgN();
}

void CLeftView::OnDatabaseCheck() {
    // No and Cancel both do nothing.
    if (GetDocument().Messages().MessageBox(kDatabaseCheckQuestion, MB_YESNOCANCEL) == IDYES)
        DatabaseCheck();
}

BOOL CLeftView::DatabaseCheck() {
    const auto* install = dynamic_cast<const CLwbNode*>(GetSelectedNode());
    if (install == nullptr)
        return FALSE;
    const std::string location = install->GetLocationText();
    const std::string version = install->GetVersionText();
    if (!GetDocument().bSetupLWB(location.c_str(), version.c_str()))
        return FALSE;
    GetDocument().SetModifiedFlag(TRUE);
    return TRUE;
}

void CLeftView::OnClick(CPoint point) {
    TVHITTESTINFO hit;
    hit.pt = point;
    m_tree.HitTest(&hit);
    // Only a click on an item's state icon toggles its box.
    if ((hit.flags & TVHT_ONITEMSTATEICON) == 0 || hit.hItem == nullptr)
        return;
    ToggleCheckBox(hit.hItem);
}

BOOL CLeftView::ToggleCheckBox(HTREEITEM item) {
    const UINT mask = TVIS_STATEIMAGEMASK | TVIS_BOLD;
    // Image 1 becomes 2 and enables the node; any other image becomes 1 and disables it. TVIS_BOLD
    // is in the mask, so the update also clears bold.
    const UINT image = STATEIMAGEINDEX(m_tree.GetItemState(item, mask)) == 1 ? 2 : 1;
    // When the node refuses, the box keeps its image.
    if (!EnableItem(item, image == 2 ? TRUE : FALSE))
        return FALSE;
    m_tree.SetItemState(item, INDEXTOSTATEIMAGEMASK(image), mask);
    return TRUE;
}

UINT CLeftView::OnRClick(CPoint point) {
    TVHITTESTINFO hit;
    hit.pt = point;
    const HTREEITEM item = m_tree.HitTest(&hit);
    // The item under the cursor is selected first; a miss passes null.
    m_tree.SelectItem(item);
    // 0 means no context menu.
    return item == nullptr ? 0 : IDR_TREE_CONTEXT;
}

BOOL CLeftView::OnCommand(UINT nId) {
    switch (nId) {
    case ID_ENABLE:
        EnableItem(nullptr, TRUE);
        break;
    case ID_DISABLE:
        EnableItem(nullptr, FALSE);
        break;
    case ID_SORT_ASCENDING:
        SortSelectedAscending();
        break;
    case ID_SORT_DESCENDING:
        SortSelectedDescending();
        break;
    case ID_SORT_BY_ENABLED:
        SortSelectedByEnabled();
        break;
    case ID_EXPAND_ALL:
    case ID_COLLAPSE_ALL:
        ExpandAllRoots(nId == ID_EXPAND_ALL ? TRUE : FALSE);
        break;
    case ID_WEB_UPDATE:
        WebUpdateSelected();
        break;
    case ID_WEB_SETTINGS:
        WebSettingsSelected();
        break;
    case ID_WEB_SUPPORT:
        WebSupportSelected();
        break;
    case ID_HELP_PLUGIN:
        ShowSelectedHelp();
        break;
    case ID_DATABASE_CHECK:
        OnDatabaseCheck();
        break;
    case ID_PREPARE_LWB:
    // Load Plugins runs the same handler as Prepare.
    case ID_LOAD_PLUGINS:
        OnPrepareLwb();
        break;
    case ID_INSTALL_LWB:
        OnInstallLwb();
        break;
    case ID_UPDATE_LWB:
        OnUpdateLwb();
        break;
    case ID_UNREGISTER_ALL:
        OnUnRegisterAll();
        break;
    default:
        // FALSE tells the caller that this view did not handle the command.
        return FALSE;
    }
    return TRUE;
}

BOOL CLeftView::IsCommandEnabled(UINT nId) const {
    switch (nId) {
    case ID_ENABLE:
        return IsSelectedEnabled(FALSE);
    case ID_DISABLE:
        return IsSelectedEnabled(TRUE);
    case ID_SORT_BY_ENABLED:
        return IsSelectedPluginOrGroup(TRUE);
    case ID_HELP_PLUGIN:
        return IsSelectedPluginOrGroup(FALSE);
    case ID_DATABASE_CHECK:
    case ID_PREPARE_LWB:
    case ID_LOAD_PLUGINS:
    case ID_UPDATE_LWB:
        return IsSelectedInstallation();
    case ID_SORT_ASCENDING:
    case ID_SORT_DESCENDING:
    case ID_EXPAND_ALL:
    case ID_COLLAPSE_ALL:
    case ID_WEB_UPDATE:
    case ID_WEB_SETTINGS:
    case ID_WEB_SUPPORT:
    case ID_INSTALL_LWB:
    case ID_UNREGISTER_ALL:
        // These stay enabled with any selection or none; their handlers check for an installation
        // where they need one.
        return TRUE;
    default:
        return FALSE;
    }
}
