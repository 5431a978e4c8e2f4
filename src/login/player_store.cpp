/*
 * Keeps players, registrations, imports and wrong guesses in one SQLite database that several
 * nodes may use at once. Lookups tell "not there" apart from "could not be read", and callers must
 * not take the one for the other. Methods that read first and write afterwards do both inside one
 * SqliteTransaction, and what they wrote is meant to last only when they reach commit(); the early
 * returns leave before it. A password check goes through takeTurn(), then forgetGuesses() and
 * refundGuess() when it was right.
 */
#include "login/player_store.h"

#include <sqlite3.h>

#include <algorithm>

#include "login/sqlite_statement.h"
#include "login/sqlite_transaction.h"

namespace dw {

// Statements must be gone before the connection closes; here they are locals of the methods and
// none outlives its call. A null handle is fine: sqlite3_close() then does nothing.
PlayerStore::~PlayerStore() { sqlite3_close(db_); }

PlayerStore::Lookup PlayerStore::find(std::string_view key, StoredPlayer& player) {
    SqliteStatement select(db_, "SELECT name, hash, registered FROM players WHERE key = ?1");
    switch (select.bind(1, key).step()) {
        case SqliteStatement::Step::Row:
            // player is written on this path alone; after Missing or Failed it still holds what
            // the caller put in.
            player = StoredPlayer{std::string(key), select.text(0), select.text(1), select.integer(2)};
            return Lookup::Found;
        case SqliteStatement::Step::Done: return Lookup::Missing;
        case SqliteStatement::Step::Failed: break;
    }
    return Lookup::Failed;
}

std::optional<RegistrationCounts> PlayerStore::registrationsSince(std::int64_t since, std::string_view address,
                                                                  std::string_view network) {
    // sum() over no rows is NULL, hence coalesce. An empty address or network matches nothing, so
    // callers without one are not counted together, though each still adds to the overall count.
    SqliteStatement count(db_,
                          "SELECT count(*), coalesce(sum(address = ?2 AND address <> ''), 0),"
                          " coalesce(sum(network = ?3 AND network <> ''), 0) FROM registrations WHERE at >= ?1");
    if (count.bind(1, since).bind(2, address).bind(3, network).step() != SqliteStatement::Step::Row) {
        return std::nullopt;
    }
    // Column 0 is the overall count and goes second: three rows in the window, two from this
    // address and all three from its network, give 2, 3, 3.
    return RegistrationCounts{static_cast<int>(count.integer(1)), static_cast<int>(count.integer(0)),
                              static_cast<int>(count.integer(2))};
}

PlayerStore::Added PlayerStore::add(const StoredPlayer& player, std::string_view address,
                                    const RegistrationQuota& quota, std::string_view network) {
    SqliteTransaction transaction(db_);
    if (!transaction.open()) return Added::Failed;
    StoredPlayer existing;
    // The name and the quota are tested inside the transaction, so that the answer still holds
    // when the rows are written; a test made before it may be out of date.
    switch (find(player.key, existing)) {
        case Lookup::Found: return Added::Taken;
        case Lookup::Failed: return Added::Failed;
        case Lookup::Missing: break;
    }
    const std::optional<RegistrationCounts> counts = registrationsSince(quota.since, address, network);
    if (!counts) return Added::Failed;
    if (!quota.allows(*counts, address, network)) return Added::Limited;
    SqliteStatement insert(db_, "INSERT INTO players(key, name, hash, registered) VALUES(?1, ?2, ?3, ?4)");
    SqliteStatement count(db_, "INSERT INTO registrations(at, address, network) VALUES(?1, ?2, ?3)");
    // Rows older than the window no longer count for this quota; one exactly at since is kept, as
    // registrationsSince() counts it with >=.
    SqliteStatement prune(db_, "DELETE FROM registrations WHERE at < ?1");
    const bool written =
        insert.bind(1, player.key).bind(2, player.name).bind(3, player.hash).bind(4, player.registered).run() &&
        count.bind(1, player.registered).bind(2, address).bind(3, network).run() && prune.bind(1, quota.since).run();
    return written && transaction.commit() ? Added::Added : Added::Failed;
}

std::optional<bool> PlayerStore::imported(std::string_view file) {
    SqliteStatement select(db_, "SELECT 1 FROM imports WHERE file = ?1");
    switch (select.bind(1, file).step()) {
        case SqliteStatement::Step::Row: return true;
        case SqliteStatement::Step::Done: return false;
        case SqliteStatement::Step::Failed: break;
    }
    return std::nullopt;
}

std::optional<int> PlayerStore::importPlayers(std::string_view file, const std::vector<StoredPlayer>& players,
                                              std::int64_t now) {
    SqliteTransaction transaction(db_);
    if (!transaction.open()) return std::nullopt;
    const std::optional<bool> done = imported(file);
    if (!done) return std::nullopt;
    if (*done) return 0;  // another process was first
    SqliteStatement insert(db_, "INSERT OR IGNORE INTO players(key, name, hash, registered) VALUES(?1, ?2, ?3, ?4)");
    int written = 0;
    for (const StoredPlayer& player : players) {
        if (!insert.bind(1, player.key).bind(2, player.name).bind(3, player.hash).bind(4, player.registered).run()) {
            return std::nullopt;
        }
        written += sqlite3_changes(db_);  // 0 for a key taken before or earlier in the file
        // One statement serves all rows, so each round must reset it: SQLite refuses to bind to a
        // statement that has run and was not reset.
        insert.reset();
    }
    // The mark is committed together with the players, so a file is not marked as done while its
    // players are missing. A file with no new players is marked too and gives 0.
    SqliteStatement mark(db_, "INSERT INTO imports(file, at) VALUES(?1, ?2)");
    if (!mark.bind(1, file).bind(2, now).run() || !transaction.commit()) return std::nullopt;
    return written;
}

std::optional<GuessRecord> PlayerStore::guesses(GuessSubject kind, std::string_view subject) {
    SqliteStatement select(db_, "SELECT failures, last FROM guesses WHERE kind = ?1 AND subject = ?2");
    switch (select.bind(1, static_cast<std::int64_t>(kind)).bind(2, subject).step()) {
        case SqliteStatement::Step::Row: return GuessRecord{static_cast<int>(select.integer(0)), select.integer(1)};
        case SqliteStatement::Step::Done: return GuessRecord{};
        case SqliteStatement::Step::Failed: break;
    }
    return std::nullopt;
}

std::optional<GuessRecord> PlayerStore::countWrongGuess(GuessSubject kind, std::string_view subject, std::int64_t now,
                                                        std::int64_t forgetBefore) {
    SqliteTransaction transaction(db_);
    if (!transaction.open()) return std::nullopt;
    SqliteStatement prune(db_, "DELETE FROM guesses WHERE last < ?1");
    if (!prune.bind(1, forgetBefore).run()) return std::nullopt;
    std::optional<GuessRecord> record = guesses(kind, subject);
    if (!record) return std::nullopt;
    record->failures += 1;
    record->last = now;
    SqliteStatement upsert(db_,
                           "INSERT INTO guesses(kind, subject, failures, last) VALUES(?1, ?2, ?3, ?4)"
                           " ON CONFLICT(kind, subject) DO UPDATE SET failures = excluded.failures,"
                           " last = excluded.last");
    const bool written = upsert.bind(1, static_cast<std::int64_t>(kind))
                             .bind(2, subject)
                             .bind(3, std::int64_t{record->failures})
                             .bind(4, now)
                             .run();
    if (!written || !transaction.commit()) return std::nullopt;
    return record;
}

std::optional<GuessTurn> PlayerStore::takeTurn(std::string_view key, std::string_view address, std::int64_t now,
                                               std::int64_t forgetBefore, GuessWaitRule waitLeft) {
    SqliteTransaction transaction(db_);
    if (!transaction.open()) return std::nullopt;
    SqliteStatement prune(db_, "DELETE FROM guesses WHERE last < ?1");
    if (!prune.bind(1, forgetBefore).run()) return std::nullopt;
    std::optional<GuessRecord> name = guesses(GuessSubject::Name, key);
    // No address gives an empty record, not none, which the next line would take for a failed
    // read.
    std::optional<GuessRecord> from = address.empty() ? GuessRecord{} : guesses(GuessSubject::Address, address);
    if (!name || !from) return std::nullopt;
    // The longer wait decides. Under guessWaitLeft() a name with 3 failures, the last at second
    // 100, waits 4 s and an address with 1 waits 1 s: at 102 the answer is 2 s. At 104 the turn is
    // taken, the name goes to 4 failures and its next turn comes at 112.
    const std::int64_t wait = std::max(waitLeft(*name, now), address.empty() ? 0 : waitLeft(*from, now));
    // A refused turn writes no count and leaves last alone, so asking too early does not lengthen
    // the wait.
    if (wait > 0) return GuessTurn{false, wait, *name, *from};
    SqliteStatement upsert(db_,
                           "INSERT INTO guesses(kind, subject, failures, last) VALUES(?1, ?2, ?3, ?4)"
                           " ON CONFLICT(kind, subject) DO UPDATE SET failures = excluded.failures,"
                           " last = excluded.last");
    const auto count = [&](GuessSubject kind, std::string_view subject, GuessRecord& record) {
        record = GuessRecord{record.failures + 1, now};
        const bool written = upsert.bind(1, static_cast<std::int64_t>(kind))
                                 .bind(2, subject)
                                 .bind(3, std::int64_t{record.failures})
                                 .bind(4, now)
                                 .run();
        upsert.reset();
        return written;
    };
    if (!count(GuessSubject::Name, key, *name)) return std::nullopt;
    if (!address.empty() && !count(GuessSubject::Address, address, *from)) return std::nullopt;
    if (!transaction.commit()) return std::nullopt;
    return GuessTurn{true, 0, *name, *from};
}

bool PlayerStore::refundGuess(GuessSubject kind, std::string_view subject) {
    // max() keeps the count from going below 0. last stays at the turn's time, so the wait for the
    // failures left runs from there; a subject with no row is no error.
    SqliteStatement refund(db_, "UPDATE guesses SET failures = max(failures - 1, 0) WHERE kind = ?1 AND subject = ?2");
    return refund.bind(1, static_cast<std::int64_t>(kind)).bind(2, subject).run();
}

bool PlayerStore::forgetGuesses(GuessSubject kind, std::string_view subject) {
    SqliteStatement remove(db_, "DELETE FROM guesses WHERE kind = ?1 AND subject = ?2");
    return remove.bind(1, static_cast<std::int64_t>(kind)).bind(2, subject).run();
}

}  // namespace dw
