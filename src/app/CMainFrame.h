#pragma once
// The main window. For now a plain frame with the program's commands; closing it runs the
// document's save-modified step.

#include <QMainWindow>

class CToolshedDoc;
class QCloseEvent;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(CToolshedDoc& doc);

signals:
    void saveRequested();
    void refreshRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CToolshedDoc& m_doc;
};

// Restores `window` if minimised and brings it, and then its open modal dialog if any, to the
// front.
void ActivateWindow(QWidget* window);
