#include "app/CMainFrame.h"

#include "engine/CToolshedDoc.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <utility>

CMainFrame::CMainFrame(CToolshedDoc& doc, CommandRunner run) : m_doc(doc), m_run(std::move(run)) {
    if (!m_run)
        m_run = [](const std::function<void()>& command) { command(); };
    setObjectName("LWBToolshedMainWnd");
    setWindowTitle("Toolshed");
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), this,
                    &CMainFrame::saveRequested);
    file->addSeparator();
    file->addAction(tr("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_X), this, &QWidget::close);
    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->addAction(tr("&Refresh"), QKeySequence(Qt::Key_F5), this, &CMainFrame::refreshRequested);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    m_run([this] { m_bClosing = m_doc.SaveModified(); });
    event->setAccepted(m_bClosing);
}

void ActivateWindow(QWidget* window) {
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    if (QWidget* popup = QApplication::activeModalWidget(); popup && popup != window) {
        popup->raise();
        popup->activateWindow();
    }
}
