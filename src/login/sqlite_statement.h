#pragma once
// One prepared SQLite statement for as long as the object lives. Values
// only ever reach the SQL through bound parameters, never as text of it.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace dw {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool prepared() const { return statement_ != nullptr; }
    // Parameters count from 1. The text must outlive the statement's steps.
    SqliteStatement& bind(int index, std::string_view text);
    SqliteStatement& bind(int index, std::int64_t value);

    enum class Step { Row, Done, Failed };
    Step step();
    // Runs a statement that gives no rows; false when it fails.
    bool run() { return step() == Step::Done; }
    // Ready to run again with new parameters.
    void reset();

    std::string text(int column) const;
    std::int64_t integer(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
    bool bound_ = true;  // false once a bind failed: the statement then never runs
};

// A fixed statement of the program's own, such as BEGIN or a pragma.
bool runSql(sqlite3* db, const char* sql);

}  // namespace dw
