#include "platform/NamedMutex.h"

#include "platform/Paths.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

std::string SystemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Makes `path` if it is missing and accepts it only as a folder of this user that nobody else
// may write to, so that no other user can plant or hold our lock files.
CStatus EnsurePrivateFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return CStatus::Error(SystemError("cannot create", path));
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return CStatus::Error(SystemError("cannot inspect", path));
    if (!S_ISDIR(info.st_mode) || info.st_uid != getuid() || (info.st_mode & 0077) != 0)
        return CStatus::Error(path + " is not a private folder of this user");
    return CStatus::Ok();
}

// Fails when there is no temporary folder either.
CResult<std::string> BaseFolder() {
    if (const std::string runtime = EnvironmentValue("XDG_RUNTIME_DIR"); !runtime.empty())
        return runtime + "/toolshed";
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error)
        return CStatus::Error("no temporary folder: " + error.message());
    return temp.string() + "/toolshed-" + std::to_string(getuid());
}

// A mutex name may hold any character but "/" cannot be part of a file name.
std::string LockFileName(const std::string& name) {
    std::string file = name;
    for (char& c : file) {
        if (c == '/')
            c = '_';
    }
    return file + ".lock";
}

} // namespace

CResult<std::string> PrivateRuntimeFolder() {
    CResult<std::string> folder = BaseFolder();
    if (!folder)
        return folder;
    if (CStatus made = EnsurePrivateFolder(folder.Value()); !made)
        return made;
    return folder;
}

NamedMutex::NamedMutex(NamedMutex&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_bAlreadyExisted(other.m_bAlreadyExisted),
      m_strError(std::move(other.m_strError)) {}

NamedMutex& NamedMutex::operator=(NamedMutex&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_bAlreadyExisted = other.m_bAlreadyExisted;
        m_strError = std::move(other.m_strError);
    }
    return *this;
}

NamedMutex::~NamedMutex() {
    // Closing the descriptor releases the lock; the file stays, since removing it would race
    // with a process that has just opened it.
    if (m_fd >= 0)
        close(m_fd);
}

NamedMutex NamedMutex::Create(const std::string& name) {
    NamedMutex mutex;
    const CResult<std::string> folder = PrivateRuntimeFolder();
    if (!folder) {
        mutex.m_strError = folder.Status().Why();
        return mutex;
    }
    const std::string path = folder.Value() + "/" + LockFileName(name);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        mutex.m_strError = SystemError("cannot open", path);
        return mutex;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            mutex.m_strError = SystemError("cannot lock", path);
            close(fd);
            return mutex;
        }
        mutex.m_bAlreadyExisted = true;
    }
    mutex.m_fd = fd;
    return mutex;
}
