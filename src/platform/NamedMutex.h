#pragma once
// Named mutexes that only mark processes, as CreateMutex marks them on Windows. Each name is a
// lock file in this user's runtime folder, held with flock: the kernel drops the lock when the
// holder ends, so a crashed holder leaves nothing that still counts.

#include "platform/Result.h"

#include <string>

// $XDG_RUNTIME_DIR/toolshed, else toolshed-<uid> in the temporary folder; created private to this
// user. Fails when no such folder can be made or trusted.
CResult<std::string> PrivateRuntimeFolder();

class NamedMutex {
public:
    NamedMutex() = default;
    NamedMutex(NamedMutex&& other) noexcept;
    NamedMutex& operator=(NamedMutex&& other) noexcept;
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;
    ~NamedMutex();

    // Creates the mutex `name`. When another holder (another process, or another NamedMutex of
    // this one) has it, the result is valid, AlreadyExisted() is true and this object does not
    // hold it. On failure the result is not valid and Error() says why.
    static NamedMutex Create(const std::string& name);

    bool IsValid() const { return m_fd >= 0; }
    bool AlreadyExisted() const { return m_bAlreadyExisted; }
    const std::string& Error() const { return m_strError; }

private:
    int m_fd = -1;
    bool m_bAlreadyExisted = false;
    std::string m_strError;
};
