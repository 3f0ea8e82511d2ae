#pragma once
// The catalog database, $TOOLSHED_HOME/catalog.db: opened, checked to be ours, brought to the
// current schema, read whole at load, and changed only by applying a change set.

#include "CChangeJournal.h"
#include "CSqliteDb.h"
#include "CatalogSnapshot.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CCatalogStore {
public:
    static constexpr int kSchemaVersion = 2;
    static constexpr long long kApplicationId = 0x54534844;

    // Creates the folder when missing. A file that is not a database, or another program's
    // database, or one of a newer schema, is refused and left as it is.
    CStatus Open(const std::string& folder);
    CStatus Load(CCatalogSnapshot& snapshot);
    // In one transaction, all or nothing: each journal that the catalog has not taken yet (by
    // its id, which is then recorded), then `changes`.
    CStatus Apply(const std::vector<CJournal>& journals, const CChangeSet& changes);
    // In one transaction: reads the installation with `key` (`found` tells whether there is
    // one), lets `edit` change the row or refuse, and stores the row unless it refused.
    using InstallationEdit = std::function<CStatus(CInstallation& row, bool found)>;
    CStatus EditInstallation(const std::string& key, const InstallationEdit& edit);
    // Removes every link of every installation in one transaction. Failures of these name the
    // catalog.
    CStatus UnlinkAll();

    const std::string& Path() const { return m_strPath; }

private:
    CStatus CheckOwnership();
    CStatus Migrate();
    // Runs `sql` and calls `onRow` with the statement on each row.
    template <typename OnRow> CStatus ForEachRow(const char* sql, OnRow onRow);
    CStatus LoadInstallations(CCatalogSnapshot& snapshot);
    CStatus LoadPlugins(CCatalogSnapshot& snapshot);
    CStatus LoadLinks(CCatalogSnapshot& snapshot);
    CStatus LoadWebSettings(CCatalogSnapshot& snapshot);

    CStatus ApplyJournal(const CJournal& journal);
    CStatus ApplyDeltas(const CChangeSet& changes);
    CStatus ApplyDelta(const CDelta& delta);
    CStatus ReadInstallation(const std::string& key, CInstallation& row, bool& found);
    CStatus WriteInstallation(const CInstallation& row);
    // The statement for `sql`, prepared once per apply.
    CStatus Statement(const char* sql, CSqliteStatement*& statement);

    // Runs `sql` with `values` bound to ?1, ?2, ...
    template <typename... Values> CStatus RunBound(const char* sql, const Values&... values);

    CSqliteDb m_db;
    std::string m_strPath;
    std::map<const char*, CSqliteStatement> m_statements;
};
