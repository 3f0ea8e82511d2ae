#include "app/CMainFrame.h"

#include "engine/CToolshedDoc.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>

CMainFrame::CMainFrame(CToolshedDoc& doc) : m_doc(doc) {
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
    if (m_doc.SaveModified())
        event->accept();
    else
        event->ignore();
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
