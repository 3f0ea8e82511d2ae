#pragma once
// The main window. For now a plain frame with the program's commands; closing it runs the
// document's save-modified step.

#include <QMainWindow>
#include <functional>

class CToolshedDoc;
class QCloseEvent;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // Runs a command of the document that may wait for the user; the program runs such commands
    // one at a time with the requests of later starts.
    using CommandRunner = std::function<void(const std::function<void()>&)>;

    explicit CMainFrame(CToolshedDoc& doc, CommandRunner run = nullptr);

    // The user agreed to close the window; the program is ending.
    bool IsClosing() const { return m_bClosing; }

signals:
    void saveRequested();
    void refreshRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CToolshedDoc& m_doc;
    CommandRunner m_run;
    bool m_bClosing = false;
};

// Restores `window` if minimised and brings it, and then its open modal dialog if any, to the
// front.
void ActivateWindow(QWidget* window);
