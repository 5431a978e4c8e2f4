// Opening the players' store: created with its tables in one transaction,
// upgraded from an older schema, and where it cannot be written (a full
// disk, a read-only file or folder) opened to be read alone.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "login/player_store.h"
#include "login/sqlite_statement.h"
#include "login/sqlite_transaction.h"
#include "text/hex_byte.h"

namespace dw {
namespace {

constexpr int kSchemaVersion = 2;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS players(key TEXT PRIMARY KEY, name TEXT NOT NULL, hash TEXT NOT NULL,"
    " registered INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS registrations(at INTEGER NOT NULL, address TEXT NOT NULL,"
    " network TEXT NOT NULL DEFAULT '');"
    "CREATE INDEX IF NOT EXISTS registrations_at ON registrations(at);"
    "CREATE TABLE IF NOT EXISTS guesses(kind INTEGER NOT NULL, subject TEXT NOT NULL, failures INTEGER NOT NULL,"
    " last INTEGER NOT NULL, PRIMARY KEY(kind, subject)) WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS guesses_last ON guesses(last);"
    "CREATE TABLE IF NOT EXISTS imports(file TEXT PRIMARY KEY, at INTEGER NOT NULL) WITHOUT ROWID;"
    "PRAGMA user_version = 2;";
// What an older schema lacks.
constexpr const char* kFromVersion1 =
    "ALTER TABLE registrations ADD COLUMN network TEXT NOT NULL DEFAULT '';"
    "PRAGMA user_version = 2;";

// A writer that meets another sleeps a few milliseconds at a time, so that
// none loses to a stream of others for long, and gives up after about 20 s:
// well within the login's minute.
constexpr int kMostBusyTries = 5'000;
constexpr auto kSetUpPause = std::chrono::milliseconds(5);

int sleepWhileBusy(void* /*unused*/, int tries) {
    if (tries >= kMostBusyTries) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1 + (tries < 64 ? tries / 16 : 3)));
    return 1;
}

bool busy(sqlite3* db) {
    const int code = sqlite3_errcode(db) & 0xFF;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// The file made owner-only before SQLite sees it: its -wal and -shm take
// the database's mode.
bool createPrivately(const std::string& path, std::string& failure) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        failure = path + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    return true;
}

int userVersion(sqlite3* db) {
    SqliteStatement version(db, "PRAGMA user_version");
    return version.step() == SqliteStatement::Step::Row ? static_cast<int>(version.integer(0)) : -1;
}

std::string newerVersion(const std::string& path, int version) {
    return path + ": made by a newer version of the door (its schema " + std::to_string(version) + ", this door's " +
           std::to_string(kSchemaVersion) + ")";
}

// The tables made or brought up to date, in one transaction that reads the
// version again, so that of many first callers one creates them.
bool createTables(sqlite3* db, const std::string& path, std::string& failure) {
    if (userVersion(db) == kSchemaVersion) return true;
    SqliteTransaction transaction(db);
    if (!transaction.open()) return false;
    const int version = userVersion(db);
    if (version > kSchemaVersion) {
        failure = newerVersion(path, version);
        return false;
    }
    if (version == kSchemaVersion) return true;  // another process was first
    const char* change = version == 0 ? kSchema : version == 1 ? kFromVersion1 : nullptr;
    return change != nullptr && runSql(db, change) && transaction.commit();
}

// WAL mode, so readers never wait for a writer; the WAL folded into the
// database every 100 pages and kept small after, so a flood of wrong
// passwords cannot grow it. A change of journal mode that meets another
// process's is tried again: SQLite gives up on it at once.
bool setUp(sqlite3* db, const std::string& path, std::string& failure) {
    for (int tries = 0; tries < kMostBusyTries / 5; ++tries) {
        if (runSql(db, "PRAGMA journal_mode = WAL") && runSql(db, "PRAGMA wal_autocheckpoint = 100") &&
            runSql(db, "PRAGMA journal_size_limit = 524288") && createTables(db, path, failure)) {
            return true;
        }
        if (!failure.empty() || !busy(db)) break;
        std::this_thread::sleep_for(kSetUpPause);
    }
    if (failure.empty()) failure = path + ": " + sqlite3_errmsg(db);
    return false;
}

// The path as an SQLite URI with its query; '%', '?' and '#' escaped.
std::string uri(const std::string& path, const char* query) {
    std::string text = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            text += '%';
            appendHexByte(text, c);
        } else {
            text += c;
        }
    }
    return text + "?" + query;
}

// The database read alone: first as SQLite reads a WAL database it may not
// write; where even its -shm cannot be made (a full disk, a read-only
// folder), as a file nothing changes meanwhile.
sqlite3* openToRead(const std::string& path, std::string& failure) {
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW;
        if (sqlite3_open_v2(uri(path, query).c_str(), &db, flags, nullptr) == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            const int version = userVersion(db);
            SqliteStatement probe(db, "SELECT count(*) FROM players");
            if (version > kSchemaVersion) {
                failure = newerVersion(path, version);
                sqlite3_close(db);
                return nullptr;
            }
            if (version > 0 && probe.step() == SqliteStatement::Step::Row) return db;
        }
        failure = path + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<PlayerStore> PlayerStore::open(const std::string& path, std::string& failure, Access access) {
    std::string writeFailure;
    if (createPrivately(path, writeFailure)) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) == SQLITE_OK) {
            std::unique_ptr<PlayerStore> store(new PlayerStore(db));
            sqlite3_busy_handler(db, sleepWhileBusy, nullptr);
            sqlite3_extended_result_codes(db, 1);
            if (setUp(db, path, writeFailure)) {
                if (access == Access::ReadOnly) {
                    runSql(db, "PRAGMA query_only = ON");
                    store->writeProblem_ = "opened to be read alone";
                }
                return store;
            }
        } else {
            writeFailure = path + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
            sqlite3_close(db);
        }
        if (writeFailure.find("newer version") != std::string::npos) {
            failure = writeFailure;
            return nullptr;
        }
    }
    sqlite3* db = openToRead(path, failure);
    if (db == nullptr) return nullptr;
    std::unique_ptr<PlayerStore> store(new PlayerStore(db));
    store->writeProblem_ = writeFailure;
    return store;
}

}  // namespace dw
