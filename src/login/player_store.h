#pragma once
// The players of the login mode and what guards their logins, in one SQLite
// database in the node folder that every connection's process opens: WAL
// mode, so readers never wait for a writer, and a busy timeout for writers
// that meet. The file and its -wal and -shm are the owner's alone (0600).
// Players are found by their key (the name folded for matching), and each
// change is one transaction, so a killed process leaves it whole.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace dw {

struct StoredPlayer {
    std::string key;              // what names match by
    std::string name;             // as the player typed it, and the score board shows it
    std::string hash;             // the password's yescrypt hash
    std::int64_t registered = 0;  // seconds since 1970 (UTC)
};

// The wrong passwords given in a row for a name, or from an address.
struct GuessRecord {
    int failures = 0;
    std::int64_t last = 0;  // when the last of them was given
};
enum class GuessSubject { Name = 0, Address = 1 };
// The seconds a run of wrong passwords makes the next one wait at now.
using GuessWaitRule = std::int64_t (*)(const GuessRecord& record, std::int64_t now);
// A turn to have a password checked: taken, or the seconds until the next.
struct GuessTurn {
    bool taken = false;
    std::int64_t wait = 0;
    GuessRecord name;     // the runs as the turn leaves them
    GuessRecord address;  // (none for a caller with no address)
};

// New players since a time: from one address, from its network, and from
// anywhere.
struct RegistrationCounts {
    int fromAddress = 0;
    int overall = 0;
    int fromNetwork = 0;
};
// How many new players may have registered since a time.
struct RegistrationQuota {
    std::int64_t since = 0;
    int perAddress = 0;  // not counted for a caller with no address
    int overall = 0;
    int perNetwork = std::numeric_limits<int>::max();  // likewise
    // True when one more fits beside counts, for a caller from address in
    // network (either may be empty).
    bool allows(const RegistrationCounts& counts, std::string_view address, std::string_view network) const {
        return counts.overall < overall && (address.empty() || counts.fromAddress < perAddress) &&
               (network.empty() || counts.fromNetwork < perNetwork);
    }
};

class PlayerStore {
public:
    enum class Access { ReadWrite, ReadOnly };
    // The database at path, created (0600) with its tables when missing,
    // or brought up to this schema; where it cannot be written, opened to be
    // read. Null when it cannot even be read, or a newer door made it, and
    // then failure says why.
    static std::unique_ptr<PlayerStore> open(const std::string& path, std::string& failure,
                                             Access access = Access::ReadWrite);
    // Empty when the store was opened to be written; else why not.
    const std::string& writeProblem() const { return writeProblem_; }
    ~PlayerStore();
    PlayerStore(const PlayerStore&) = delete;
    PlayerStore& operator=(const PlayerStore&) = delete;

    enum class Lookup { Found, Missing, Failed };
    Lookup find(std::string_view key, StoredPlayer& player);

    enum class Added {
        Added,    // the player is in
        Taken,    // the key was registered first
        Limited,  // the quota is used up
        Failed,   // nothing changed
    };
    // Adds the player and counts the registration from address and its
    // network, in one transaction that checks the key and the quota first.
    Added add(const StoredPlayer& player, std::string_view address, const RegistrationQuota& quota,
              std::string_view network = {});
    std::optional<RegistrationCounts> registrationsSince(std::int64_t since, std::string_view address,
                                                         std::string_view network = {});

    // True once file was imported; nullopt when that cannot be read.
    std::optional<bool> imported(std::string_view file);
    // Adds the players whose keys are free and marks file imported, in one
    // transaction; a file already imported is left as it was. How many
    // players were written (0 for such a file); nullopt on a failure.
    std::optional<int> importPlayers(std::string_view file, const std::vector<StoredPlayer>& players, std::int64_t now);

    std::optional<GuessRecord> guesses(GuessSubject kind, std::string_view subject);
    // One more wrong password at now; a run whose last guess is older than
    // forgetBefore starts again, and such old runs are dropped.
    std::optional<GuessRecord> countWrongGuess(GuessSubject kind, std::string_view subject, std::int64_t now,
                                               std::int64_t forgetBefore);
    bool forgetGuesses(GuessSubject kind, std::string_view subject);
    // The turn of the name of key and of address (empty: none), taken in one
    // transaction when both waits are over. A turn counts as a wrong
    // password at once, so a process killed before its check has used it;
    // a right password gives the address's back (refundGuess).
    std::optional<GuessTurn> takeTurn(std::string_view key, std::string_view address, std::int64_t now,
                                      std::int64_t forgetBefore, GuessWaitRule waitLeft);
    bool refundGuess(GuessSubject kind, std::string_view subject);

private:
    explicit PlayerStore(sqlite3* db) : db_(db) {}

    sqlite3* db_;
    std::string writeProblem_;
};

// The store's file name in the node folder.
inline constexpr const char* kPlayerStoreName = "DUCTW.DB";

}  // namespace dw
