#pragma once
// The login of a caller who came with no BBS: a name as the score board
// will show it, then the password of that name, or for a new name a
// password chosen and typed twice. The login ends within a minute of the
// steady clock, the waits its guard imposes included; three wrong
// passwords end the call.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "login/login_guard.h"
#include "login/login_options.h"
#include "login/player_names.h"
#include "login/player_store.h"
#include "platform/platform.h"
#include "term/terminal.h"

namespace dw {

struct LoginResult {
    std::optional<std::string> name;    // the player, proper-cased; none when the call ends
    std::string logLine;                // what the sysop's log says of it; never a password
    std::unique_ptr<FileLock> playing;  // the player's lock, held for the rest of the call
    std::string bbs;                    // a door server's caller: his BBS's tag
};

class CallerLogin {
public:
    static constexpr std::size_t kMostNameLength = kMostNameBytes;
    static constexpr std::size_t kLeastPasswordLength = 4;
    static constexpr std::size_t kMostPasswordLength = 128;
    static constexpr int kMostNameTries = 5;
    static constexpr int kMostPasswordTries = 3;

    // The login runs on the terminal's waits, which watch the carrier;
    // machine gives the clocks, the caller's address and the node's files.
    CallerLogin(Terminal& term, Platform& machine, RegistrationLimits limits)
        : term_(term), machine_(machine), limits_(limits) {}

    LoginResult run();

private:
    // What the caller typed before Enter: only the first bytes up to the
    // most are kept, length counts them all, control tells of a control byte.
    struct Typed {
        std::string text;
        std::size_t length = 0;
        bool control = false;
        bool usable() const { return !control && length == text.size(); }
    };

    std::optional<std::string> askName();
    LoginResult checkPassword(const StoredPlayer& player);
    LoginResult registerPlayer(const std::string& name);
    LoginResult addPlayer(const std::string& name, const std::string& password);
    // Sleeps until the guard's next turn; false when that is after the
    // login's minute.
    bool waitForTurn(std::int64_t seconds);
    LoginResult tryLater(std::int64_t seconds, const std::string& name);
    // A line with echo (the typed bytes, or '*' for a secret); none when
    // the login's time is up.
    std::optional<Typed> readLine(std::size_t most, bool secret);
    std::optional<std::string> nextKey();
    std::int64_t ticksLeft();
    bool timeUp();
    LoginResult timedOut();
    LoginResult refuse(std::string_view message, std::string logLine);
    LoginResult registrationLimited(const std::string& name);
    // The player in, unless a call of his is in play elsewhere.
    LoginResult enter(const std::string& name, std::string_view key, std::string logLine);

    Terminal& term_;
    Platform& machine_;
    RegistrationLimits limits_;
    std::unique_ptr<PlayerStore> store_;
    std::unique_ptr<LoginGuard> guard_;
    std::int64_t startTicks_ = 0;
};

}  // namespace dw
