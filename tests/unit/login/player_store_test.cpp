// The players' store on a real SQLite file: the registration race between
// processes, kill -9 in the middle of registrations, the file modes, and
// the guard's rows.
#include "login/player_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace dw {
namespace {

constexpr RegistrationQuota kNoLimit{0, 1'000'000, 1'000'000};

struct StoreFolder {
    StoreFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dw-store-test-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    ~StoreFolder() { std::filesystem::remove_all(folder); }
    std::string path() const { return folder + "/DUCTW.DB"; }
    std::unique_ptr<PlayerStore> open() const {
        std::string failure;
        std::unique_ptr<PlayerStore> store = PlayerStore::open(path(), failure);
        EXPECT_NE(store, nullptr) << failure;
        return store;
    }
    std::string folder;
};

StoredPlayer player(const std::string& name, std::int64_t at = 100) { return {name, name, "$y$hash of " + name, at}; }

// What sqlite says of the file, opened afresh.
std::string integrity(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
    std::string result = sqlite3_step(statement) == SQLITE_ROW
                             ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))
                             : "no answer";
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

TEST(PlayerStore, FindsByKeyAndKeepsTheFirstOfAKey) {
    StoreFolder folder;
    const auto store = folder.open();
    EXPECT_EQ(store->add({"ADA", "Ada", "$y$one", 5}, "", kNoLimit), PlayerStore::Added::Added);
    EXPECT_EQ(store->add({"ADA", "ADA", "$y$two", 6}, "", kNoLimit), PlayerStore::Added::Taken);
    StoredPlayer found;
    ASSERT_EQ(store->find("ADA", found), PlayerStore::Lookup::Found);
    EXPECT_EQ(found.name, "Ada");
    EXPECT_EQ(found.hash, "$y$one");
    EXPECT_EQ(found.registered, 5);
    EXPECT_EQ(store->find("Ada", found), PlayerStore::Lookup::Missing);
    // Text that would be SQL is a name like any other.
    EXPECT_EQ(store->add(player("X'); DROP TABLE players; --"), "", kNoLimit), PlayerStore::Added::Added);
    EXPECT_EQ(store->find("X'); DROP TABLE players; --", found), PlayerStore::Lookup::Found);
    EXPECT_EQ(store->find("ADA", found), PlayerStore::Lookup::Found);
}

// The network's count is the store's, across addresses, and checked with
// the registration in one transaction.
TEST(PlayerStore, QuotaCountsRegistrationsPerNetwork) {
    StoreFolder folder;
    const auto store = folder.open();
    const RegistrationQuota quota{100, 2, 10, 3};
    struct Step {
        std::string key;
        std::string address;
        std::string network;
        PlayerStore::Added added;
    };
    const Step steps[] = {
        {"A", "192.0.2.1", "192.0.2.0/24", PlayerStore::Added::Added},
        {"B", "192.0.2.2", "192.0.2.0/24", PlayerStore::Added::Added},
        {"C", "192.0.2.3", "192.0.2.0/24", PlayerStore::Added::Added},
        {"D", "192.0.2.4", "192.0.2.0/24", PlayerStore::Added::Limited},
        {"E", "192.0.3.4", "192.0.3.0/24", PlayerStore::Added::Added},
        {"F", "", "", PlayerStore::Added::Added},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(store->add(player(step.key, 100), step.address, quota, step.network), step.added) << step.key;
    }
    const std::optional<RegistrationCounts> counts = store->registrationsSince(100, "192.0.2.9", "192.0.2.0/24");
    ASSERT_TRUE(counts.has_value());
    EXPECT_EQ(counts->fromAddress, 0);
    EXPECT_EQ(counts->fromNetwork, 3);
    EXPECT_EQ(counts->overall, 5);
}

TEST(PlayerStore, QuotaCountsRegistrationsPerAddressAndOverall) {
    StoreFolder folder;
    const auto store = folder.open();
    const RegistrationQuota quota{100, 2, 3};
    EXPECT_EQ(store->add(player("A", 50), "192.0.2.1", quota), PlayerStore::Added::Added);  // before the window
    EXPECT_EQ(store->add(player("B", 100), "192.0.2.1", quota), PlayerStore::Added::Added);
    EXPECT_EQ(store->add(player("C", 101), "192.0.2.1", quota), PlayerStore::Added::Added);
    EXPECT_EQ(store->add(player("D", 102), "192.0.2.1", quota), PlayerStore::Added::Limited);
    EXPECT_EQ(store->add(player("E", 102), "", quota), PlayerStore::Added::Added);
    EXPECT_EQ(store->add(player("F", 103), "192.0.2.9", quota), PlayerStore::Added::Limited);
    const std::optional<RegistrationCounts> counts = store->registrationsSince(100, "192.0.2.1");
    ASSERT_TRUE(counts.has_value());
    EXPECT_EQ(counts->fromAddress, 2);
    EXPECT_EQ(counts->overall, 3);
    StoredPlayer found;
    EXPECT_EQ(store->find("D", found), PlayerStore::Lookup::Missing);
}

TEST(PlayerStore, WrongGuessesCountUpAndAreForgotten) {
    StoreFolder folder;
    const auto store = folder.open();
    EXPECT_EQ(store->guesses(GuessSubject::Name, "ADA")->failures, 0);
    EXPECT_EQ(store->countWrongGuess(GuessSubject::Name, "ADA", 10, 0)->failures, 1);
    EXPECT_EQ(store->countWrongGuess(GuessSubject::Name, "ADA", 11, 0)->failures, 2);
    EXPECT_EQ(store->countWrongGuess(GuessSubject::Address, "ADA", 11, 0)->failures, 1);  // its own row
    const GuessRecord record = *store->guesses(GuessSubject::Name, "ADA");
    EXPECT_EQ(record.failures, 2);
    EXPECT_EQ(record.last, 11);
    // A run older than the forgetting time starts again.
    EXPECT_EQ(store->countWrongGuess(GuessSubject::Name, "ADA", 5000, 1000)->failures, 1);
    EXPECT_EQ(store->guesses(GuessSubject::Address, "ADA")->failures, 0);
    EXPECT_TRUE(store->forgetGuesses(GuessSubject::Name, "ADA"));
    EXPECT_EQ(store->guesses(GuessSubject::Name, "ADA")->failures, 0);
}

TEST(PlayerStore, ImportHappensOnce) {
    StoreFolder folder;
    const auto store = folder.open();
    EXPECT_EQ(store->imported("DUCTW.USR"), false);
    ASSERT_TRUE(store->add(player("ADA"), "", kNoLimit) == PlayerStore::Added::Added);
    // A key already there, or twice in the file, is one player, counted once.
    EXPECT_EQ(store->importPlayers("DUCTW.USR", {{"ADA", "Ada", "$y$old", 1}, player("BOB"), player("BOB")}, 7), 1);
    EXPECT_EQ(store->imported("DUCTW.USR"), true);
    EXPECT_EQ(store->importPlayers("DUCTW.USR", {player("CAROL")}, 8), 0);
    StoredPlayer found;
    ASSERT_EQ(store->find("ADA", found), PlayerStore::Lookup::Found);
    EXPECT_EQ(found.hash, "$y$hash of ADA");  // the player already there keeps his password
    EXPECT_EQ(store->find("BOB", found), PlayerStore::Lookup::Found);
    EXPECT_EQ(store->find("CAROL", found), PlayerStore::Lookup::Missing);
}

// The database, its -wal and its -shm are the owner's alone, whatever
// the umask.
TEST(PlayerStore, FilesAreTheOwnersAlone) {
    StoreFolder folder;
    const mode_t before = umask(0);
    {
        const auto store = folder.open();
        ASSERT_EQ(store->add(player("ADA"), "", kNoLimit), PlayerStore::Added::Added);
        for (const char* suffix : {"", "-wal", "-shm"}) {
            struct stat status {};
            ASSERT_EQ(stat((folder.path() + suffix).c_str(), &status), 0) << suffix;
            EXPECT_EQ(status.st_mode & 0777, 0600u) << suffix;
        }
    }
    umask(before);
}

// Runs act in processes started at one moment, each with the store opened
// afresh (an exit code of 8 when it cannot be), and gives their exit codes.
std::vector<int> atOnce(const StoreFolder& folder, int processes, const std::function<int(PlayerStore&, int)>& act) {
    int ready[2];
    if (pipe(ready) != 0) return {};
    std::vector<pid_t> children;
    for (int i = 0; i < processes; ++i) {
        const pid_t child = fork();
        if (child == 0) {
            char go = 0;
            close(ready[1]);
            if (read(ready[0], &go, 1) != 0) _exit(9);  // the end of the pipe is the start
            std::string failure;
            const auto store = PlayerStore::open(folder.path(), failure);
            _exit(store ? act(*store, i) : 8);
        }
        children.push_back(child);
    }
    close(ready[0]);
    close(ready[1]);
    std::vector<int> codes;
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return codes;
}

TEST(PlayerStore, OneWinnerOfARaceBetweenProcesses) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        StoreFolder folder;
        folder.open();  // the tables exist before the race
        std::vector<int> codes = atOnce(folder, 2, [](PlayerStore& store, int) {
            return static_cast<int>(store.add(player("ADA"), "", kNoLimit));
        });
        std::sort(codes.begin(), codes.end());
        EXPECT_EQ(codes, (std::vector<int>{static_cast<int>(PlayerStore::Added::Added),
                                           static_cast<int>(PlayerStore::Added::Taken)}));
    }
}

// A process killed at any moment of its registrations leaves the database
// whole and each player in it completely or not at all.
TEST(PlayerStore, KilledInTheMiddleOfRegistrations) {
    StoreFolder folder;
    folder.open();
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = fork();
        if (child == 0) {
            std::string failure;
            const auto store = PlayerStore::open(folder.path(), failure);
            for (int n = 0;; ++n) {
                store->add(player("R" + std::to_string(round) + "-" + std::to_string(n)), "192.0.2.1", kNoLimit);
                store->countWrongGuess(GuessSubject::Address, "192.0.2.1", n, 0);
            }
        }
        // From before the store is open to deep in the writes.
        std::this_thread::sleep_for(std::chrono::microseconds(round * 250));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        ASSERT_EQ(integrity(folder.path()), "ok");
        const auto store = folder.open();
        for (int n = 0; n < 1000; ++n) {
            StoredPlayer found;
            const std::string key = "R" + std::to_string(round) + "-" + std::to_string(n);
            const PlayerStore::Lookup lookup = store->find(key, found);
            ASSERT_NE(lookup, PlayerStore::Lookup::Failed);
            if (lookup == PlayerStore::Lookup::Missing) break;
            EXPECT_EQ(found.name, key);
            EXPECT_EQ(found.hash, "$y$hash of " + key);
        }
    }
}

// The wait a run of n wrong passwords brings: n seconds after the last.
std::int64_t linearWait(const GuessRecord& record, std::int64_t now) {
    return std::max<std::int64_t>(record.last + record.failures - now, 0);
}

// Two connections of one name take turns: each turn counts at once and
// the other waits for the next, whoever asks; the address's turn holds
// across names; a refund gives one back.
TEST(PlayerStore, TurnsAreTakenOneAtATimeAcrossConnections) {
    StoreFolder folder;
    const auto first = folder.open();
    const auto second = folder.open();
    struct Step {
        PlayerStore* store;
        std::string key;
        std::string address;
        std::int64_t now;
        bool taken;
        std::int64_t wait;
        int nameFailures;
        int addressFailures;
    };
    const Step steps[] = {
        {first.get(), "ADA", "192.0.2.1", 100, true, 0, 1, 1},
        {second.get(), "ADA", "192.0.2.1", 100, false, 1, 1, 1},
        {second.get(), "ADA", "198.51.100.1", 100, false, 1, 1, 0},
        {second.get(), "ADA", "198.51.100.1", 101, true, 0, 2, 1},
        {first.get(), "ADA", "192.0.2.1", 101, false, 2, 2, 1},
        // Another name from the first address waits for the address.
        {first.get(), "BOB", "192.0.2.1", 100, false, 1, 0, 1},
        {first.get(), "BOB", "192.0.2.1", 101, true, 0, 1, 2},
        // A caller with no address has the name's turn alone.
        {second.get(), "BOB", "", 102, true, 0, 2, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key + " " + step.address + " at " + std::to_string(step.now));
        const std::optional<GuessTurn> turn = step.store->takeTurn(step.key, step.address, step.now, 0, linearWait);
        ASSERT_TRUE(turn.has_value());
        EXPECT_EQ(turn->taken, step.taken);
        EXPECT_EQ(turn->wait, step.wait);
        EXPECT_EQ(turn->name.failures, step.nameFailures);
        EXPECT_EQ(turn->address.failures, step.addressFailures);
    }
    EXPECT_TRUE(first->refundGuess(GuessSubject::Address, "192.0.2.1"));
    EXPECT_EQ(second->guesses(GuessSubject::Address, "192.0.2.1")->failures, 1);
    EXPECT_EQ(second->guesses(GuessSubject::Address, "192.0.2.1")->last, 101);
}

// Processes that ask for one name's turn at the same moment: one of them
// gets it.
TEST(PlayerStore, OneOfManyProcessesGetsATurn) {
    StoreFolder folder;
    folder.open();
    const std::vector<int> codes = atOnce(folder, 16, [](PlayerStore& store, int) {
        const std::optional<GuessTurn> turn = store.takeTurn("ADA", "", 100, 0, linearWait);
        return !turn ? 7 : turn->taken ? 1 : 0;
    });
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 1), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0), 15);
}

// Where the store lies when it cannot be written (root only: a mount
// namespace of the test's own).
enum class StoreFault { FullDisk, ReadOnlyFolder, ReadOnlyFile };

// In a child with its own mounts: a store with Ada made in folder, the
// fault laid on, the store opened again; what it could do, in words.
std::string underFault(const StoreFolder& folder, StoreFault fault) {
    int answer[2];
    if (pipe(answer) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(answer[0]);
        std::string said = [&]() -> std::string {
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
                return "no mount namespace";
            }
            const char* dir = folder.folder.c_str();
            if (fault == StoreFault::FullDisk && mount("tmpfs", dir, "tmpfs", 0, "size=512k") != 0) return "no tmpfs";
            {
                std::string failure;
                auto store = PlayerStore::open(folder.path(), failure);
                if (!store || store->add(player("ADA"), "", kNoLimit) != PlayerStore::Added::Added) return "no Ada";
            }
            switch (fault) {
                case StoreFault::FullDisk: {
                    std::FILE* filler = std::fopen((folder.folder + "/filler").c_str(), "w");
                    const std::string block(4096, 'x');
                    while (filler != nullptr && std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
                           std::fflush(filler) == 0) {
                    }
                    if (filler != nullptr) std::fclose(filler);
                    break;
                }
                case StoreFault::ReadOnlyFolder:
                case StoreFault::ReadOnlyFile: {
                    const std::string target = fault == StoreFault::ReadOnlyFolder ? folder.folder : folder.path();
                    if (mount(target.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                        mount(nullptr, target.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
                        return "no read-only mount";
                    }
                    break;
                }
            }
            std::string failure;
            auto store = PlayerStore::open(folder.path(), failure);
            if (!store) return "not opened: " + failure;
            StoredPlayer found;
            const bool ada = store->find("ADA", found) == PlayerStore::Lookup::Found && found.hash == player("ADA").hash;
            const bool added = store->add(player("BOB"), "", kNoLimit) == PlayerStore::Added::Added;
            const bool turn = store->takeTurn("ADA", "", 100, 0, linearWait).has_value();
            return std::string(ada ? "Ada found" : "Ada missing") + (added ? ", Bob added" : "") +
                   (turn ? ", a turn taken" : "") + (store->writeProblem().empty() ? ", writable" : "");
        }();
        const bool sent = write(answer[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
        _exit(sent ? 0 : 1);
    }
    close(answer[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n = read(answer[0], buffer, sizeof buffer); n > 0; n = read(answer[0], buffer, sizeof buffer)) {
        said.append(buffer, static_cast<std::size_t>(n));
    }
    close(answer[0]);
    waitpid(child, nullptr, 0);
    return said;
}

// A full disk, a read-only folder or file: the players are read, nothing
// is written, and the store says it cannot be.
TEST(PlayerStore, AStoreThatCannotBeWrittenIsStillRead) {
    if (geteuid() != 0) GTEST_SKIP() << "a mount namespace needs root";
    for (const StoreFault fault : {StoreFault::FullDisk, StoreFault::ReadOnlyFolder, StoreFault::ReadOnlyFile}) {
        SCOPED_TRACE(static_cast<int>(fault));
        StoreFolder folder;
        EXPECT_EQ(underFault(folder, fault), "Ada found");
    }
}

// Runs sql on a database file of the test's own making.
void makeDatabase(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// An older door's store is brought up to date with its players kept; a
// newer door's is refused and named so.
TEST(PlayerStore, OlderSchemasAreUpgradedAndNewerOnesNamed) {
    StoreFolder older;
    makeDatabase(older.path(),
                 "CREATE TABLE players(key TEXT PRIMARY KEY, name TEXT NOT NULL, hash TEXT NOT NULL,"
                 " registered INTEGER NOT NULL) WITHOUT ROWID;"
                 "CREATE TABLE registrations(at INTEGER NOT NULL, address TEXT NOT NULL);"
                 "CREATE TABLE guesses(kind INTEGER NOT NULL, subject TEXT NOT NULL, failures INTEGER NOT NULL,"
                 " last INTEGER NOT NULL, PRIMARY KEY(kind, subject)) WITHOUT ROWID;"
                 "CREATE TABLE imports(file TEXT PRIMARY KEY, at INTEGER NOT NULL) WITHOUT ROWID;"
                 "INSERT INTO players VALUES('ADA', 'Ada', '$y$one', 5);"
                 "INSERT INTO registrations VALUES(5, '192.0.2.1');"
                 "PRAGMA user_version = 1;");
    const auto store = older.open();
    ASSERT_NE(store, nullptr);
    StoredPlayer found;
    EXPECT_EQ(store->find("ADA", found), PlayerStore::Lookup::Found);
    EXPECT_EQ(store->add(player("BOB", 6), "192.0.2.1", {0, 2, 10}), PlayerStore::Added::Added);
    EXPECT_EQ(store->add(player("EVE", 7), "192.0.2.1", {0, 2, 10}), PlayerStore::Added::Limited);

    StoreFolder newer;
    makeDatabase(newer.path(), "CREATE TABLE players(key TEXT); PRAGMA user_version = 3;");
    std::string failure;
    EXPECT_EQ(PlayerStore::open(newer.path(), failure), nullptr);
    EXPECT_EQ(failure, newer.path() + ": made by a newer version of the door (its schema 3, this door's 2)");
}

// The first callers of a fresh node folder open the store at the same
// moment: one creates it, and every one of them registers.
TEST(PlayerStore, FirstCallersAtOnceAreAllRegistered) {
    constexpr int kCallers = 8;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        StoreFolder folder;
        const std::vector<int> codes = atOnce(folder, kCallers, [](PlayerStore& store, int i) {
            return static_cast<int>(store.add(player("P" + std::to_string(i)), "192.0.2.1", kNoLimit));
        });
        EXPECT_EQ(codes, std::vector<int>(kCallers, static_cast<int>(PlayerStore::Added::Added)));
    }
}

TEST(PlayerStore, ReadOnlyAccessWritesNothing) {
    StoreFolder folder;
    std::string failure;
    const auto store = PlayerStore::open(folder.path(), failure, PlayerStore::Access::ReadOnly);
    ASSERT_NE(store, nullptr) << failure;
    EXPECT_EQ(store->add(player("ADA"), "", kNoLimit), PlayerStore::Added::Failed);
    StoredPlayer found;
    EXPECT_EQ(store->find("ADA", found), PlayerStore::Lookup::Missing);
}

TEST(PlayerStore, AFileThatIsNoDatabaseIsRefused) {
    StoreFolder folder;
    std::FILE* file = std::fopen(folder.path().c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("Ada\t$y$one\nnot sqlite at all\n", file);
    std::fclose(file);
    std::string failure;
    EXPECT_EQ(PlayerStore::open(folder.path(), failure), nullptr);
    EXPECT_NE(failure.find("DUCTW.DB: "), std::string::npos) << failure;
}

}  // namespace
}  // namespace dw
