/*
 * Stores the catalog of installations, plug-ins, the links between them and per-installation web
 * settings in a SQLite file catalog.db under a given folder. Open runs first: it creates the
 * folder, checks that the file is empty or already stamped as a catalog of this or an older
 * schema, switches to WAL and brings the schema up to date step by step. Load copies all four
 * tables into a snapshot inside one read transaction. Apply and EditInstallation each write inside
 * one write transaction, getting statements from a cache that is emptied around every such
 * transaction. Apply also skips journals whose id is already recorded.
 */
#include "CCatalogStore.h"

#include "CSqliteTransaction.h"
#include "CatalogText.h"
#include "Clock.h"

#include <filesystem>
#include <system_error>

namespace {

// How long a statement waits for another process's lock before failing, in milliseconds.
constexpr int kBusyTimeoutMs = 10000;

// Step i brings the schema from version i to version i + 1.
constexpr const char* kMigrations[CCatalogStore::kSchemaVersion] = {
    R"sql(
CREATE TABLE installations(
    key TEXT PRIMARY KEY NOT NULL,
    file TEXT NOT NULL,
    name TEXT NOT NULL,
    version REAL NOT NULL,
    processors TEXT NOT NULL,
    sku TEXT NOT NULL,
    registration TEXT NOT NULL,
    help_file TEXT NOT NULL,
    description TEXT NOT NULL,
    access_time INTEGER NOT NULL,
    access_event TEXT NOT NULL);
CREATE TABLE plugins(
    key TEXT PRIMARY KEY NOT NULL,
    file TEXT NOT NULL,
    name TEXT NOT NULL,
    version REAL NOT NULL,
    processors TEXT NOT NULL,
    groups TEXT NOT NULL,
    help_file TEXT NOT NULL,
    description TEXT NOT NULL,
    sku TEXT NOT NULL);
CREATE TABLE links(
    install_key TEXT NOT NULL REFERENCES installations(key) ON DELETE CASCADE,
    plugin_key TEXT NOT NULL REFERENCES plugins(key) ON DELETE CASCADE,
    PRIMARY KEY(install_key, plugin_key)) WITHOUT ROWID;
CREATE INDEX links_by_plugin ON links(plugin_key);
CREATE TABLE web_settings(
    install_key TEXT PRIMARY KEY NOT NULL REFERENCES installations(key) ON DELETE CASCADE,
    auto_launch INTEGER NOT NULL,
    frequency INTEGER NOT NULL,
    url_base TEXT NOT NULL,
    section TEXT NOT NULL);
)sql",
    // Keys compare without letter case, as registry keys do; the journals applied are recorded,
    // so that no journal is applied twice.
    R"sql(
CREATE TABLE installations_new(
    key TEXT PRIMARY KEY NOT NULL COLLATE NOCASE,
    file TEXT NOT NULL,
    name TEXT NOT NULL,
    version REAL NOT NULL,
    processors TEXT NOT NULL,
    sku TEXT NOT NULL,
    registration TEXT NOT NULL,
    help_file TEXT NOT NULL,
    description TEXT NOT NULL,
    access_time INTEGER NOT NULL,
    access_event TEXT NOT NULL);
CREATE TABLE plugins_new(
    key TEXT PRIMARY KEY NOT NULL COLLATE NOCASE,
    file TEXT NOT NULL,
    name TEXT NOT NULL,
    version REAL NOT NULL,
    processors TEXT NOT NULL,
    groups TEXT NOT NULL,
    help_file TEXT NOT NULL,
    description TEXT NOT NULL,
    sku TEXT NOT NULL);
CREATE TABLE links_new(
    install_key TEXT NOT NULL COLLATE NOCASE
        REFERENCES installations_new(key) ON DELETE CASCADE,
    plugin_key TEXT NOT NULL COLLATE NOCASE REFERENCES plugins_new(key) ON DELETE CASCADE,
    PRIMARY KEY(install_key, plugin_key)) WITHOUT ROWID;
CREATE TABLE web_settings_new(
    install_key TEXT PRIMARY KEY NOT NULL COLLATE NOCASE
        REFERENCES installations_new(key) ON DELETE CASCADE,
    auto_launch INTEGER NOT NULL,
    frequency INTEGER NOT NULL,
    url_base TEXT NOT NULL,
    section TEXT NOT NULL);
INSERT OR IGNORE INTO installations_new SELECT * FROM installations ORDER BY rowid;
INSERT OR IGNORE INTO plugins_new SELECT * FROM plugins ORDER BY rowid;
INSERT OR IGNORE INTO links_new SELECT * FROM links;
INSERT OR IGNORE INTO web_settings_new SELECT * FROM web_settings ORDER BY rowid;
DROP TABLE links;
DROP TABLE web_settings;
DROP TABLE plugins;
DROP TABLE installations;
ALTER TABLE installations_new RENAME TO installations;
ALTER TABLE plugins_new RENAME TO plugins;
ALTER TABLE links_new RENAME TO links;
ALTER TABLE web_settings_new RENAME TO web_settings;
CREATE INDEX links_by_plugin ON links(plugin_key);
CREATE TABLE applied_journals(
    id TEXT PRIMARY KEY NOT NULL,
    applied_at INTEGER NOT NULL);
)sql",
};

// This column order is the order InstallationFromRow reads.
constexpr const char* kSelectInstallations =
    "SELECT key, file, name, version, processors, sku, registration, help_file, description, "
    "access_time, access_event FROM installations";
constexpr const char* kSelectInstallation =
    "SELECT key, file, name, version, processors, sku, registration, help_file, description, "
    "access_time, access_event FROM installations WHERE key = ?1";
// The key is not in the SET list, so an update keeps the key as first stored. Because the key
// column ignores letter case, a key that differs only in case updates that same row.
constexpr const char* kUpsertInstallation =
    "INSERT INTO installations(key, file, name, version, processors, sku, registration, "
    "help_file, description, access_time, access_event) "
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11) ON CONFLICT(key) DO UPDATE SET "
    "file = ?2, name = ?3, version = ?4, processors = ?5, sku = ?6, registration = ?7, "
    "help_file = ?8, description = ?9, access_time = ?10, access_event = ?11";
// Updating a key that is not stored changes no row and is not an error.
constexpr const char* kSetVersion = "UPDATE installations SET version = ?2 WHERE key = ?1";
constexpr const char* kTouch =
    "UPDATE installations SET access_time = ?2, access_event = ?3 WHERE key = ?1";
constexpr const char* kSelectPlugins = "SELECT key, file, name, version, processors, groups, "
                                       "help_file, description, sku FROM plugins";
constexpr const char* kUpsertPlugin =
    "INSERT INTO plugins(key, file, name, version, processors, groups, help_file, description, "
    "sku) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) ON CONFLICT(key) DO UPDATE SET "
    "file = ?2, name = ?3, version = ?4, processors = ?5, groups = ?6, help_file = ?7, "
    "description = ?8, sku = ?9";
// With foreign keys on, deleting a plug-in also removes its links.
constexpr const char* kDeletePlugin = "DELETE FROM plugins WHERE key = ?1";
// LoadLinks relies on this order to group the rows by installation.
constexpr const char* kSelectLinks =
    "SELECT install_key, plugin_key FROM links ORDER BY install_key, plugin_key";
// Rows that refer to others take their keys as stored, whatever the case they were given in.
constexpr const char* kInsertLink =
    "INSERT OR IGNORE INTO links(install_key, plugin_key) SELECT i.key, p.key "
    "FROM installations AS i, plugins AS p WHERE i.key = ?1 AND p.key = ?2";
constexpr const char* kDeleteLink = "DELETE FROM links WHERE install_key = ?1 AND plugin_key = ?2";
constexpr const char* kSelectJournal = "SELECT 1 FROM applied_journals WHERE id = ?1";
constexpr const char* kInsertJournal =
    "INSERT INTO applied_journals(id, applied_at) VALUES(?1, ?2)";
constexpr const char* kSelectWeb =
    "SELECT install_key, auto_launch, frequency, url_base, section FROM web_settings";
// Selecting from installations writes nothing when the installation is missing, and it uses the
// stored key. An existing row gets all four settings replaced.
constexpr const char* kUpsertWeb =
    "INSERT INTO web_settings(install_key, auto_launch, frequency, url_base, section) "
    "SELECT key, ?2, ?3, ?4, ?5 FROM installations WHERE key = ?1 "
    "ON CONFLICT(install_key) DO UPDATE SET auto_launch = ?2, frequency = ?3, url_base = ?4, "
    "section = ?5";
// Leaves existing settings untouched and only fills in an installation that has none.
constexpr const char* kInsertWebIfMissing =
    "INSERT OR IGNORE INTO web_settings(install_key, auto_launch, frequency, url_base, section) "
    "SELECT key, ?2, ?3, ?4, ?5 FROM installations WHERE key = ?1";

// Lists are stored as single text columns and split back here. The indices follow the column order
// of kSelectInstallations and kSelectInstallation.
CInstallation InstallationFromRow(const CSqliteStatement& row) {
    CInstallation install;
    install.strKey = row.Text(0);
    install.strFile = row.Text(1);
    install.strName = row.Text(2);
    install.dVersion = row.Real(3);
    install.processors = SplitList(row.Text(4));
    install.strSku = row.Text(5);
    install.registrations = SplitList(row.Text(6));
    install.strHelpFile = row.Text(7);
    install.strDescription = row.Text(8);
    install.nAccessTime = row.Int(9);
    install.strAccessEvent = row.Text(10);
    return install;
}

CStatus Failed(const std::string& what, const CStatus& status) {
    return CStatus::Error(what + ": " + status.Why());
}

} // namespace

// Order matters. Ownership is checked before anything writes to the file, WAL is set before the
// migration's write transaction, and foreign keys are switched on only after the schema steps. An
// empty folder is refused before the disk is touched.
CStatus CCatalogStore::Open(const std::string& folder) {
    if (folder.empty())
        return CStatus::Error("no folder for the catalog (set TOOLSHED_HOME)");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return CStatus::Error("cannot create " + folder + ": " + error.message());
    m_strPath = folder + "/catalog.db";
    if (CStatus status = m_db.Open(m_strPath, kBusyTimeoutMs); !status)
        return Failed("cannot open " + m_strPath, status);
    if (CStatus status = CheckOwnership(); !status)
        return Failed(m_strPath, status);
    if (CStatus status = m_db.Exec("PRAGMA journal_mode = WAL"); !status)
        return Failed(m_strPath, status);
    // The schema steps rebuild tables, which foreign keys would cascade into.
    if (CStatus status = Migrate(); !status)
        return Failed(m_strPath, status);
    if (CStatus status = m_db.Exec("PRAGMA foreign_keys = ON"); !status)
        return Failed(m_strPath, status);
    return CStatus::Ok();
}

// A new empty database has application id 0 and no schema objects, so it is accepted. Id 0 with
// tables (for example 3 objects) or any other id is refused. An older schema version passes on to
// Migrate; a newer one is refused.
CStatus CCatalogStore::CheckOwnership() {
    long long applicationId = 0;
    long long version = 0;
    long long objects = 0;
    CStatus status = m_db.QueryInt("PRAGMA application_id", applicationId);
    if (status)
        status = m_db.QueryInt("PRAGMA user_version", version);
    if (status)
        status = m_db.QueryInt("SELECT count(*) FROM sqlite_schema", objects);
    if (!status)
        return status;
    if (applicationId != kApplicationId && (applicationId != 0 || objects != 0))
        return CStatus::Error("not a Toolshed catalog; it is left as it is");
    if (version > kSchemaVersion)
        return CStatus::Error("written by a newer Toolshed (schema " + std::to_string(version) +
                              ")");
    return CStatus::Ok();
}

// The first user_version read avoids taking the write lock when the schema is current. The second
// read, inside the transaction, decides which steps still run. From version 0 every step runs in
// order; from version 1 only kMigrations[1] runs.
CStatus CCatalogStore::Migrate() {
    long long version = 0;
    if (CStatus status = m_db.QueryInt("PRAGMA user_version", version); !status)
        return status;
    if (version == kSchemaVersion)
        return CStatus::Ok();
    CSqliteTransaction transaction(m_db);
    if (CStatus status = transaction.Begin(); !status)
        return status;
    // Another process may have migrated while this one waited for the lock.
    if (CStatus status = m_db.QueryInt("PRAGMA user_version", version); !status)
        return status;
    for (long long step = version; step < kSchemaVersion; ++step)
        if (CStatus status = m_db.Exec(kMigrations[step]); !status)
            return Failed("schema step " + std::to_string(step + 1), status);
    // Version and application id are written in the same transaction as the steps, so they commit
    // together with them or not at all. The application id is what CheckOwnership looks for on the
    // next Open.
    const std::string stamp = "PRAGMA user_version = " + std::to_string(kSchemaVersion) +
                              "; PRAGMA application_id = " + std::to_string(kApplicationId);
    if (CStatus status = m_db.Exec(stamp.c_str()); !status)
        return status;
    return transaction.Commit();
}

// Installations load first because links and web settings attach to them. On failure the snapshot
// keeps whatever was read before it, and the result of COMMIT or ROLLBACK is not checked.
CStatus CCatalogStore::Load(CCatalogSnapshot& snapshot) {
    snapshot = {};
    // One read transaction, so the four tables are seen at the same moment.
    if (CStatus status = m_db.Exec("BEGIN"); !status)
        return status;
    CStatus status = LoadInstallations(snapshot);
    if (status)
        status = LoadPlugins(snapshot);
    if (status)
        status = LoadLinks(snapshot);
    if (status)
        status = LoadWebSettings(snapshot);
    m_db.Exec(status ? "COMMIT" : "ROLLBACK");
    return status;
}

// The loop continues while a row arrived or a step failed. A failure returns at once, and a
// successful step without a row ends with Ok. onRow sees the statement positioned on the current
// row.
template <typename OnRow> CStatus CCatalogStore::ForEachRow(const char* sql, OnRow onRow) {
    CSqliteStatement query;
    if (CStatus status = m_db.Prepare(sql, query); !status)
        return status;
    bool hasRow = false;
    for (CStatus status = query.Step(&hasRow); hasRow || !status; status = query.Step(&hasRow)) {
        if (!status)
            return status;
        onRow(query);
    }
    return CStatus::Ok();
}

CStatus CCatalogStore::LoadInstallations(CCatalogSnapshot& snapshot) {
    return ForEachRow(kSelectInstallations, [&](const CSqliteStatement& row) {
        CInstallation install = InstallationFromRow(row);
        // The key is copied before the moves, so it is never read from a moved-from install.
        std::string key = install.strKey;
        snapshot.installations.emplace(std::move(key), std::move(install));
    });
}

CStatus CCatalogStore::LoadPlugins(CCatalogSnapshot& snapshot) {
    return ForEachRow(kSelectPlugins, [&](const CSqliteStatement& row) {
        CPluginInfo plugin;
        plugin.strKey = row.Text(0);
        plugin.strFile = row.Text(1);
        plugin.strName = row.Text(2);
        plugin.dVersion = row.Real(3);
        plugin.processors = SplitList(row.Text(4));
        plugin.groups = SplitList(row.Text(5));
        plugin.strHelpFile = row.Text(6);
        plugin.strDescription = row.Text(7);
        plugin.strSku = row.Text(8);
        std::string key = plugin.strKey;
        snapshot.plugins.emplace(std::move(key), std::move(plugin));
    });
}

CStatus CCatalogStore::LoadLinks(CCatalogSnapshot& snapshot) {
    // The rows come in key order: one look-up per installation, and each link goes at the end.
    auto install = snapshot.installations.end();
    // install starts at end, so the first row always does a look-up. Rows whose installation is
    // not in the snapshot are dropped, and each such row looks it up again.
    std::string installKey;
    return ForEachRow(kSelectLinks, [&](const CSqliteStatement& row) {
        const std::string_view key = row.TextView(0);
        if (install == snapshot.installations.end() || key != installKey) {
            installKey = key;
            install = snapshot.installations.find(installKey);
        }
        if (install != snapshot.installations.end())
            install->second.links.emplace_hint(install->second.links.end(), row.TextView(1));
    });
}

CStatus CCatalogStore::LoadWebSettings(CCatalogSnapshot& snapshot) {
    // Settings for an installation that is not in the snapshot are skipped.
    return ForEachRow(kSelectWeb, [&](const CSqliteStatement& row) {
        auto install = snapshot.installations.find(row.Text(0));
        if (install == snapshot.installations.end())
            return;
        install->second.web =
            CWebSettings{row.Int(1) != 0, static_cast<int>(row.Int(2)), row.Text(3), row.Text(4)};
    });
}

// With nothing to write it returns Ok without starting a transaction. Journals go first in their
// given order, then the changes. The first failure stops the rest and leaves the transaction
// uncommitted, and errors get the database path as a prefix.
CStatus CCatalogStore::Apply(const std::vector<CJournal>& journals, const CChangeSet& changes) {
    if (journals.empty() && changes.IsEmpty())
        return CStatus::Ok();
    // Cached statements are kept for one transaction only, so the cache is emptied before and
    // after it.
    m_statements.clear();
    CSqliteTransaction transaction(m_db);
    CStatus status = transaction.Begin();
    for (auto journal = journals.begin(); status && journal != journals.end(); ++journal)
        status = ApplyJournal(*journal);
    if (status)
        status = ApplyDeltas(changes);
    if (status)
        status = transaction.Commit();
    m_statements.clear();
    return status ? status : Failed(m_strPath, status);
}

// A journal whose id is already recorded in applied_journals is skipped with Ok. Otherwise its
// deltas run and its id is recorded with the current time, both inside the caller's transaction.
CStatus CCatalogStore::ApplyJournal(const CJournal& journal) {
    // Another engine may have applied it since this one read it.
    CSqliteStatement* applied = nullptr;
    if (CStatus status = Statement(kSelectJournal, applied); !status)
        return status;
    bool found = false;
    applied->Bind(1, journal.strId);
    CStatus status = applied->Step(&found);
    // Reset lets the cached statement be bound and stepped again for the next journal.
    applied->Reset();
    if (!status || found)
        return status;
    if (status = ApplyDeltas(journal.changes); !status)
        return status;
    return RunBound(kInsertJournal, journal.strId, NowMilliseconds());
}

CStatus CCatalogStore::ApplyDeltas(const CChangeSet& changes) {
    CStatus status = CStatus::Ok();
    for (auto delta = changes.Deltas().begin(); status && delta != changes.Deltas().end(); ++delta)
        status = ApplyDelta(*delta);
    return status;
}

// When the key is not stored, edit gets a default row with found set to false and may fill it in;
// whatever row it leaves is written back by the upsert. A refused edit returns its own status,
// without the path prefix and without a commit, so the catalog stays as it was.
CStatus CCatalogStore::EditInstallation(const std::string& key, const InstallationEdit& edit) {
    m_statements.clear();
    CSqliteTransaction transaction(m_db);
    CInstallation row;
    bool found = false;
    CStatus status = transaction.Begin();
    if (status)
        status = ReadInstallation(key, row, found);
    if (status) {
        if (CStatus refused = edit(row, found); !refused) {
            m_statements.clear();
            return refused;
        }
        status = WriteInstallation(row);
    }
    if (status)
        status = transaction.Commit();
    m_statements.clear();
    return status ? status : Failed(m_strPath, status);
}

// Removes every link in one transaction; installations, plug-ins and web settings stay.
CStatus CCatalogStore::UnlinkAll() {
    CSqliteTransaction transaction(m_db);
    CStatus status = transaction.Begin();
    if (status)
        status = m_db.Exec("DELETE FROM links");
    if (status)
        status = transaction.Commit();
    return status ? status : Failed(m_strPath, status);
}

// Each SQL text is prepared once per cache lifetime, and later calls return the same statement. A
// caller that steps it must Reset it before the next use.
CStatus CCatalogStore::Statement(const char* sql, CSqliteStatement*& statement) {
    auto found = m_statements.find(sql);
    if (found == m_statements.end()) {
        CSqliteStatement prepared;
        if (CStatus status = m_db.Prepare(sql, prepared); !status)
            return status;
        found = m_statements.emplace(sql, std::move(prepared)).first;
    }
    statement = &found->second;
    return CStatus::Ok();
}

// found reports whether a row matched. When none did, row is left as it was passed in.
CStatus CCatalogStore::ReadInstallation(const std::string& key, CInstallation& row, bool& found) {
    CSqliteStatement* query = nullptr;
    if (CStatus status = Statement(kSelectInstallation, query); !status)
        return status;
    query->Bind(1, key);
    CStatus status = query->Step(&found);
    if (status && found)
        row = InstallationFromRow(*query);
    query->Reset();
    return status;
}

CStatus CCatalogStore::WriteInstallation(const CInstallation& row) {
    CSqliteStatement* upsert = nullptr;
    if (CStatus status = Statement(kUpsertInstallation, upsert); !status)
        return status;
    // The positions match the ?n placeholders of kUpsertInstallation. JoinList stores the lists in
    // the form SplitList reads back on load.
    return upsert->Bind(1, row.strKey)
        .Bind(2, row.strFile)
        .Bind(3, row.strName)
        .Bind(4, row.dVersion)
        .Bind(5, JoinList(row.processors))
        .Bind(6, row.strSku)
        .Bind(7, JoinList(row.registrations))
        .Bind(8, row.strHelpFile)
        .Bind(9, row.strDescription)
        .Bind(10, row.nAccessTime)
        .Bind(11, row.strAccessEvent)
        .Run();
}

// The fold binds the values to placeholders 1, 2, 3 and on in argument order. For example,
// RunBound(kTouch, key, time, event) binds ?1 to key, ?2 to time and ?3 to event.
template <typename... Values>
CStatus CCatalogStore::RunBound(const char* sql, const Values&... values) {
    CSqliteStatement* statement = nullptr;
    if (CStatus status = Statement(sql, statement); !status)
        return status;
    int index = 0;
    (statement->Bind(++index, values), ...);
    return statement->Run();
}

// Each delta kind runs one statement, chosen by std::visit on the delta's alternative.
CStatus CCatalogStore::ApplyDelta(const CDelta& delta) {
    struct Visitor {
        CCatalogStore& store;

        CStatus operator()(const CSetVersionDelta& d) {
            return store.RunBound(kSetVersion, d.strKey, d.dVersion);
        }
        CStatus operator()(const CTouchInstallationDelta& d) {
            return store.RunBound(kTouch, d.strKey, d.nAccessTime, d.strEvent);
        }
        CStatus operator()(const CLinkDelta& d) {
            // Linking needs both rows to exist; otherwise nothing is inserted and no error comes
            // back. An existing link is ignored, and unlinking a pair that is not linked changes
            // nothing.
            return store.RunBound(d.bLink ? kInsertLink : kDeleteLink, d.strInstallKey,
                                  d.strPluginKey);
        }
        CStatus operator()(const CPutPluginDelta& d) {
            const CPluginInfo& p = d.plugin;
            return store.RunBound(kUpsertPlugin, p.strKey, p.strFile, p.strName, p.dVersion,
                                  JoinList(p.processors), JoinList(p.groups), p.strHelpFile,
                                  p.strDescription, p.strSku);
        }
        CStatus operator()(const CRemovePluginDelta& d) {
            return store.RunBound(kDeletePlugin, d.strKey);
        }
        CStatus operator()(const CWebSettingsDelta& d) {
            const CWebSettings& w = d.settings;
            // The boolean and the day count are widened to 64-bit integers for binding.
            return store.RunBound(d.bOnlyIfMissing ? kInsertWebIfMissing : kUpsertWeb, d.strKey,
                                  std::int64_t{w.bAutoLaunch ? 1 : 0}, std::int64_t{w.nDays},
                                  w.strUrlBase, w.strSection);
        }
    };
    return std::visit(Visitor{*this}, delta);
}
