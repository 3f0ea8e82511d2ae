#include "app/CInstanceServer.h"

#include "cli/RunningInstance.h"

#include <QLocalSocket>
#include <QPointer>
#include <utility>

namespace {

QByteArray Bytes(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

CInstanceServer::CInstanceServer(Handler handler, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)) {
    connect(&m_server, &QLocalServer::newConnection, this, &CInstanceServer::OnNewConnection);
}

bool CInstanceServer::Listen(const QString& path, QString* why) {
    QLocalServer::removeServer(path);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server.listen(path))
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
            const bool refresh = request == Bytes(kRefreshRequest);
            if (refresh || request == Bytes(kActivateRequest))
                OnRequest(socket, refresh);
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
    client->write(Bytes(kRequestDone) + '\n');
    client->flush();
    client->disconnectFromServer();
}
