#pragma once
// What keeps strangers at bay in the login mode, across every connection
// since it lives in the players' store: each wrong password for a name,
// and each from an address, doubles the wait before the next password
// there is checked (1 s up to the most), and new players an hour are
// limited per address and overall. A right password after the wait always
// gets in: a stranger can slow a player down, never lock him out.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "login/login_options.h"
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
        : store_(store), platform_(platform), address_(std::move(address)), limits_(limits) {}

    // Seconds before a password for the name of key may be checked.
    std::int64_t secondsToWait(std::string_view key);
    // Counts a wrong password for name; the log lines of the waits it starts.
    std::vector<std::string> wrongPassword(std::string_view key, std::string_view name);
    void rightPassword(std::string_view key);

    // What registering now may use up.
    RegistrationQuota quota();
    // False once the hour's new players are as many as the limits allow
    // (or they cannot be counted).
    bool mayRegister();
    const std::string& address() const { return address_; }
    const RegistrationLimits& limits() const { return limits_; }

private:
    std::int64_t waitLeft(GuessSubject kind, std::string_view subject, std::int64_t now);

    PlayerStore& store_;
    Platform& platform_;
    std::string address_;
    RegistrationLimits limits_;
};

}  // namespace dw
