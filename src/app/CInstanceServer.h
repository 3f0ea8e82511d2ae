#pragma once
// The running interactive instance's side of cli/RunningInstance.h: it listens on the Unix
// socket there, and carries out each request of a later start before it answers. A refresh asked
// for while another request or command waits for the user is carried out after that one, never
// inside it.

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

    // Listens at the socket path `path`. Call only while holding the single-instance mutex: a
    // socket left by a crashed instance is removed first.
    bool Listen(const QString& path, QString* why);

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
