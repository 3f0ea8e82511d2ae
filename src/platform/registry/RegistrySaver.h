#pragma once
// Saves changes into a registry file without losing anyone else's: under an exclusive lock on
// the file's folder it reads the file as it is now, applies only the given changes and replaces
// the file atomically (temporary file beside it, synced, renamed over it, folder synced). A
// process killed at any moment leaves the old file or the new one. A file that cannot be read
// is never overwritten, and neither is one whose Wine prefix has a running wine server.

#include "platform/Status.h"
#include "platform/WinTypes.h"

#include <functional>
#include <string>
#include <vector>

struct RegistryChange {
    std::u16string m_strKeyPath; // below the root, names separated by backslashes
    std::u16string m_strValueName;
    DWORD m_dwType = 0;
    std::string m_data;
};

enum class RegistrySaveStage {
    Waiting, // another save holds the lock; this one waits for it
    Locked,  // the lock is held, nothing written yet
    Written, // the temporary file is complete and synced, not yet renamed
    Renamed, // the new file is in place
};

class RegistrySaver {
public:
    explicit RegistrySaver(std::string path) : m_strPath(std::move(path)) {}

    // Where wine servers keep their folders (see WineServerProbe); "/tmp" unless a test says.
    void SetWineTempRoot(std::string root) { m_strWineTempRoot = std::move(root); }
    // Called at each stage of a save, so that a test can stop the process there.
    void SetStageHook(std::function<void(RegistrySaveStage)> hook) { m_hook = std::move(hook); }
    // Syncs the folder after the rename instead of fsync, so that a test can make that fail.
    void SetFolderSync(std::function<int(int fd)> sync) { m_folderSync = std::move(sync); }

    // Applies the changes to the file as it is on disk now. A change whose key no longer exists is
    // dropped, as a write to a deleted key is on Windows. When no change alters the file nothing
    // is written. `wrote`, when given, tells whether a new file was written. A failure's code is
    // the Win32 error for the registry calls. When the new file is in place but its folder could
    // not be synced, the save succeeds with a warning that says so.
    CStatus Save(const std::vector<RegistryChange>& changes, bool* wrote = nullptr);

private:
    CStatus SaveLocked(const std::string& path, int folderFd,
                       const std::vector<RegistryChange>& changes, bool& wrote);
    CStatus WriteReplacement(const std::string& path, int folderFd, const std::string& text);
    void Stage(RegistrySaveStage stage) const;

    std::string m_strPath;
    std::string m_strWineTempRoot = "/tmp";
    std::function<void(RegistrySaveStage)> m_hook;
    std::function<int(int fd)> m_folderSync;
};
