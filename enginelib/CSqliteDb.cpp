/*
 * Wraps one SQLite connection. Open sets it up, Exec runs SQL without parameters, Prepare hands
 * out statements tied to the connection, and QueryInt combines Prepare and one Step to read a
 * single integer. Every failure comes back as a CStatus carrying SQLite's message.
 */
#include "CSqliteDb.h"

#include <sqlite3.h>

CSqliteDb::~CSqliteDb() {
    // sqlite3_close_v2 accepts null, so an object that was never opened is destroyed without
    // effect. If statements are still unfinalized, the connection closes only once the last of
    // them is finalized.
    sqlite3_close_v2(m_db);
}

CStatus CSqliteDb::Open(const std::string& path, int busyTimeoutMs) {
    sqlite3* db = nullptr;
    // The engine's own state is not shared between threads, so neither is its connection: no
    // lock around every column read.
    int rc =
        sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed sqlite3_open_v2 usually still returns a handle that holds the message. Only
        // when that handle is null is the generic text for rc used.
        std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        // The handle of a failed open must still be closed to release it.
        sqlite3_close_v2(db);
        return CStatus::Error(why);
    }
    sqlite3_extended_result_codes(db, 1);
    // Waits up to busyTimeoutMs for locks held by other connections instead of failing at once
    // with SQLITE_BUSY.
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // m_db is set only on success, so IsOpen stays false after a failed Open.
    m_db = db;
    return CStatus::Ok();
}

CStatus CSqliteDb::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return CStatus::Ok();
    // sqlite3_exec fills message only when it allocated one; otherwise the connection's last
    // message is used.
    std::string why = message ? message : sqlite3_errmsg(m_db);
    sqlite3_free(message);
    return CStatus::Error(why);
}

CStatus CSqliteDb::Prepare(const char* sql, CSqliteStatement& statement) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return CStatus::Error(sqlite3_errmsg(m_db));
    // Move-assigning finalizes any statement the caller's object held before.
    statement = CSqliteStatement(m_db, stmt);
    return CStatus::Ok();
}

CStatus CSqliteDb::QueryInt(const char* sql, long long& value) {
    CSqliteStatement statement;
    CStatus status = Prepare(sql, statement);
    bool hasRow = false;
    if (status)
        status = statement.Step(&hasRow);
    if (!status)
        return status;
    if (!hasRow)
        return CStatus::Error(std::string("no result from ") + sql);
    // Only column 0 of the first row is read; further rows are ignored, and the statement is
    // finalized when it leaves scope.
    value = statement.Int(0);
    return CStatus::Ok();
}
