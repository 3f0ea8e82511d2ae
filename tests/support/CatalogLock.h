#pragma once

#include <sqlite3.h>
#include <stdexcept>
#include <string>

// Holds the write lock of a catalog from another connection, as a long write of another
// program does, until released or destroyed. Readers still read (the catalog is in WAL mode).
class CatalogLock {
public:
    explicit CatalogLock(const std::string& database) {
        if (sqlite3_open_v2(database.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close(m_db);
            throw std::runtime_error("cannot lock " + database);
        }
    }
    CatalogLock(const CatalogLock&) = delete;
    CatalogLock& operator=(const CatalogLock&) = delete;
    ~CatalogLock() { Release(); }

    void Release() {
        if (!m_db)
            return;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        m_db = nullptr;
    }

private:
    sqlite3* m_db = nullptr;
};
