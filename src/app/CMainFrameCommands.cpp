// The main frame's command table, menus and context menus.

#include "app/CInfoPane.h"
#include "app/CMainFrame.h"
#include "app/CTreePane.h"
#include "app/MainMenu.h"
#include "engine/CToolshedDoc.h"
#include "platform/Opener.h"
#include "platform/UrlOpener.h"
#include "views/CommandIds.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <set>

namespace {

// Commands that call the engine: greyed while no engine is loaded (a failed load during
// Refresh or Save); Refresh tries again.
bool NeedsEngine(UINT id) {
    // Built once, on the first call.
    static const std::set<UINT> kEngineCommands = {
        ID_FILE_SAVE,    ID_ENABLE,      ID_DISABLE,        ID_WEB_UPDATE,
        ID_WEB_SETTINGS, ID_WEB_SUPPORT, ID_DATABASE_CHECK, ID_PREPARE_LWB,
        ID_LOAD_PLUGINS, ID_UPDATE_LWB,  ID_UNREGISTER_ALL};
    return kEngineCommands.count(id) != 0;
}

// Commands the frame carries out itself; they are enabled without asking the tree view.
bool IsFrameCommand(UINT id) {
    switch (id) {
    case ID_VIEW_ADVANCED:
    case ID_FILE_SAVE:
    case ID_FILE_NEW:
    case ID_APP_ABOUT:
    case ID_APP_EXIT:
    case ID_HELP_FINDER:
    case ID_VIEW_STATUS_BAR:
    case ID_NEXT_PANE:
    case ID_PREV_PANE:
        return true;
    default:
        return false;
    }
}

// The first accelerator with that id; an empty sequence when there is none, which leaves the
// action with no shortcut.
QKeySequence AcceleratorOf(UINT id) {
    for (const CAccelerator& accelerator : Accelerators()) {
        if (accelerator.nId == id)
            return accelerator.keys;
    }
    return {};
}

} // namespace

void CMainFrame::CreateMenus() {
    for (const CMenuEntry& popup : MainMenu()) {
        QMenu* menu = menuBar()->addMenu(QString::fromStdString(popup.strText));
        AddMenuEntries(menu, popup.popup, true);
        // Each time a menu opens, its items' states are refreshed first.
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
    }
    // Accelerators of commands in no menu.
    for (const CAccelerator& accelerator : Accelerators()) {
        // Commands in a menu got this shortcut there; a second action with the same keys would
        // make the shortcut ambiguous, and Qt then triggers neither.
        if (m_actions.count(accelerator.nId) != 0)
            continue;
        auto* action = new QAction(this);
        action->setShortcut(accelerator.keys);
        const UINT id = accelerator.nId;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        // Added to the window, so its shortcut works though the action is in no menu.
        addAction(action);
        m_actions[id] = action;
    }
}

void CMainFrame::AddMenuEntries(QMenu* menu, const std::vector<CMenuEntry>& entries,
                                bool mainMenu) {
    for (const CMenuEntry& entry : entries) {
        // An entry with no id and no text is a separator; one with no id but a text is a submenu,
        // filled the same way.
        if (entry.nId == 0 && entry.strText.empty()) {
            menu->addSeparator();
            continue;
        }
        if (entry.nId == 0) {
            AddMenuEntries(menu->addMenu(QString::fromStdString(entry.strText)), entry.popup,
                           mainMenu);
            continue;
        }
        const UINT id = entry.nId;
        QAction* action = menu->addAction(QString::fromStdString(entry.strText));
        action->setStatusTip(QString::fromStdString(CommandPrompt(id)));
        action->setEnabled(IsCommandEnabled(id));
        // Only these two commands show a check mark.
        action->setCheckable(id == ID_VIEW_ADVANCED || id == ID_VIEW_STATUS_BAR);
        action->setChecked(IsCommandChecked(id));
        // A context menu deletes itself once hidden, which can happen inside a dialog the
        // command opens; so its commands run after the menu has returned.
        connect(
            action, &QAction::triggered, this, [this, id] { OnCommand(id); },
            mainMenu ? Qt::AutoConnection : Qt::QueuedConnection);
        // Only main-menu items are kept in m_actions and get shortcuts; a context menu's items
        // keep the states they had when it was built.
        if (mainMenu) {
            action->setShortcut(AcceleratorOf(id));
            m_actions[id] = action;
        }
    }
}

QAction* CMainFrame::Action(UINT id) const {
    const auto action = m_actions.find(id);
    return action == m_actions.end() ? nullptr : action->second;
}

bool CMainFrame::IsCommandEnabled(UINT id) const {
    // The engine test comes first, so Save is greyed with no engine loaded although the frame
    // handles it.
    if (NeedsEngine(id) && !m_doc.IsEngineLoaded())
        return false;
    return IsFrameCommand(id) || m_leftView.IsCommandEnabled(id);
}

bool CMainFrame::IsCommandChecked(UINT id) const {
    if (id == ID_VIEW_ADVANCED)
        return m_infoView.IsDetailed() != FALSE;
    if (id == ID_VIEW_STATUS_BAR)
        return !statusBar()->isHidden();
    return false;
}

void CMainFrame::UpdateCommandUI() {
    // Accelerator-only actions are included, so their shortcuts are disabled along with their
    // greyed commands.
    for (const auto& [id, action] : m_actions) {
        action->setEnabled(IsCommandEnabled(id));
        if (action->isCheckable())
            action->setChecked(IsCommandChecked(id));
    }
}

bool CMainFrame::OnCommand(UINT id) {
    // Checked again here because a shortcut or a queued context-menu item can arrive after the
    // command's state has changed.
    if (!IsCommandEnabled(id))
        return false;
    switch (id) {
    case ID_VIEW_ADVANCED:
        m_infoView.OnViewAdvanced();
        break;
    case ID_FILE_SAVE:
        emit saveRequested();
        break;
    case ID_FILE_NEW:
        emit refreshRequested();
        break;
    case ID_APP_ABOUT:
        emit aboutRequested();
        break;
    case ID_APP_EXIT:
        close();
        break;
    case ID_HELP_FINDER:
        OnHelpFinder();
        break;
    case ID_VIEW_STATUS_BAR:
        statusBar()->setVisible(statusBar()->isHidden());
        break;
    case ID_NEXT_PANE:
    case ID_PREV_PANE:
        ActivateNextPane();
        break;
    default:
        // Every other command goes to the tree view, through the runner.
        m_run([this, id] { m_leftView.OnCommand(id); });
        break;
    }
    // Any command can change what is enabled or checked, so every state is refreshed after it; a
    // rejected command returns before this.
    UpdateCommandUI();
    return true;
}

void CMainFrame::OnHelpFinder() {
    IMessageService& messages = m_doc.Messages();
    // An empty path or a missing file shows a message and opens nothing.
    if (m_strHelpFile.empty() || !QFileInfo::exists(QString::fromStdString(m_strHelpFile))) {
        messages.MessageBox("The help file " + m_strHelpFile +
                                " is missing. Reinstall Toolshed to get it back.",
                            MB_OK);
        return;
    }
    // A failed open reports the opener's reason.
    if (const CStatus opened = m_opener.Open(FileUrl(m_strHelpFile)); !opened)
        messages.MessageBox("Unable to open the help file " + m_strHelpFile + ": " + opened.Why(),
                            MB_OK);
}

void CMainFrame::ShowContextMenu(UINT menuId, const QPoint& globalPos) {
    const std::vector<CMenuEntry>& entries = ContextMenu(menuId);
    // A menu id with no entries shows no menu.
    if (entries.empty())
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("contextMenu%1").arg(menuId));
    AddMenuEntries(menu, entries, false);
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    // popup returns at once; the menu deletes itself once hidden, and its items' commands, being
    // queued, run after that.
    menu->popup(globalPos);
}
