/*
 * Looks for the lock file a wine server holds for the prefix, first under the prefix owner's
 * folder and then under the current user's, and reports the first holder found.
 */
#include "platform/registry/WineServerProbe.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

pid_t LockHolder(const std::string& lockPath) {
    const int fd = open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    // A lock file that cannot be opened counts as no server.
    if (fd < 0)
        return 0;
    struct flock query {};
    query.l_type = F_WRLCK;
    query.l_whence = SEEK_SET;
    query.l_start = 0;
    query.l_len = 1;
    pid_t holder = 0;
    // F_GETLK asks who would block a write lock on the first byte without taking one; a holder
    // whose process id is not visible (0) becomes -1 so it still counts as running.
    if (fcntl(fd, F_GETLK, &query) == 0 && query.l_type != F_UNLCK)
        holder = query.l_pid > 0 ? query.l_pid : -1;
    close(fd);
    return holder;
}

} // namespace

pid_t WineServerProbe::RunningServer(const std::string& prefixFolder) const {
    struct stat st {};
    if (stat(prefixFolder.c_str(), &st) != 0)
        return 0;
    char serverFolder[64];
    std::snprintf(serverFolder, sizeof serverFolder, "/server-%llx-%llx",
                  static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    // The server runs as the prefix's owner, which Wine insists is the user who starts it.
    for (const uid_t uid : {st.st_uid, getuid()}) {
        const std::string lock =
            m_strTempRoot + "/.wine-" + std::to_string(uid) + serverFolder + "/lock";
        if (const pid_t holder = LockHolder(lock))
            return holder;
    }
    return 0;
}
