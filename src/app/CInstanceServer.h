#pragma once
// The running interactive instance listens on a local socket named after its main window class
// and the user; a second start connects, asks it to come to the front (and, for -r, to refresh)
// and ends. Requests are one line, "activate" or "refresh"; the answer "done" comes after the
// request has been carried out. A refresh asked for while another request or command waits for
// the user is carried out after that one, never inside it.

#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class CInstanceServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(bool refresh)>;

    explicit CInstanceServer(Handler handler, QObject* parent = nullptr);

    // "LWBToolshedMainWnd-<user>" in this user's private runtime folder.
    static QString DefaultName();

    // Listens on `name`. Call only while holding the single-instance mutex: a socket left by a
    // crashed instance is removed first.
    bool Listen(const QString& name, QString* why);

    // Asks the instance listening on `name` to activate itself, and to refresh when `refresh`;
    // waits until it has done so. false when no instance listens there.
    static bool ActivateRunningInstance(const QString& name, bool refresh);

    // Runs `command`, one of the program's own (Save, Refresh, closing the window), as a request
    // is run: a refresh asked for while it waits for the user is carried out after it.
    void RunExclusive(const std::function<void()>& command);

private:
    void OnNewConnection();
    void OnRequest(const QPointer<QLocalSocket>& client, bool refresh);
    static void Answer(const QPointer<QLocalSocket>& client);

    QLocalServer m_server;
    Handler m_handler;
    // A request or command is being run; refreshes asked for meanwhile wait in m_deferred.
    bool m_bBusy = false;
    std::vector<QPointer<QLocalSocket>> m_deferred;
};
