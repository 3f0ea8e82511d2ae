/*
 * Owns one prepared statement plus the connection pointer used for its error messages. Bind calls
 * keep only the first failure in m_strBindError instead of returning it. Step reports that failure
 * before stepping. Run steps to the end and then Reset makes the statement ready to be bound
 * again. The column readers read the row that the last Step reported through hasRow.
 */
#include "CSqliteStatement.h"

#include <sqlite3.h>
#include <utility>

CSqliteStatement::CSqliteStatement(CSqliteStatement&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_stmt(std::exchange(other.m_stmt, nullptr)),
      m_strBindError(std::move(other.m_strBindError)) {}

CSqliteStatement& CSqliteStatement::operator=(CSqliteStatement&& other) noexcept {
    if (this != &other) {
        // The statement this object held is finalized before it takes over the other one's.
        sqlite3_finalize(m_stmt);
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_strBindError = std::move(other.m_strBindError);
    }
    return *this;
}

CSqliteStatement::~CSqliteStatement() {
    sqlite3_finalize(m_stmt);
}

void CSqliteStatement::NoteBind(int rc) {
    // Only the first failure is kept, so a later bind cannot hide it.
    if (rc != SQLITE_OK && m_strBindError.empty())
        m_strBindError = std::string("cannot bind a parameter: ") + sqlite3_errstr(rc);
}

CSqliteStatement& CSqliteStatement::Bind(int index, std::string_view text) {
    // With SQLITE_TRANSIENT SQLite copies the bytes, so the view's storage need not outlive the
    // call. The length is passed explicitly, so no terminator is needed.
    NoteBind(sqlite3_bind_text64(m_stmt, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                 SQLITE_UTF8));
    return *this;
}

CSqliteStatement& CSqliteStatement::Bind(int index, double value) {
    NoteBind(sqlite3_bind_double(m_stmt, index, value));
    return *this;
}

CSqliteStatement& CSqliteStatement::Bind(int index, std::int64_t value) {
    NoteBind(sqlite3_bind_int64(m_stmt, index, value));
    return *this;
}

CStatus CSqliteStatement::Step(bool* hasRow) {
    if (hasRow)
        *hasRow = false;
    if (!m_stmt)
        return CStatus::Error("statement was not prepared");
    // A statement with a failed bind is never stepped, so it cannot run with that parameter left
    // NULL.
    if (!m_strBindError.empty())
        return CStatus::Error(m_strBindError);
    int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        if (hasRow)
            *hasRow = true;
        return CStatus::Ok();
    }
    if (rc == SQLITE_DONE)
        return CStatus::Ok();
    // Any other code, such as a busy or constraint error, is reported with the connection's
    // message.
    return CStatus::Error(sqlite3_errmsg(m_db));
}

CStatus CSqliteStatement::Run() {
    // hasRow starts true so the loop steps at least once. It stops at the first SQLITE_DONE or at
    // the first error, and any rows produced are discarded.
    bool hasRow = true;
    CStatus status = CStatus::Ok();
    while (hasRow && status)
        status = Step(&hasRow);
    // The reset happens even after a failure, so the bind error and the old bindings never carry
    // over into the next use.
    Reset();
    return status;
}

void CSqliteStatement::Reset() {
    sqlite3_reset(m_stmt);
    // Resetting alone keeps the bound values; clearing sets every parameter back to NULL.
    sqlite3_clear_bindings(m_stmt);
    m_strBindError.clear();
}

std::string CSqliteStatement::Text(int column) const {
    return std::string(TextView(column));
}

std::string_view CSqliteStatement::TextView(int column) const {
    const auto* text = sqlite3_column_text(m_stmt, column);
    // A NULL column gives an empty view, the same as empty text.
    if (!text)
        return {};
    // column_bytes is read after column_text, so it is the byte length of that same text.
    return {reinterpret_cast<const char*>(text),
            static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column))};
}

double CSqliteStatement::Real(int column) const {
    return sqlite3_column_double(m_stmt, column);
}

std::int64_t CSqliteStatement::Int(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}
