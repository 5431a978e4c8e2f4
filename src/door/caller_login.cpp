/*
 * Runs the name-and-password login on the caller's terminal and returns either a player name or a
 * refusal, with a line for the log. The name asked for first is looked up in the users file, and
 * the result decides between checking a password and registering a new player. Both paths read
 * their lines byte by byte through one reader, which waits for keys through the platform. One
 * start tick, set as the login begins, bounds the whole conversation, so a new prompt or a further
 * try brings no extra time.
 */
#include "door/caller_login.h"

#include <algorithm>

#include "platform/password_hash.h"
#include "term/kit_clock.h"
#include "term/kit_control_texts.h"
#include "text/proper_case.h"

namespace dw {
namespace {

constexpr char kEnter = '\r';
constexpr char kLineFeed = '\n';
constexpr char kBackspaceKey = 8;
constexpr char kDeleteKey = 127;
// The whole login: a minute of BIOS ticks.
constexpr std::int64_t kLoginTicks = kTicksPerMinute;

// Takes the byte as unsigned, so letters from 0x80 up count as text rather than as negative values
// below 0x20.
bool isControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// For "  Al Bo " the first non-blank is at 2 and the last at 6, so 5 characters are kept. Text of
// blanks alone gives an empty string, which askName turns down.
std::string trimmedBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

}  // namespace

LoginResult CallerLogin::run() {
    // Must come before the first question: ticksLeft measures from this value.
    startTicks_ = kit_.platform.biosTicks();
    kit_.out.kitPrintLine("Welcome to Ductwright.");
    const std::optional<std::string> name = askName();
    // askName returns nothing both when the time ends and when the tries are used up; the clock
    // tells the two apart.
    if (!name) return timeUp() ? timedOut() : refuse("No name was given. Goodbye.", "login refused: no usable name");
    const UsersFile::Found found = users_.find(*name);
    switch (found.lookup) {
        case UsersFile::Lookup::Known: return checkPassword(*name, found.hash);
        case UsersFile::Lookup::New: return registerPlayer(*name);
        case UsersFile::Lookup::Unreadable: break;
    }
    // A list that cannot be read ends the login here; treating the name as new could register a
    // player who is already in it.
    return refuse("The player list cannot be read just now. Goodbye.",
                  std::string("login refused: ") + kUsersFileName + " cannot be read");
}

// Names of 1 to 25 bytes without control bytes; blanks around them do not count.
std::optional<std::string> CallerLogin::askName() {
    for (int tries = 0; tries < kMostNameTries; ++tries) {
        kit_.out.kitPrint(std::string(kCrLf) + "Your name (1 to 25 characters): ");
        const std::optional<Typed> typed = readLine(kMostNameLength, false);
        if (!typed) return std::nullopt;
        const std::string name = properCaseName(trimmedBlanks(typed->text));
        if (typed->usable() && !name.empty()) return name;
        kit_.out.kitPrintLine("A name has 1 to 25 letters, digits, blanks or punctuation marks.");
    }
    return std::nullopt;
}

LoginResult CallerLogin::checkPassword(const std::string& name, const std::string& hash) {
    for (int tries = 0; tries < kMostPasswordTries; ++tries) {
        kit_.out.kitPrint("Password: ");
        const std::optional<Typed> typed = readLine(kMostPasswordLength, true);
        if (!typed) return timedOut();
        // An unusable line is never checked against the hash, because its kept text may be only
        // part of what was typed.
        if (typed->usable() && passwordMatches(typed->text, hash)) {
            return {name, "logged in"};
        }
        kit_.out.kitPrintLine("Wrong password.");
    }
    return refuse("Three wrong passwords. Goodbye.", "login refused: three wrong passwords for " + name);
}

// A short password and a mismatched pair each use up one of the same tries, and both start again
// from the first prompt.
LoginResult CallerLogin::registerPlayer(const std::string& name) {
    kit_.out.kitPrintLine("New player " + name + ".");
    for (int tries = 0; tries < kMostPasswordTries; ++tries) {
        kit_.out.kitPrint("Choose a password (4 or more characters): ");
        const std::optional<Typed> first = readLine(kMostPasswordLength, true);
        if (!first) return timedOut();
        if (!first->usable() || first->text.size() < kLeastPasswordLength) {
            kit_.out.kitPrintLine("A password has 4 to 128 characters, none of them control keys.");
            continue;
        }
        kit_.out.kitPrint("The same once more: ");
        const std::optional<Typed> again = readLine(kMostPasswordLength, true);
        if (!again) return timedOut();
        if (!again->usable() || again->text != first->text) {
            kit_.out.kitPrintLine("The two passwords differ.");
            continue;
        }
        const std::string hash = hashPassword(first->text);
        // An empty hash means hashing failed, so the login stops before anything is added to the
        // list.
        if (hash.empty()) {
            return refuse("The player list cannot be written just now. Goodbye.",
                          "login refused: libcrypt made no password hash for " + name);
        }
        switch (users_.add(name, hash)) {
            case UsersFile::Added::Added: return {name, "registered a new player"};
            // The name was new when run looked it up, but another node can add it while this
            // caller is typing a password.
            case UsersFile::Added::Taken:
                return refuse("That name was registered a moment ago. Goodbye.",
                              "login refused: " + name + " was registered by another node meanwhile");
            case UsersFile::Added::Failed: break;
        }
        return refuse(
            "The player list cannot be written just now. Goodbye.",
            std::string("login refused: ") + kUsersFileName + " cannot be written; " + name + " not registered");
    }
    return refuse("No password was chosen. Goodbye.", "login refused: no password chosen for " + name);
}

// Enter alone gives a line with empty text; no value at all means the time ran out, and whatever
// was typed so far is dropped.
std::optional<CallerLogin::Typed> CallerLogin::readLine(std::size_t most, bool secret) {
    Typed typed;
    for (;;) {
        const std::optional<std::string> key = nextKey();
        if (!key) return std::nullopt;
        // A two-byte key is a sysop's extended key: no character of a name.
        const auto byte = static_cast<unsigned char>((*key)[0]);
        if (key->size() == 1 && (byte == kEnter || byte == kLineFeed)) {
            kit_.out.kitPrint(kCrLf);
            return typed;
        }
        if (key->size() == 1 && (byte == kBackspaceKey || byte == kDeleteKey)) {
            if (typed.length == 0) continue;
            // The count includes bytes that were never shown. With a most of 25 and 27 typed, the
            // first two backspaces only lower the count to 25; the third makes it 24 and removes a
            // character from text and screen.
            if (--typed.length < typed.text.size()) {
                typed.text.pop_back();
                kit_.out.kitBackspaces(1);
            }
            continue;
        }
        if (key->size() != 1 || isControl(byte)) {
            // Backspace does not clear this mark; it stays until the line ends.
            typed.control = true;
            continue;
        }
        // Bytes past the most are counted, not kept or shown.
        if (typed.length++ >= most) continue;
        typed.text += (*key)[0];
        // One star for each kept byte, so one backspace on the screen matches one character
        // removed.
        kit_.out.kitPrint(secret ? std::string_view("*") : std::string_view(*key));
    }
}

// The next key; none once the login's minute is over. The wait sleeps in
// the platform until a byte, a hang-up or a stop request comes, or that
// minute ends; a hang-up ends the call through the carrier watch.
std::optional<std::string> CallerLogin::nextKey() {
    for (;;) {
        if (kit_.input.keyPending() > 0) {
            std::string key = kit_.input.readKeyNow();
            // An empty key despite pending input falls through to the wait below.
            if (!key.empty()) return key;
        }
        const std::int64_t left = ticksLeft();
        if (left <= 0) return std::nullopt;
        kit_.present();
        // Whole milliseconds that cover the ticks left; a held ESC is
        // decided sooner.
        int millis = static_cast<int>((left * 86'400'000 + kTicksPerDay - 1) / kTicksPerDay);
        if (const auto escape = kit_.keys.decisionTick()) {
            millis = std::min(millis, kit_.platform.millisUntilTick(*escape));
        }
        kit_.platform.waitForActivity(kit_.port.device(), millis);
        supervision_.watchCarrier();
    }
}

// The tick count restarts at midnight. A login begun 100 ticks before it and read 50 ticks after
// gives a negative difference, and adding a day's ticks makes it 150.
std::int64_t CallerLogin::ticksLeft() {
    std::int64_t passed = static_cast<std::int64_t>(kit_.platform.biosTicks()) - startTicks_;
    if (passed < 0) passed += kTicksPerDay;  // past midnight
    return kLoginTicks - passed;
}

bool CallerLogin::timeUp() { return ticksLeft() <= 0; }

LoginResult CallerLogin::timedOut() { return refuse("Time is up. Goodbye.", "login timed out"); }

// The caller sees only the message; the fuller reason goes into the log line. The missing name is
// what marks the result as a refusal.
LoginResult CallerLogin::refuse(std::string_view message, std::string logLine) {
    kit_.out.kitPrint(kCrLf);
    kit_.out.kitPrintLine(message);
    return {std::nullopt, std::move(logLine)};
}

}  // namespace dw
