/*
 * Takes a caller from the first prompt to a LoginResult that either names the player or has no
 * name and ends the call. run() stamps the start tick that key waits and guard waits are measured
 * from, asks the name, then opens the store and builds the guard over it; the password and
 * registration steps use both and so cannot run earlier. Both paths end in enter(), which tries
 * the player's lock, or in refuse(), which shows one text to the caller and hands another to the
 * log.
 */
#include "login/caller_login.h"

#include <algorithm>

#include "login/password_hash.h"
#include "login/player_lock.h"
#include "login/player_names.h"
#include "login/users_import.h"
#include "term/kit_clock.h"
#include "term/kit_control_texts.h"

namespace dw {
namespace {

constexpr char kEnter = '\r';
constexpr char kLineFeed = '\n';
constexpr char kBackspaceKey = 8;
constexpr char kDeleteKey = 127;
// The whole login: a minute of steady ticks.
constexpr std::int64_t kLoginTicks = kTicksPerMinute;
constexpr std::string_view kBadName = "A name has 1 to 25 letters, digits, blanks or punctuation marks.";
constexpr std::string_view kReservedName = "That name marks a free row of the score board; choose another.";
constexpr std::string_view kUnreadable = "The player list cannot be read just now. Goodbye.";
constexpr std::string_view kRegistrationClosed = "New players cannot register just now.";
constexpr std::string_view kUnwritable = "The player list cannot be written just now. Goodbye.";

}  // namespace

LoginResult CallerLogin::run() {
    // Set before any prompt: nextKey() and waitForTurn() take their deadline from it, so time
    // spent on the name shortens what is left for the password.
    startTicks_ = machine_.steadyTicks();
    term_.kitPrintLine("Welcome to Ductwright.");
    const std::optional<std::string> name = askName();
    // askName() gives none both when time runs out and when the five tries are used up; the clock
    // tells the two apart.
    if (!name) return timeUp() ? timedOut() : refuse("No name was given. Goodbye.", "login refused: no usable name");
    OpenedPlayers players = openPlayers(machine_);
    if (!players.store) return refuse(kUnreadable, std::move(players.logLine));
    if (!players.logLine.empty()) term_.logToSysop(players.logLine);
    store_ = std::move(players.store);
    // The guard keeps a reference to *store_, so the store has to be in its member first; as
    // store_ is also declared before guard_, the guard is destroyed first.
    guard_ = std::make_unique<LoginGuard>(*store_, machine_, machine_.callerAddress(), limits_);
    StoredPlayer player;
    switch (store_->find(nameKey(*name), player)) {
        case PlayerStore::Lookup::Found: return checkPassword(player);
        case PlayerStore::Lookup::Missing: return registerPlayer(*name);
        case PlayerStore::Lookup::Failed: break;
    }
    return refuse(kUnreadable, std::string("login refused: ") + kPlayerStoreName + " cannot be read");
}

// Names of 1 to 25 bytes without control bytes; blanks around them do not
// count and a run of them inside is one.
std::optional<std::string> CallerLogin::askName() {
    for (int tries = 0; tries < kMostNameTries; ++tries) {
        term_.kitPrint(std::string(kCrLf) + "Your name (1 to 25 characters): ");
        const std::optional<Typed> typed = readLine(kMostNameLength, false);
        if (!typed) return std::nullopt;
        const CheckedName checked = checkName(typed->text);
        // checkName() sees just the bytes that were kept; usable() catches what it cannot see, a
        // name cut at 25 bytes or a control key pressed. A 26-byte name is thus asked for again
        // and not shortened.
        if (typed->usable() && checked.verdict == CheckedName::Verdict::Usable) return checked.name;
        term_.kitPrintLine(checked.verdict == CheckedName::Verdict::Reserved ? kReservedName : kBadName);
    }
    return std::nullopt;
}

// Each password waits for its turn before it is checked.
LoginResult CallerLogin::checkPassword(const StoredPlayer& player) {
    for (int tries = 0; tries < kMostPasswordTries; ++tries) {
        term_.kitPrint("Password: ");
        const std::optional<Typed> typed = readLine(kMostPasswordLength, true);
        if (!typed) return timedOut();
        // The store counts the turn as a wrong password as soon as it is given, so a call that
        // ends before the answer is still counted; rightPassword() undoes it.
        GuessTurn turn = guard_->takeTurn(player.key);
        // After a wait the turn has to be asked for again: another connection with the same name
        // or address may have taken it, and then a new wait comes back.
        while (!turn.taken) {
            if (!waitForTurn(turn.wait)) return tryLater(turn.wait, player.name);
            turn = guard_->takeTurn(player.key);
        }
        if (std::string problem = guard_->takeStoreProblem(); !problem.empty()) term_.logToSysop(problem);
        // Without usable() a password typed past 128 bytes would be judged by its first 128 alone.
        // An unusable one is not hashed, yet it uses up the turn and one of the three tries.
        if (typed->usable() && passwordMatches(typed->text, player.hash)) {
            guard_->rightPassword(player.key);
            return enter(player.name, player.key, "logged in");
        }
        for (const std::string& line : guard_->wrongPassword(turn, player.name)) term_.logToSysop(line);
        term_.kitPrintLine("Wrong password.");
    }
    return refuse("Three wrong passwords. Goodbye.", "login refused: three wrong passwords for " + player.name);
}

LoginResult CallerLogin::registerPlayer(const std::string& name) {
    if (!store_->writeProblem().empty()) {
        return refuse(kRegistrationClosed, std::string("login refused: ") + kPlayerStoreName + " cannot be written; " +
                                               name + " not registered");
    }
    // An early answer only: the quota is counted again inside add(), since other nodes may
    // register players while this caller chooses a password.
    if (!guard_->mayRegister()) return registrationLimited(name);
    term_.kitPrintLine("New player " + name + ".");
    for (int tries = 0; tries < kMostPasswordTries; ++tries) {
        term_.kitPrint("Choose a password (4 or more characters): ");
        const std::optional<Typed> first = readLine(kMostPasswordLength, true);
        if (!first) return timedOut();
        if (!first->usable() || first->text.size() < kLeastPasswordLength) {
            term_.kitPrintLine("A password has 4 to 128 characters, none of them control keys.");
            continue;
        }
        term_.kitPrint("The same once more: ");
        const std::optional<Typed> again = readLine(kMostPasswordLength, true);
        if (!again) return timedOut();
        // usable() matters here for the length: 128 equal bytes followed by more would otherwise
        // pass as the same password.
        if (!again->usable() || again->text != first->text) {
            term_.kitPrintLine("The two passwords differ.");
            continue;
        }
        return addPlayer(name, first->text);
    }
    return refuse("No password was chosen. Goodbye.", "login refused: no password chosen for " + name);
}

LoginResult CallerLogin::addPlayer(const std::string& name, const std::string& password) {
    // Hashed before add() opens its transaction, so the slow hash holds up no other node's use of
    // the store.
    const std::string hash = hashPassword(password);
    if (hash.empty()) return refuse(kUnwritable, "login refused: libcrypt made no password hash for " + name);
    const StoredPlayer player{nameKey(name), name, hash, machine_.wallSeconds()};
    // Taken and Limited can come up even though run() and registerPlayer() tested for both:
    // another node may have written in between.
    switch (store_->add(player, guard_->address(), guard_->quota(), guard_->network())) {
        case PlayerStore::Added::Added: return enter(name, player.key, "registered a new player");
        case PlayerStore::Added::Taken:
            return refuse("That name was registered a moment ago. Goodbye.",
                          "login refused: " + name + " was registered by another node meanwhile");
        case PlayerStore::Added::Limited: return registrationLimited(name);
        case PlayerStore::Added::Failed: break;
    }
    return refuse(kUnwritable, std::string("login refused: ") + kPlayerStoreName + " cannot be written; " + name +
                                   " not registered");
}

LoginResult CallerLogin::registrationLimited(const std::string& name) {
    const std::string from = guard_->address().empty() ? "" : " (from " + guard_->address() + ")";
    return refuse(kRegistrationClosed,
                  "login refused: the hour's new players are used up" + from + "; " + name + " not registered");
}

// A lock file that cannot be made (a read-only folder) lets the player
// in: nothing of the call can be saved there either.
LoginResult CallerLogin::enter(const std::string& name, std::string_view key, std::string logLine) {
    TriedLock held = lockPlayer(machine_, key);
    switch (held.outcome) {
        case TriedLock::Outcome::Taken: break;
        case TriedLock::Outcome::Held:
            return refuse(playingElsewhere(name), "login refused: " + name + " is in play on another node");
        case TriedLock::Outcome::Unavailable:
            term_.logToSysop(std::string("WARNING: ") + kPlayingFolder + " cannot hold the lock of " + name +
                             ": a second call of the same player is not kept out");
            break;
    }
    return {name, std::move(logLine), std::move(held.lock), {}};
}

// The wait counts against the login's minute; one that would end after it
// is not begun. Keys typed meanwhile stay for the next prompt; a hang-up
// ends the call at once.
bool CallerLogin::waitForTurn(std::int64_t seconds) {
    const std::int64_t start = machine_.steadyTicks();
    // Rounded up to whole ticks: adding 86'399 before the division by the 86'400 seconds of a day
    // keeps the pause from ending a fraction of a tick short of the seconds asked for.
    const std::int64_t due = start + (seconds * kTicksPerDay + 86'399) / 86'400;
    if (due > startTicks_ + kLoginTicks) return false;
    term_.kitPrintLine("Too many wrong passwords lately: yours is checked in " + std::to_string(seconds) +
                       (seconds == 1 ? " second." : " seconds."));
    term_.holdUntil(due);
    return true;
}

LoginResult CallerLogin::tryLater(std::int64_t seconds, const std::string& name) {
    return refuse(
        "Too many wrong passwords lately: try again in " + std::to_string(seconds) +
            (seconds == 1 ? " second. Goodbye." : " seconds. Goodbye."),
        "login ended: a password for " + name + " waits " + std::to_string(seconds) + " s, past the login's minute");
}

std::optional<CallerLogin::Typed> CallerLogin::readLine(std::size_t most, bool secret) {
    Typed typed;
    for (;;) {
        const std::optional<std::string> key = nextKey();
        if (!key) return std::nullopt;
        // A two-byte key is a sysop's extended key: no character of a name.
        const auto byte = static_cast<unsigned char>((*key)[0]);
        if (key->size() == 1 && (byte == kEnter || byte == kLineFeed)) {
            term_.kitPrint(kCrLf);
            return typed;
        }
        if (key->size() == 1 && (byte == kBackspaceKey || byte == kDeleteKey)) {
            if (typed.length == 0) continue;
            // length also counts the bytes past the most, so those are rubbed out first, with
            // nothing to erase on the screen. With most at 25 and 27 bytes typed, two backspaces
            // bring length to 26 and 25 and leave the text alone; the third makes it 24, below the
            // 25 kept, and removes one.
            if (--typed.length < typed.text.size()) {
                typed.text.pop_back();
                term_.kitPrint(kDestructiveBackspace);
            }
            continue;
        }
        if (key->size() != 1 || isControlByte((*key)[0])) {
            // The mark stays for the whole line and backspace does not clear it; the caller has to
            // press Enter and type the line anew.
            typed.control = true;
            continue;
        }
        // Bytes past the most are counted, not kept or shown.
        if (typed.length++ >= most) continue;
        typed.text += (*key)[0];
        term_.kitPrint(secret ? std::string_view("*") : std::string_view(*key));
    }
}

// The next key; none once the login's minute is over. A hang-up ends the
// call through the terminal's carrier watch.
std::optional<std::string> CallerLogin::nextKey() {
    // Each key waits for the same fixed deadline, so steady typing does not stretch the login.
    const std::optional<Key> key = term_.waitKeyUntil(startTicks_ + kLoginTicks);
    if (!key) return std::nullopt;
    return key->text();
}

std::int64_t CallerLogin::ticksLeft() { return kLoginTicks - (machine_.steadyTicks() - startTicks_); }

bool CallerLogin::timeUp() { return ticksLeft() <= 0; }

LoginResult CallerLogin::timedOut() { return refuse("Time is up. Goodbye.", "login timed out"); }

LoginResult CallerLogin::refuse(std::string_view message, std::string logLine) {
    term_.kitPrint(kCrLf);
    term_.kitPrintLine(message);
    return {std::nullopt, std::move(logLine), nullptr, {}};
}

}  // namespace dw
