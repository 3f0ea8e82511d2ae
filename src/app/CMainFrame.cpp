/*
 * Builds and runs the main window. The constructor makes the panes, menus and status bar and links
 * the two views to each other and to the document; the destructor unlinks them and deletes the
 * panes before the model goes. RememberLayoutIn restores the size and the column bar from
 * settings; when the bar has no saved state, the first show sizes the columns from the frame's
 * width. Closing asks the document through the command runner and stores the layout only when the
 * document agrees.
 */
#include "app/CMainFrame.h"

#include "app/AppImages.h"
#include "app/CCaptionPanel.h"
#include "app/CInfoPane.h"
#include "app/CTreeModel.h"
#include "app/CTreePane.h"
#include "engine/CToolshedDoc.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>
#include <utility>

namespace {

constexpr const char* kGeometryKey = "frame/geometry";
constexpr const char* kColumnsKey = "frame/columns";

// A column of the splitter: its caption over its pane; the caption row has no bar to drag.
QWidget* Column(CCaptionPanel* caption, QWidget* pane, int minimumWidth) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(caption);
    layout->addWidget(pane, 1);
    column->setMinimumWidth(minimumWidth);
    // The pane's own minimum is cleared so that the column's minimum width alone limits how far
    // the bar can go.
    pane->setMinimumSize(0, 0);
    return column;
}

} // namespace

CMainFrame::CMainFrame(CToolshedDoc& doc, IWebSettingsDialog& webSettings, IUrlOpener& opener,
                       CommandRunner run)
    : m_doc(doc), m_opener(opener), m_run(std::move(run)), m_leftView(doc, webSettings, opener) {
    // Without a runner, commands run at once.
    if (!m_run)
        m_run = [](const std::function<void()>& command) { command(); };
    setObjectName("LWBToolshedMainWnd");
    setWindowTitle(kMainFrameTitle);
    setWindowIcon(ApplicationIcon());
    CreatePanes();
    CreateMenus();
    CreateStatusBar();
    m_doc.AddView(&m_leftView);
    m_doc.AddView(&m_infoView);
    // Called after CreateMenus, so the actions it updates exist.
    UpdateCommandUI();
}

CMainFrame::~CMainFrame() {
    // The panes go first, while the views and the model they show are still there; then the
    // tree's nodes, while the model still follows the control.
    m_doc.RemoveView(&m_infoView);
    m_doc.RemoveView(&m_leftView);
    // takeCentralWidget releases the splitter from the window; deleting it deletes the columns,
    // captions and panes inside it.
    delete takeCentralWidget();
    m_leftView.SetInfoView(nullptr);
    m_leftView.OnDestroy();
    m_pModel.reset();
}

void CMainFrame::CreatePanes() {
    // The model wraps the tree view's control and image lists and has to exist before CTreePane,
    // which is built on it.
    m_pModel = std::make_unique<CTreeModel>(m_leftView.GetTreeCtrl(), m_leftView.GetImageLists());
    m_pTreeCaption = new CCaptionPanel;
    m_pTreeCaption->setObjectName("treeCaption");
    m_pInfoCaption = new CCaptionPanel;
    m_pInfoCaption->setObjectName("infoCaption");
    m_pTreePane = new CTreePane(m_leftView, *m_pModel);
    m_pInfoPane = new CInfoPane(m_infoView);

    m_pColumns = new QSplitter(Qt::Horizontal);
    m_pColumns->setObjectName("columnSplitter");
    // Together with the minimum widths set in Column, this keeps the bar from closing either
    // column.
    m_pColumns->setChildrenCollapsible(false);
    m_pColumns->addWidget(Column(m_pTreeCaption, m_pTreePane, kTreeColumnMinimum));
    m_pColumns->addWidget(Column(m_pInfoCaption, m_pInfoPane, kInfoColumnMinimum));
    // The information column takes what the frame gains or loses.
    m_pColumns->setStretchFactor(0, 0);
    m_pColumns->setStretchFactor(1, 1);
    setCentralWidget(m_pColumns);

    m_pTreeCaption->SetCaption("Larkspur Workbench Installations");
    m_pInfoCaption->SetCaption("Properties");
    m_pTreePane->setFocus();

    m_infoView.SetTreeView(&m_leftView);
    m_leftView.SetInfoView(&m_infoView);
    connect(m_pTreePane, &CTreePane::contextMenuRequested, this, &CMainFrame::ShowContextMenu);
    connect(m_pInfoPane, &CInfoPane::contextMenuRequested, this, &CMainFrame::ShowContextMenu);
    // Command states follow the tree's caret and are refreshed whenever it moves.
    connect(m_pModel.get(), &CTreeModel::caretChanged, this, &CMainFrame::UpdateCommandUI);
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("statusBar");
    auto* ready = new QLabel(tr("Ready"));
    ready->setObjectName("messagePane");
    bar->addWidget(ready, 1);
    // Qt does not tell the lock keys' states, so the indicators stay greyed.
    for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
        auto* label = new QLabel(indicator);
        label->setObjectName(QStringLiteral("indicator%1").arg(indicator));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setEnabled(false);
        bar->addPermanentWidget(label);
    }
}

int CMainFrame::InitialTreeColumnWidth(int frameWidth) {
    const int half = static_cast<int>(frameWidth * 0.5);
    // A frame 1000 wide gives a half of 500 and a tree column of 454, truncated at each step.
    return static_cast<int>(half * 0.9090909090909091);
}

void CMainFrame::PlaceColumns() {
    const int frameWidth = frameGeometry().width();
    const int tree = InitialTreeColumnWidth(frameWidth);
    // The information column gets the rest but never less than kInfoColumnMinimum: a frame 1000
    // wide leaves it 546. The flag keeps later shows from undoing the user's placement of the bar.
    m_pColumns->setSizes({tree, std::max(kInfoColumnMinimum, frameWidth - tree)});
    m_bColumnsPlaced = true;
}

void CMainFrame::RememberLayoutIn(QSettings* settings) {
    m_pSettings = settings;
    if (m_pSettings == nullptr)
        return;
    // On the first start the window takes three quarters of the screen, as a desktop's default
    // placement gives; the contents' own size is far too small for the tree and the page.
    if (!restoreGeometry(m_pSettings->value(kGeometryKey).toByteArray()))
        resize(screen()->availableGeometry().size() * 3 / 4);
    // restoreState fails on an empty or invalid array, as on the first start, which leaves the
    // columns for showEvent to place.
    m_bColumnsPlaced = m_pColumns->restoreState(m_pSettings->value(kColumnsKey).toByteArray());
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Placed at show rather than in RememberLayoutIn, so a window given no settings gets its
    // columns placed too.
    if (!m_bColumnsPlaced)
        PlaceColumns();
}

void CMainFrame::OnInitialUpdate() {
    m_leftView.OnInitialUpdate();
    m_infoView.OnInitialUpdate();
    UpdateCommandUI();
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Any other title is put back; the title set here equals kMainFrameTitle, so the change event
    // it raises ends the loop.
    if (event->type() == QEvent::WindowTitleChange && windowTitle() != kMainFrameTitle)
        setWindowTitle(kMainFrameTitle);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The save-modified step may wait for the user, so it goes through the runner; the close goes
    // ahead only when it returns true, and only then is the layout stored.
    m_run([this] { m_bClosing = m_doc.SaveModified(); });
    event->setAccepted(m_bClosing);
    if (m_bClosing && m_pSettings != nullptr) {
        m_pSettings->setValue(kGeometryKey, saveGeometry());
        m_pSettings->setValue(kColumnsKey, m_pColumns->saveState());
    }
}

void CMainFrame::ActivateNextPane() {
    // With two panes, next and previous both move focus to the other one.
    if (m_pTreePane->hasFocus())
        m_pInfoPane->setFocus(Qt::TabFocusReason);
    else
        m_pTreePane->setFocus(Qt::TabFocusReason);
}

void ActivateWindow(QWidget* window) {
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    // An open modal dialog is raised over the window, so it is not left hidden behind it.
    if (QWidget* popup = QApplication::activeModalWidget(); popup && popup != window) {
        popup->raise();
        popup->activateWindow();
    }
}
