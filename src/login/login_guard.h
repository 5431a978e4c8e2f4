#pragma once
// What keeps strangers at bay in the login mode, across every connection
// since it lives in the players' store: each wrong password for a name,
// and each from an address, doubles the wait before the next password
// there is checked (1 s up to the most), and new players an hour are
// limited per address, per network and overall. A wait is a turn: however many
// connections type passwords for one name, one of them is checked when the
// wait is over. A right password in its turn always gets in: a stranger
// can slow a player down, never lock him out. A store that cannot be
// written leaves the counting to the call itself.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "login/login_options.h"
#include "login/network_key.h"
#include "login/player_store.h"
#include "platform/platform.h"

namespace dw {

inline constexpr std::int64_t kMostGuessWait = 256;  // seconds
// A run of wrong passwords with none for this long starts again.
inline constexpr std::int64_t kForgetGuessesAfter = 3'600;
// New players are counted over this many seconds.
inline constexpr std::int64_t kRegistrationWindow = 3'600;

// The wait that failures wrong passwords in a row bring: 0, 1, 2, 4, ...
std::int64_t guessWait(int failures);
// What is left of that wait at now. A wall clock stepped back never makes
// it longer than the wait itself.
std::int64_t guessWaitLeft(const GuessRecord& record, std::int64_t now);

class LoginGuard {
public:
    // address is empty for a caller with none.
    LoginGuard(PlayerStore& store, Platform& platform, std::string address, RegistrationLimits limits)
        : store_(store),
          platform_(platform),
          address_(std::move(address)),
          network_(networkOf(address_)),
          limits_(limits),
          inMemory_(!store.writeProblem().empty()) {}

    // The turn to check a password for the name of key, or the seconds
    // until the next turn.
    GuessTurn takeTurn(std::string_view key);
    // The log lines of the waits that a wrong password in turn starts.
    std::vector<std::string> wrongPassword(const GuessTurn& turn, std::string_view name);
    void rightPassword(std::string_view key);
    // The one log line of a store that took no count, once; then empty.
    std::string takeStoreProblem() { return std::exchange(storeProblem_, {}); }

    // What registering now may use up.
    RegistrationQuota quota();
    // False once the hour's new players are as many as the limits allow
    // (or they cannot be counted).
    bool mayRegister();
    const std::string& address() const { return address_; }
    const std::string& network() const { return network_; }
    const RegistrationLimits& limits() const { return limits_; }

private:
    GuessTurn takeTurnInMemory(std::int64_t now);

    PlayerStore& store_;
    Platform& platform_;
    std::string address_;
    std::string network_;
    RegistrationLimits limits_;
    bool inMemory_;  // the store takes no count: this call's own from then on
    GuessRecord memoryName_;
    GuessRecord memoryAddress_;
    std::string storeProblem_;
};

}  // namespace dw
