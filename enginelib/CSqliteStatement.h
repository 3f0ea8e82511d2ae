#pragma once

#include "platform/Status.h"

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement. Parameters are always bound, never written into the SQL text.
class CSqliteStatement {
public:
    CSqliteStatement() = default;
    CSqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : m_db(db), m_stmt(stmt) {}
    CSqliteStatement(CSqliteStatement&& other) noexcept;
    CSqliteStatement& operator=(CSqliteStatement&& other) noexcept;
    CSqliteStatement(const CSqliteStatement&) = delete;
    CSqliteStatement& operator=(const CSqliteStatement&) = delete;
    ~CSqliteStatement();

    // Parameters count from 1. A failed bind is reported by the next Step.
    CSqliteStatement& Bind(int index, std::string_view text);
    CSqliteStatement& Bind(int index, double value);
    CSqliteStatement& Bind(int index, std::int64_t value);

    // One step; *hasRow tells whether a row is ready to be read.
    CStatus Step(bool* hasRow = nullptr);
    // Steps until the statement is done, then resets it for the next use.
    CStatus Run();
    void Reset();

    std::string Text(int column) const;
    // The same text in the statement's storage, valid until the next step.
    std::string_view TextView(int column) const;
    double Real(int column) const;
    std::int64_t Int(int column) const;

private:
    void NoteBind(int rc);

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    std::string m_strBindError;
};
