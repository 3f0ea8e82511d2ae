/*
 * Carries out a save in three layers. Save takes an exclusive flock on the file's folder,
 * SaveLocked refuses while a wine server runs for the prefix and otherwise reloads the file and
 * applies the changes, and WriteReplacement writes a temporary file beside it and renames it over
 * the original. The FolderLock holds the lock from before the reload until after the rename, so
 * two saves never interleave their reads and writes. Every failure before the rename leaves the
 * file as it was.
 */
#include "platform/registry/RegistrySaver.h"

#include "platform/DurableFile.h"
#include "platform/FilePath.h"
#include "platform/registry/FileTime.h"
#include "platform/registry/RegistryFile.h"
#include "platform/registry/RegistryStatus.h"
#include "platform/registry/WineServerProbe.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// `error` is the errno of the call that failed, taken before anything else can change errno.
CStatus IoError(const std::string& path, const std::string& what, int error) {
    return RegistryFailure(path, what + ": " + std::strerror(error) + "; the file was not changed",
                           ERROR_REGISTRY_IO_FAILED);
}

// The file a path names, through symbolic links, so that saving replaces the file and keeps the
// link.
std::string ResolvedPath(const std::string& path) {
    // A path that realpath cannot resolve, such as a file that does not exist yet, is used as
    // given.
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved))
        return resolved;
    return path;
}

// 0, or the errno of the call that failed.
int ErrorOf(int result) {
    // Reading errno right after the call keeps later calls such as close or unlinkat from
    // replacing it.
    return result == 0 ? 0 : errno;
}

// Closes the folder descriptor, and with it the lock, when a save ends however it ends.
struct FolderLock {
    int fd;
    ~FolderLock() {
        if (fd >= 0)
            close(fd);
    }
};

} // namespace

void RegistrySaver::Stage(RegistrySaveStage stage) const {
    if (m_hook)
        m_hook(stage);
}

CStatus RegistrySaver::Save(const std::vector<RegistryChange>& changes, bool* wrote) {
    bool written = false;
    if (wrote)
        *wrote = false;
    if (changes.empty())
        return CStatus::Ok();
    const std::string path = ResolvedPath(m_strPath);
    std::string folder = SplitPath(path).directory;
    if (folder.empty())
        folder = ".";
    // The lock is on the folder, not the file, because the rename gives the file a new inode; a
    // lock on the old inode would not hold back a save that opens the new one.
    FolderLock lock{open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (lock.fd < 0) {
        const int failed = errno;
        return IoError(m_strPath, "cannot open its folder", failed);
    }
    // Trying without blocking first reports Waiting only when another process really holds the
    // lock; the blocking call is retried while a signal interrupts it.
    int locked = ErrorOf(flock(lock.fd, LOCK_EX | LOCK_NB));
    if (locked == EWOULDBLOCK) {
        Stage(RegistrySaveStage::Waiting);
        while ((locked = ErrorOf(flock(lock.fd, LOCK_EX))) == EINTR) {
        }
    }
    if (locked != 0)
        return IoError(m_strPath, "cannot lock its folder", locked);
    Stage(RegistrySaveStage::Locked);
    CStatus saved = SaveLocked(path, lock.fd, changes, written);
    if (wrote)
        *wrote = written;
    return saved;
}

CStatus RegistrySaver::SaveLocked(const std::string& path, int folderFd,
                                  const std::vector<RegistryChange>& changes, bool& wrote) {
    if (const pid_t server = WineServerProbe(m_strWineTempRoot).RunningServer(DirectoryOf(path))) {
        // A negative holder means the lock is held but its process id is unknown, so only the
        // number is left out of the message.
        std::string who = server > 0 ? " (process " + std::to_string(server) + ")" : "";
        return RegistryFailure(
            m_strPath,
            "the wine server of this Wine prefix is running" + who +
                " and would overwrite the file when it saves its registry; stop it (wineserver "
                "-k) and save again. The file was not changed",
            ERROR_SHARING_VIOLATION);
    }
    // Reloading under the lock applies the changes to the file as it is now, so values another
    // save wrote meanwhile are kept.
    RegistryLoad current = RegistryFile::Load(path);
    if (!current)
        return CStatus::Error(current.Status().Why() + "; the file was not changed",
                              current.Status().Code());
    const std::uint64_t now = FileTimeNow();
    bool changed = false;
    for (const RegistryChange& change : changes) {
        if (RegistryKey* key = current.Value()->Root().FindPath(change.m_strKeyPath))
            changed |= key->SetValue(change.m_strValueName, change.m_dwType, change.m_data, now);
    }
    if (!changed)
        return CStatus::Ok();
    CStatus written = WriteReplacement(path, folderFd, current.Value()->Serialize());
    wrote = written.IsOk();
    return written;
}

CStatus RegistrySaver::WriteReplacement(const std::string& path, int folderFd,
                                        const std::string& text) {
    const std::string name = SplitPath(path).name;
    // The temporary file sits in the same folder, so the rename stays on one filesystem; for
    // "system.reg" it is ".system.reg.saving".
    const std::string temporary = "." + name + ".saving";
    struct stat old {};
    const bool existed = stat(path.c_str(), &old) == 0;

    // Removing a leftover from a killed save lets O_EXCL insist on a new file, and O_NOFOLLOW
    // refuses a symbolic link under that name.
    unlinkat(folderFd, temporary.c_str(), 0);
    const int fd = openat(folderFd, temporary.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int failed = errno;
        return IoError(m_strPath, "cannot create " + temporary, failed);
    }
    int failed = WriteAll(fd, text);
    // A new file keeps mode 0666 less the umask; an existing one passes on its permission bits,
    // and its owner and group when these differ from the process's.
    if (!failed && existed) {
        failed = ErrorOf(fchmod(fd, old.st_mode & 07777));
        // Only root can give the file back to its owner, and only root needs to.
        if (!failed && (old.st_uid != geteuid() || old.st_gid != getegid()))
            (void)!fchown(fd, old.st_uid, old.st_gid);
    }
    // Syncing before the rename means the name never points at data a power cut could still lose.
    if (!failed)
        failed = ErrorOf(fsync(fd));
    // A failed close can mean lost data, so its error counts unless an earlier one is already
    // recorded.
    const int closed = ErrorOf(close(fd));
    if (!failed)
        failed = closed;
    if (failed) {
        unlinkat(folderFd, temporary.c_str(), 0);
        return IoError(m_strPath, "cannot write " + temporary, failed);
    }
    Stage(RegistrySaveStage::Written);
    if (const int renamed =
            ErrorOf(renameat(folderFd, temporary.c_str(), folderFd, name.c_str()))) {
        unlinkat(folderFd, temporary.c_str(), 0);
        return IoError(m_strPath, "cannot replace it", renamed);
    }
    Stage(RegistrySaveStage::Renamed);
    // The new file is in place: the changes are saved, and a failed sync only weakens that.
    if (const int failed = ErrorOf(m_folderSync ? m_folderSync(folderFd) : fsync(folderFd)))
        return CStatus::Ok().WithWarning(
            m_strPath + ": saved, but its folder could not be synced (" + std::strerror(failed) +
            "), so a power cut may still undo the save");
    return CStatus::Ok();
}
