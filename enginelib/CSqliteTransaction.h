#pragma once

#include "CSqliteDb.h"

// A write transaction that rolls back unless it was committed. It takes the write lock at
// once, so a busy database is waited for before any work is done, not in the middle of it.
class CSqliteTransaction {
public:
    explicit CSqliteTransaction(CSqliteDb& db) : m_db(db) {}
    CSqliteTransaction(const CSqliteTransaction&) = delete;
    CSqliteTransaction& operator=(const CSqliteTransaction&) = delete;
    ~CSqliteTransaction() {
        if (m_bActive)
            m_db.Exec("ROLLBACK");
    }

    CStatus Begin() {
        CStatus status = m_db.Exec("BEGIN IMMEDIATE");
        m_bActive = status.IsOk();
        return status;
    }
    CStatus Commit() {
        CStatus status = m_db.Exec("COMMIT");
        if (status)
            m_bActive = false;
        return status;
    }

private:
    CSqliteDb& m_db;
    bool m_bActive = false;
};
