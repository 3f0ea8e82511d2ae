#include "app/CInstanceServer.h"

#include "platform/NamedMutex.h"

#include <QLocalSocket>
#include <QPointer>
#include <pwd.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int kConnectTimeoutMs = 2000;
// A refresh may wait for the user to answer "Do you want to save changes?"; do not hang forever
// on an instance that never answers.
constexpr int kReplyTimeoutMs = 120000;

QString UserName() {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(getuid());
}

} // namespace

CInstanceServer::CInstanceServer(Handler handler, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)) {
    connect(&m_server, &QLocalServer::newConnection, this, &CInstanceServer::OnNewConnection);
}

QString CInstanceServer::DefaultName() {
    const QString name = "LWBToolshedMainWnd-" + UserName();
    const std::string folder = PrivateRuntimeFolder();
    return folder.empty() ? name : QString::fromStdString(folder) + "/" + name;
}

bool CInstanceServer::Listen(const QString& name, QString* why) {
    QLocalServer::removeServer(name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server.listen(name))
        return true;
    if (why)
        *why = m_server.errorString();
    return false;
}

void CInstanceServer::OnNewConnection() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray request = socket->readLine().trimmed();
            if (request == "activate" || request == "refresh")
                OnRequest(socket, request == "refresh");
            else
                Answer(socket);
        });
    }
}

void CInstanceServer::OnRequest(const QPointer<QLocalSocket>& client, bool refresh) {
    if (m_bBusy) {
        // What is being run waits for the user in a modal loop: come to the front now,
        // and refresh once it is over rather than inside it.
        m_handler(false);
        if (refresh)
            m_deferred.push_back(client);
        else
            Answer(client);
        return;
    }
    RunExclusive([this, &client, refresh] {
        m_handler(refresh);
        Answer(client);
    });
}

void CInstanceServer::RunExclusive(const std::function<void()>& command) {
    if (m_bBusy) {
        // Called from within a request or command, which drains the refreshes when it ends.
        command();
        return;
    }
    m_bBusy = true;
    command();
    while (!m_deferred.empty()) {
        // One refresh serves every start that asked for one meanwhile.
        const std::vector<QPointer<QLocalSocket>> waiting = std::exchange(m_deferred, {});
        m_handler(true);
        for (const QPointer<QLocalSocket>& other : waiting)
            Answer(other);
    }
    m_bBusy = false;
}

void CInstanceServer::Answer(const QPointer<QLocalSocket>& client) {
    // Gone when the client went away during a modal loop of the handler.
    if (!client)
        return;
    client->write("done\n");
    client->flush();
    client->disconnectFromServer();
}

bool CInstanceServer::ActivateRunningInstance(const QString& name, bool refresh) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(refresh ? "refresh\n" : "activate\n");
    socket.waitForBytesWritten(kConnectTimeoutMs);
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState &&
           socket.waitForReadyRead(kReplyTimeoutMs)) {
    }
    return true;
}
