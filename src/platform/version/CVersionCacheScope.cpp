/*
 * Reads each file at most once per identity within the outermost scope. The first scope on a
 * thread becomes the active one and takes a number from a process-wide counter; OpenVersion then
 * either reads fresh or asks that scope. The scope stats the file on each request and rereads it
 * only when its identity changed, and a caller's memo skips the map while both the scope number
 * and the identity still match.
 */
#include "platform/version/CVersionCacheScope.h"

#include <atomic>
#include <sys/stat.h>

namespace {

// Only the outermost scope of a thread is stored here; nested scopes reach it through OpenVersion.
thread_local CVersionCacheScope* t_activeScope = nullptr;
// Scope numbers start at 1 and never repeat, so a memo filled in an ended scope cannot match a
// later one, even one at the same address.
std::atomic<unsigned long long> g_lastScope{0};

std::shared_ptr<const COpenedVersion> ReadVersion(const std::string& path) {
    auto opened = std::make_shared<COpenedVersion>();
    opened->bOpened = opened->version.Open(path);
    return opened;
}

long long Nanoseconds(const timespec& time) {
    return static_cast<long long>(time.tv_sec) * 1000000000LL + time.tv_nsec;
}

} // namespace

CVersionCacheScope::CVersionCacheScope(Mode mode) : m_mode(mode) {
    if (t_activeScope != nullptr)
        return;
    t_activeScope = this;
    m_bActive = true;
    m_nScope = ++g_lastScope;
}

CVersionCacheScope::~CVersionCacheScope() {
    // A nested scope never set the pointer, so only the outermost one clears it.
    if (m_bActive)
        t_activeScope = nullptr;
}

std::shared_ptr<const COpenedVersion> CVersionCacheScope::OpenVersion(const std::string& path) {
    return t_activeScope == nullptr ? ReadVersion(path) : t_activeScope->Lookup(path);
}

const std::shared_ptr<const COpenedVersion>&
CVersionCacheScope::OpenVersion(const std::string& path, CMemo& memo) {
    if (t_activeScope != nullptr)
        return t_activeScope->Lookup(path, memo);
    // Scope 0 is none: the memo serves no later call.
    memo = {0, {}, ReadVersion(path)};
    return memo.version;
}

std::shared_ptr<const COpenedVersion> CVersionCacheScope::Lookup(const std::string& path) {
    const std::optional<CFileIdentity> identity = IdentityNow(path);
    // A file that cannot be examined is read as it is (the read fails the same way).
    return identity ? Entry(path, *identity) : ReadVersion(path);
}

const std::shared_ptr<const COpenedVersion>& CVersionCacheScope::Lookup(const std::string& path,
                                                                        CMemo& memo) {
    const std::optional<CFileIdentity> identity = IdentityNow(path);
    // A file that cannot be examined resets the memo to scope 0, so it is not trusted on the next
    // call.
    if (!identity)
        memo = {0, {}, ReadVersion(path)};
    else if (memo.nScope != m_nScope || !(memo.identity == *identity))
        memo = {m_nScope, *identity, Entry(path, *identity)};
    return memo.version;
}

std::optional<CVersionCacheScope::CFileIdentity>
CVersionCacheScope::IdentityNow(const std::string& path) const {
    struct stat status {};
    // ReadEachTime yields no identity, so every request reads afresh and m_entries stays empty.
    if (m_mode == Mode::ReadEachTime || stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return CFileIdentity{status.st_dev, status.st_ino, status.st_size, Nanoseconds(status.st_mtim),
                         Nanoseconds(status.st_ctim)};
}

const std::shared_ptr<const COpenedVersion>&
CVersionCacheScope::Entry(const std::string& path, const CFileIdentity& identity) {
    CEntry& entry = m_entries[path];
    if (entry.version == nullptr || !(entry.identity == identity)) {
        entry.identity = identity;
        entry.version = ReadVersion(path);
    }
    return entry.version;
}
