#pragma once
// The tree view's logic, free of any window: it builds the tree of installations, their Build
// Tools branches and plug-ins from the engine's catalog on every initial update, and carries the
// tree's commands with their update rules, the check-box click and the right-click rule. The
// window that shows it follows GetTreeCtrl() as an observer, answers its hit tests, draws from
// GetImageLists() and GetStyle(), and feeds it clicks and commands.

#include "engine/IDocumentView.h"
#include "nodes/CNodeTree.h"
#include "views/TreeImageLists.h"

#include <memory>
#include <string>
#include <vector>

class CCatalogEntry;
class CCatalogRecord;
class CCatInfoView;
class CLwbNode;
class CToolshedDoc;
class IUrlOpener;
class IWebSettingsDialog;

// Window styles of the tree.
constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_DISABLEDRAGDROP = 0x0010;
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;

class CLeftView : public IDocumentView, private ITreeObserver {
public:
    CLeftView(CToolshedDoc& doc, IWebSettingsDialog& webSettings, IUrlOpener& opener);
    ~CLeftView() override;
    CLeftView(const CLeftView&) = delete;
    CLeftView& operator=(const CLeftView&) = delete;

    // The information pane to repaint when the selection changes; null for none.
    void SetInfoView(CCatInfoView* pInfoView) { m_pInfoView = pInfoView; }
    CNodeTree& GetTreeCtrl() { return m_tree; }
    const CNodeTree& GetTreeCtrl() const { return m_tree; }
    CToolshedDoc& GetDocument() const { return m_tree.GetDocument(); }
    const CTreeImageLists& GetImageLists() const { return m_imageLists; }
    DWORD GetStyle() const { return m_dwStyle; }

    // Building the tree.
    // Image lists, an empty control with the earlier build's nodes freed, the styles, the build.
    void OnInitialUpdate() override;
    void CreateImageLists();
    void BuildTree();
    void AddBuildTools(CLwbNode* pInstall);
    void AddPlugins(CLwbNode* pInstall);
    // The plug-in of that catalog index; the record stays empty when the engine refuses.
    BOOL GetPluginRecord(int index, std::string& key, CCatalogRecord& record) const;
    static BOOL PluginMatchesInstallation(const CCatalogRecord& plugin,
                                          const CCatalogRecord& install);
    // The plug-in read at catalog index `index`.
    void AddPluginNode(int index, const std::string& key, const CCatalogRecord& record,
                       CLwbNode* pInstall);
    // The name up to its first "{".
    static std::string StripBraceSuffix(const std::string& name);
    // The window is going away.
    void OnDestroy();
    void DeleteAllNodes();

    // The selection.
    CTreeNode* GetSelectedNode() const;
    // The installation that holds the selection; null without one.
    CTreeNode* GetSelectedRootNode() const;
    template <class Node> BOOL IsSelectedKindOf() const {
        return dynamic_cast<const Node*>(GetSelectedNode()) != nullptr ? TRUE : FALSE;
    }
    // Checkable, and checked (bChecked) or unchecked.
    BOOL IsSelectedEnabled(BOOL bChecked) const;
    BOOL IsSelectedCheckable() const;
    BOOL IsSelectedPluginOrGroup(BOOL bCheckableToo) const;
    BOOL IsSelectedInstallation() const;

    // Operations; those that need a selection do nothing without one.
    // item null: the selection. The node's Enable; the check box is the node's business.
    BOOL EnableItem(HTREEITEM item, BOOL bEnable);
    void ShowSelectedHelp();
    // The selection's siblings (the top level without a selection), not their subtrees.
    void SortSelectedAscending();
    void SortSelectedDescending();
    void SortSelectedByEnabled();
    static int CompareNamesDescending(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
    static int CompareEnabledFirst(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
    void ExpandAllRoots(BOOL bExpand);
    void WebUpdateSelected();
    void WebSupportSelected();
    void WebSettingsSelected();
    void OnPrepareLwb();
    void OnInstallLwb() {}
    void OnUpdateLwb();
    void OnUnRegisterAll();
    // Asks first; only Yes goes on to DatabaseCheck.
    void OnDatabaseCheck();
    // TRUE when the engine checked the selected installation.
    BOOL DatabaseCheck();

    // Mouse, at a point of the control's client area.
    // Toggles the check box under the point when the node agrees.
    void OnClick(CPoint point);
    // What a click on the item's check box does: the node's Enable with the other state, and
    // the box toggled when the node agreed. Returns whether it did.
    BOOL ToggleCheckBox(HTREEITEM item);
    // Selects the item under the point (none: clears the selection) and returns the context
    // menu to show there, or 0.
    UINT OnRClick(CPoint point);

    // The tree's commands (CommandIds.h): FALSE for an id that is not one of them.
    BOOL OnCommand(UINT nId);
    // The update rule of a tree command; FALSE for other ids.
    BOOL IsCommandEnabled(UINT nId) const;

private:
    void OnSelectionChanged(HTREEITEM oldItem, HTREEITEM newItem) override;
    void ReadWebSettings(CLwbNode& install) const;
    void RepaintInfoView() const;
    HTREEITEM SelectedParent() const;
    CLwbNode* GetSelectedInstallation() const;

    CCatInfoView* m_pInfoView = nullptr;
    CNodeTree m_tree;
    CTreeImageLists m_imageLists;
    DWORD m_dwStyle = 0;
    // While a build runs: by catalog index, the entry the plug-in's nodes share as long as the
    // engine gives the same key and record for each installation.
    std::vector<std::shared_ptr<const CCatalogEntry>> m_buildEntries;
};
