#pragma once
// The main window: the caption row over the tree pane and the information pane, the column bar
// between them, the status bar, the main menu with its accelerators, the context menus, and the
// command table that hands each command to the tree view, the information view or the
// application. Its title never changes. Closing it runs the document's save-modified step.

#include "views/CCatInfoView.h"
#include "views/CLeftView.h"
#include "views/ContextMenus.h"

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <string>

class CCaptionPanel;
class CInfoPane;
class CToolshedDoc;
class CTreeModel;
class CTreePane;
class IUrlOpener;
class IWebSettingsDialog;
class QAction;
class QCloseEvent;
class QLabel;
class QMenu;
class QSettings;
class QSplitter;

constexpr const char* kMainFrameTitle = "Larkspur Workbench Toolshed";
constexpr int kTreeColumnMinimum = 50;
constexpr int kInfoColumnMinimum = 60;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // Runs a command of the document that may wait for the user; the program runs such commands
    // one at a time with the requests of later starts.
    using CommandRunner = std::function<void(const std::function<void()>&)>;

    CMainFrame(CToolshedDoc& doc, IWebSettingsDialog& webSettings, IUrlOpener& opener,
               CommandRunner run = nullptr);
    ~CMainFrame() override;

    // The tree column's first width in a frame that wide; the information column takes the rest.
    static int InitialTreeColumnWidth(int frameWidth);

    // Restores the window's size and the column bar from `settings` and keeps them there when
    // the window closes; without it the first start's figures are used.
    void RememberLayoutIn(QSettings* settings);
    // The views' initial update, after the document's new-document step.
    void OnInitialUpdate();
    void SetHelpFile(std::string path) { m_strHelpFile = std::move(path); }

    // The command table: FALSE when the command is unknown or greyed.
    bool OnCommand(UINT id);
    bool IsCommandEnabled(UINT id) const;
    bool IsCommandChecked(UINT id) const;
    // The menu items' and accelerators' enabled and checked states, after the update rules.
    void UpdateCommandUI();
    // Context menu 129 or 130 at a point of the screen; its commands go through the table.
    void ShowContextMenu(UINT menuId, const QPoint& globalPos);

    CLeftView& LeftView() { return m_leftView; }
    CCatInfoView& InfoView() { return m_infoView; }
    CTreePane* TreePane() const { return m_pTreePane; }
    CInfoPane* InfoPane() const { return m_pInfoPane; }
    // The main menu's item for a command; null for none.
    QAction* Action(UINT id) const;

    // The user agreed to close the window; the program is ending.
    bool IsClosing() const { return m_bClosing; }

signals:
    void saveRequested();
    void refreshRequested();
    void aboutRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreatePanes();
    void CreateMenus();
    void CreateStatusBar();
    void AddMenuEntries(QMenu* menu, const std::vector<CMenuEntry>& entries, bool mainMenu);
    void PlaceColumns();
    void OnHelpFinder();
    void ActivateNextPane();

    CToolshedDoc& m_doc;
    IUrlOpener& m_opener;
    CommandRunner m_run;
    CLeftView m_leftView;
    CCatInfoView m_infoView;
    std::unique_ptr<CTreeModel> m_pModel;
    QSplitter* m_pColumns = nullptr;
    CCaptionPanel* m_pTreeCaption = nullptr;
    CCaptionPanel* m_pInfoCaption = nullptr;
    CTreePane* m_pTreePane = nullptr;
    CInfoPane* m_pInfoPane = nullptr;
    std::map<UINT, QAction*> m_actions;
    QSettings* m_pSettings = nullptr;
    bool m_bColumnsPlaced = false;
    bool m_bClosing = false;
    std::string m_strHelpFile;
};

// Restores `window` if minimised and brings it, and then its open modal dialog if any, to the
// front.
void ActivateWindow(QWidget* window);
