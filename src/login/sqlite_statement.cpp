/*
 * Wraps SQLite's prepare, bind, step and finalize so that callers need not check each call. A
 * failed prepare or bind is remembered, and step then reports Failed without running anything.
 * Columns are read after a step that gave Row, and reset starts the round again.
 */
#include "login/sqlite_statement.h"

namespace dw {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
    // SQLITE_STATIC: the caller keeps the bytes until the steps are done.
    // An empty view may hold no pointer, which SQLite would bind as NULL.
    const char* bytes = text.empty() ? "" : text.data();
    // Once a bind fails, the && keeps bound_ false, so a later good bind in the chain cannot hide
    // it.
    bound_ = bound_ && prepared() &&
             sqlite3_bind_text(statement_, index, bytes, static_cast<int>(text.size()), SQLITE_STATIC) == SQLITE_OK;
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
    bound_ = bound_ && prepared() && sqlite3_bind_int64(statement_, index, value) == SQLITE_OK;
    return *this;
}

SqliteStatement::Step SqliteStatement::step() {
    if (!prepared() || !bound_) return Step::Failed;
    switch (sqlite3_step(statement_)) {
        case SQLITE_ROW: return Step::Row;
        case SQLITE_DONE: return Step::Done;
        default: return Step::Failed;
    }
}

void SqliteStatement::reset() {
    if (!prepared()) return;
    sqlite3_reset(statement_);
    // sqlite3_reset keeps the old values, so they are cleared separately; a parameter not bound
    // again is then NULL.
    sqlite3_clear_bindings(statement_);
    bound_ = true;
}

std::string SqliteStatement::text(int column) const {
    // The text is fetched before its size, since the fetch may convert the value and the size must
    // be that of the converted bytes.
    const unsigned char* bytes = sqlite3_column_text(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    if (bytes == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

std::int64_t SqliteStatement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

bool runSql(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

}  // namespace dw
