#pragma once
// A write transaction of SQLite taken at once (so two writers never
// deadlock on an upgrade), rolled back unless committed.
#include <sqlite3.h>

#include "login/sqlite_statement.h"

namespace dw {

class SqliteTransaction {
public:
    explicit SqliteTransaction(sqlite3* db) : db_(db), open_(runSql(db, "BEGIN IMMEDIATE")) {}
    ~SqliteTransaction() {
        if (open_) runSql(db_, "ROLLBACK");
    }
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    bool open() const { return open_; }
    bool commit() {
        open_ = open_ && !runSql(db_, "COMMIT");
        return !open_;
    }

private:
    sqlite3* db_;
    bool open_;
};

}  // namespace dw
