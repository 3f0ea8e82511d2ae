/*
 * Writes a new file by way of a sibling ".writing" file. WriteAll pushes the bytes out;
 * WriteNewFileDurably syncs, closes and renames that file into place, then syncs the containing
 * folder so the rename itself is recorded. Failure texts join the failed step with strerror's
 * wording.
 */
#include "platform/DurableFile.h"

#include "platform/FilePath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::string Failure(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

} // namespace

int WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // A write of zero bytes with text still left would loop forever, so it is reported as EIO.
        if (n == 0)
            return EIO;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

std::string WriteNewFileDurably(const std::string& path, std::string_view text) {
    const std::string temporary = path + ".writing";
    // A temporary left by an interrupted earlier run would make the O_EXCL open fail, so it is
    // removed first.
    unlink(temporary.c_str());
    const int fd =
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return Failure("cannot create " + temporary, errno);
    int failed = WriteAll(fd, text);
    if (!failed && fsync(fd) != 0)
        failed = errno;
    // close runs even after a failed write so the descriptor is always released, but its error
    // counts only when nothing failed before.
    if (close(fd) != 0 && !failed)
        failed = errno;
    if (!failed && rename(temporary.c_str(), path.c_str()) != 0)
        failed = errno;
    if (failed) {
        unlink(temporary.c_str());
        return Failure("cannot write " + path, failed);
    }
    // For "a/b.txt" the folder is "a/"; a bare name gives "" and the working directory "." is
    // synced instead.
    std::string folder = SplitPath(path).directory;
    if (const int dir =
            open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        (void)fsync(dir);
        close(dir);
    }
    return {};
}
