#pragma once
// The interactive program: single instance, the document, the main window and the application's
// own commands (Save, Refresh). Created only once the command-line mode has decided that the
// program goes on interactively.

#include "app/CQtMessageService.h"
#include "platform/NamedMutex.h"

#include <QApplication>
#include <memory>
#include <optional>
#include <string>

class CInstanceServer;
class CMainFrame;
class CToolshedDoc;

class CToolshedApp : public QApplication {
    Q_OBJECT
public:
    CToolshedApp(int& argc, char** argv);
    ~CToolshedApp() override;

    // The start-up after the command-line mode: the exit code when the program is to end here,
    // nothing when the message loop is to run.
    std::optional<int> InitInstance(bool refreshRequested);
    // InitInstance, then the message loop.
    int Run(bool refreshRequested);

    // Refresh: save-modified step, new-document step, views rebuilt.
    void OnFileNew();
    // Save: pending values written, engine reloaded.
    void OnFileSave();

    const std::string& HelpFilePath() const { return m_strHelpFilePath; }

private:
    void OnActivateRequest(bool refresh);

    bool m_bRefreshRequested = false;
    CQtMessageService m_messages;
    NamedMutex m_mutex;
    std::unique_ptr<CToolshedDoc> m_pDoc;
    std::unique_ptr<CMainFrame> m_pFrame;
    std::unique_ptr<CInstanceServer> m_pServer;
    std::string m_strHelpFilePath;
};
