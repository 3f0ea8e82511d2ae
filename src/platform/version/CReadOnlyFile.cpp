/*
 * Wraps a read-only descriptor for bounded reads: Open accepts only regular files and records
 * their size at that moment, and ReadAt serves ranges inside that size with pread, which takes its
 * own offset and leaves the descriptor's position alone.
 */
#include "platform/version/CReadOnlyFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CReadOnlyFile::~CReadOnlyFile() {
    if (m_fd >= 0)
        close(m_fd);
}

int CReadOnlyFile::Open(const std::string& path) {
    // Non-blocking so that a FIFO given as a module cannot hang the open.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return errno;
    struct stat info {};
    int error = 0;
    if (fstat(fd, &info) != 0)
        error = errno;
    else if (S_ISDIR(info.st_mode))
        error = EISDIR;
    else if (!S_ISREG(info.st_mode))
        error = EINVAL;
    if (error != 0) {
        close(fd);
        return error;
    }
    // The old descriptor is closed only after the new file passed every check, so a failed Open
    // leaves the earlier file open and usable.
    if (m_fd >= 0)
        close(m_fd);
    m_fd = fd;
    m_size = static_cast<std::uint64_t>(info.st_size);
    return 0;
}

bool CReadOnlyFile::ReadAt(std::uint64_t offset, std::uint64_t size, std::vector<BYTE>& out) const {
    // Comparing size with what remains after offset keeps offset + size from overflowing.
    if (m_fd < 0 || offset > m_size || size > m_size - offset)
        return false;
    out.resize(size);
    std::uint64_t done = 0;
    while (done < size) {
        const ssize_t got =
            pread(m_fd, out.data() + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false; // the file shrank or failed under us
        done += static_cast<std::uint64_t>(got);
    }
    return true;
}
