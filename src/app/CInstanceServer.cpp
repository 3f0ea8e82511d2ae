#include "app/CInstanceServer.h"

#include "platform/NamedMutex.h"

#include <QLocalSocket>
#include <QPointer>
#include <pwd.h>
#include <unistd.h>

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
            // The handler may run a modal loop in which the client goes away.
            const QPointer<QLocalSocket> guard(socket);
            if (request == "activate" || request == "refresh")
                m_handler(request == "refresh");
            if (!guard)
                return;
            socket->write("done\n");
            socket->flush();
            socket->disconnectFromServer();
        });
    }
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
