#pragma once
// The interactive program: the instance server, the document, the main window and the
// application's own commands (Save, Refresh). Created in the window module once the program has
// found no running instance and holds the single-instance mutex.

#include "app/CQtMessageService.h"
#include "platform/UrlOpener.h"

#include <QApplication>
#include <memory>
#include <optional>
#include <string>

class CInstanceServer;
class CMainFrame;
class CQtWebSettingsDialog;
class CToolshedDoc;
class QSettings;

class CToolshedApp : public QApplication {
    Q_OBJECT
public:
    CToolshedApp(int& argc, char** argv);
    ~CToolshedApp() override;

    // The start-up of the window, with the instance server listening at `socketPath`: the exit
    // code when the program is to end here, nothing when the message loop is to run.
    std::optional<int> InitInstance(const QString& socketPath);
    // InitInstance, then the message loop.
    int Run(const QString& socketPath);

    // Refresh: save-modified step, new-document step, views rebuilt.
    void OnFileNew();
    // Save: pending values written, engine reloaded.
    void OnFileSave();

    const std::string& HelpFilePath() const { return m_strHelpFilePath; }

private:
    void OnActivateRequest(bool refresh);

    CQtMessageService m_messages;
    CSystemUrlOpener m_opener;
    std::unique_ptr<CQtWebSettingsDialog> m_pWebSettings;
    std::unique_ptr<QSettings> m_pSettings;
    std::unique_ptr<CToolshedDoc> m_pDoc;
    std::unique_ptr<CMainFrame> m_pFrame;
    std::unique_ptr<CInstanceServer> m_pServer;
    std::string m_strHelpFilePath;
};
