#pragma once
// The version information of modules read once per file while a scope lives: a tree build reads
// the same module for every installation that shows the plug-in, and several strings of each.
// A file counts as the one read before only while its identity (device, inode, size,
// modification and change times) is unchanged, so the results are those of fresh reads. Nothing
// outlives the outermost scope: a later build reads every file anew. One thread's scopes never
// serve another thread.

#include "platform/version/CVersion.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

// What a fresh CVersion holds after Open on a file, with what Open returned.
struct COpenedVersion {
    BOOL bOpened = FALSE;
    CVersion version;
};

class CVersionCacheScope {
public:
    enum class Mode {
        // Read each file once while its identity holds.
        Cache,
        // Read on every request, as without a scope; for measuring and comparing.
        ReadEachTime,
    };

    // A scope opened inside another one joins it and changes nothing.
    explicit CVersionCacheScope(Mode mode = Mode::Cache);
    ~CVersionCacheScope();
    CVersionCacheScope(const CVersionCacheScope&) = delete;
    CVersionCacheScope& operator=(const CVersionCacheScope&) = delete;

    struct CFileIdentity {
        unsigned long long device = 0;
        unsigned long long inode = 0;
        long long size = 0;
        long long modified = 0;
        long long changed = 0;

        bool operator==(const CFileIdentity&) const = default;
    };
    // What a caller that asks for one file again and again keeps between its calls, so that the
    // scope need not find the file among all the others while it is unchanged. It serves only
    // the scope that filled it.
    struct CMemo {
        unsigned long long nScope = 0;
        CFileIdentity identity;
        std::shared_ptr<const COpenedVersion> version;
    };

    // What CVersion::Open gives for path now: from the active scope when the file is unchanged
    // since it was read there, otherwise read now.
    static std::shared_ptr<const COpenedVersion> OpenVersion(const std::string& path);
    // The same, from the memo when it holds the file as it is now; the memo holds the result,
    // so asking again for an unchanged file touches no reference count.
    static const std::shared_ptr<const COpenedVersion>& OpenVersion(const std::string& path,
                                                                    CMemo& memo);

private:
    struct CEntry {
        CFileIdentity identity;
        std::shared_ptr<const COpenedVersion> version;
    };

    std::shared_ptr<const COpenedVersion> Lookup(const std::string& path);
    const std::shared_ptr<const COpenedVersion>& Lookup(const std::string& path, CMemo& memo);
    // The file's identity now; none when it cannot be examined or nothing is cached.
    std::optional<CFileIdentity> IdentityNow(const std::string& path) const;
    // What the file with that identity holds: read once while the identity stays.
    const std::shared_ptr<const COpenedVersion>& Entry(const std::string& path,
                                                       const CFileIdentity& identity);

    // Unique among all the scopes of all threads; 0 is no scope.
    unsigned long long m_nScope = 0;
    bool m_bActive = false;
    Mode m_mode = Mode::Cache;
    std::unordered_map<std::string, CEntry> m_entries;
};
