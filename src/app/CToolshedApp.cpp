/*
 * Builds and wires the interactive program. InitInstance starts the instance server first, so a
 * failed listen ends the program before any window exists. It then creates the document, the Web
 * Settings dialog, the frame and the layout settings, connects the frame's About, Save and Refresh
 * requests, loads the first document and shows the frame. Document commands run inside the
 * server's RunExclusive, both the app's own Save and Refresh and those the frame issues. Starts of
 * later instances arrive as activation requests through the server's callback.
 */
#include "app/CToolshedApp.h"

#include "app/AppImages.h"
#include "app/CAboutDlg.h"
#include "app/CInstanceServer.h"
#include "app/CMainFrame.h"
#include "app/CQtWebSettingsDialog.h"
#include "cli/CModeRunner.h"
#include "engine/CToolshedDoc.h"
#include "engine/HelpPath.h"

#include <QFileInfo>
#include <QSettings>
#include <cstdio>
#include <functional>

CToolshedApp::CToolshedApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("Toolshed");
    setApplicationVersion(TOOLSHED_VERSION);
    setWindowIcon(ApplicationIcon());
}

// Explicit resets fix the teardown order. The server goes first, so its callback, which uses the
// frame, cannot run on a destroyed frame. The dialog and the document outlive the frame they were
// handed to. The QSettings object is left to member destruction, after all four.
CToolshedApp::~CToolshedApp() {
    // The frame refers to the document; the document frees the engine.
    m_pServer.reset();
    m_pFrame.reset();
    m_pWebSettings.reset();
    m_pDoc.reset();
}

std::optional<int> CToolshedApp::InitInstance(const QString& socketPath) {
    m_pServer =
        std::make_unique<CInstanceServer>([this](bool refresh) { OnActivateRequest(refresh); });
    // A failed listen prints the reason to stderr and returns the exit code before any document or
    // window exists.
    if (QString why; !m_pServer->Listen(socketPath, &why)) {
        std::fprintf(stderr, "toolshed: cannot listen on %s: %s\n", qPrintable(socketPath),
                     qPrintable(why));
        return kExitEngineFailure;
    }

    m_pDoc = std::make_unique<CToolshedDoc>(m_messages);
    // The dialog is parented to the frame once the frame exists.
    m_pWebSettings = std::make_unique<CQtWebSettingsDialog>(nullptr, m_messages);
    m_pFrame = std::make_unique<CMainFrame>(
        *m_pDoc, *m_pWebSettings, m_opener,
        [this](const std::function<void()>& command) { m_pServer->RunExclusive(command); });
    m_pSettings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                              "toolshed", "toolshed");
    // The dialog gets its parent only now that the frame exists.
    m_pWebSettings->SetParent(m_pFrame.get());
    m_pFrame->RememberLayoutIn(m_pSettings.get());
    connect(m_pFrame.get(), &CMainFrame::aboutRequested, this,
            [this] { ShowAboutBox(m_pFrame.get()); });
    connect(m_pFrame.get(), &CMainFrame::saveRequested, this, &CToolshedApp::OnFileSave);
    connect(m_pFrame.get(), &CMainFrame::refreshRequested, this, &CToolshedApp::OnFileNew);
    // If the first document cannot be created, the program ends before the frame is set up or
    // shown.
    if (!m_pDoc->OnNewDocument())
        return kExitEngineFailure;
    m_pFrame->OnInitialUpdate();

    m_pFrame->show();
    // The help file is chosen by testing candidate paths on disk, and is handed to the frame after
    // it is shown.
    m_strHelpFilePath =
        ChooseHelpFile(applicationFilePath().toStdString(), [](const std::string& path) {
            return QFileInfo::exists(QString::fromStdString(path));
        });
    m_pFrame->SetHelpFile(m_strHelpFilePath);
    return std::nullopt;
}

int CToolshedApp::Run(const QString& socketPath) {
    // An exit code from InitInstance is returned without entering the event loop.
    if (const std::optional<int> exitCode = InitInstance(socketPath))
        return *exitCode;
    return exec();
}

void CToolshedApp::OnFileNew() {
    m_pServer->RunExclusive([this] { m_pDoc->OnFileNew(); });
}

void CToolshedApp::OnFileSave() {
    m_pServer->RunExclusive([this] { m_pDoc->OnFileSave(); });
}

void CToolshedApp::OnActivateRequest(bool refresh) {
    // A start that comes while the window closes has nothing left to show or refresh.
    if (m_pFrame->IsClosing())
        return;
    // The window is brought forward first; a refresh, if asked for, follows as a normal Refresh
    // command.
    ActivateWindow(m_pFrame.get());
    if (refresh)
        OnFileNew();
}
