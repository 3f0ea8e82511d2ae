#include "cli/RunningInstance.h"

#include "platform/NamedMutex.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Bounds the connection and the sending of the request, should the instance's backlog be full.
constexpr int kConnectTimeoutSeconds = 2;
// A refresh may wait for the user to answer "Do you want to save changes?"; do not hang forever
// on an instance that never answers.
constexpr auto kReplyTimeout = std::chrono::minutes(2);

std::string UserName() {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name)
        return pw->pw_name;
    return std::to_string(getuid());
}

class Socket {
public:
    Socket() : m_fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
    ~Socket() {
        if (m_fd >= 0)
            close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int Fd() const { return m_fd; }

private:
    int m_fd;
};

bool Connect(const Socket& socket, const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socket.Fd() < 0 || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const timeval timeout{kConnectTimeoutSeconds, 0};
    setsockopt(socket.Fd(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    return connect(socket.Fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool SendLine(const Socket& socket, std::string_view text) {
    std::string line(text);
    line += '\n';
    std::size_t sent = 0;
    while (sent < line.size()) {
        const ssize_t n = send(socket.Fd(), line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads until the answer's line feed, the end of the connection or the timeout.
void AwaitAnswer(const Socket& socket) {
    const auto deadline = std::chrono::steady_clock::now() + kReplyTimeout;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return;
        pollfd wait{socket.Fd(), POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return;
        char buffer[64];
        const ssize_t n = recv(socket.Fd(), buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || std::memchr(buffer, '\n', static_cast<std::size_t>(n)))
            return;
    }
}

} // namespace

CResult<std::string> InstanceSocketPath() {
    const CResult<std::string> folder = PrivateRuntimeFolder();
    if (!folder)
        return folder.Status();
    std::string path = folder.Value() + "/LWBToolshedMainWnd-" + UserName();
    if (path.size() >= sizeof(sockaddr_un::sun_path))
        return CStatus::Error("the socket path " + path +
                              " is too long; set XDG_RUNTIME_DIR to a shorter folder");
    return path;
}

bool ActivateRunningInstance(const std::string& socketPath, bool refresh) {
    const Socket socket;
    if (!Connect(socket, socketPath))
        return false;
    // An instance that accepted the connection is there, whether or not it answers.
    if (SendLine(socket, refresh ? kRefreshRequest : kActivateRequest))
        AwaitAnswer(socket);
    return true;
}
