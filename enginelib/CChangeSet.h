#pragma once
// The changes made through the entry points since the last load or apply, kept in memory as
// deltas in the order they were made. They reach the database in one short transaction, each
// delta applied to the rows as they are then, so that what another process committed in the
// meantime stays. The installer calls are not among them: each is stored when it is made.

#include "CatalogRows.h"

#include <string>
#include <variant>
#include <vector>

struct CSetVersionDelta {
    std::string strKey;
    double dVersion = 1.0;
};
struct CTouchInstallationDelta {
    std::string strKey;
    std::int64_t nAccessTime = 0;
    std::string strEvent;
};
struct CLinkDelta {
    std::string strInstallKey;
    std::string strPluginKey;
    bool bLink = true;
};
struct CPutPluginDelta {
    CPluginInfo plugin;
};
struct CRemovePluginDelta {
    std::string strKey;
};
struct CWebSettingsDelta {
    std::string strKey;
    CWebSettings settings;
    // Defaults are written only where no settings exist.
    bool bOnlyIfMissing = false;
};

using CDelta = std::variant<CSetVersionDelta, CTouchInstallationDelta, CLinkDelta, CPutPluginDelta,
                            CRemovePluginDelta, CWebSettingsDelta>;

class CChangeSet {
public:
    void Add(CDelta delta) { m_deltas.push_back(std::move(delta)); }
    void Append(const CChangeSet& other) {
        m_deltas.insert(m_deltas.end(), other.m_deltas.begin(), other.m_deltas.end());
    }
    void Clear() { m_deltas.clear(); }
    // Drops the links and unlinks, which a removal of every link has overtaken.
    void DropLinkDeltas() {
        std::erase_if(m_deltas,
                      [](const CDelta& d) { return std::holds_alternative<CLinkDelta>(d); });
    }
    bool IsEmpty() const { return m_deltas.empty(); }
    const std::vector<CDelta>& Deltas() const { return m_deltas; }

private:
    std::vector<CDelta> m_deltas;
};
