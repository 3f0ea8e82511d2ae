#pragma once

#include "CSqliteStatement.h"
#include "platform/Status.h"

#include <string>

// One connection to a SQLite database file.
class CSqliteDb {
public:
    CSqliteDb() = default;
    CSqliteDb(const CSqliteDb&) = delete;
    CSqliteDb& operator=(const CSqliteDb&) = delete;
    ~CSqliteDb();

    // Opens the file, creating it when missing; nothing is read or written yet.
    CStatus Open(const std::string& path, int busyTimeoutMs);
    bool IsOpen() const { return m_db != nullptr; }

    // Runs SQL without parameters (schema, pragmas, transaction control).
    CStatus Exec(const char* sql);
    CStatus Prepare(const char* sql, CSqliteStatement& statement);
    // The integer result of a single-row query such as "PRAGMA user_version".
    CStatus QueryInt(const char* sql, long long& value);

private:
    sqlite3* m_db = nullptr;
};
