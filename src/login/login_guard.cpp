/*
 * Slows down wrong passwords and limits registrations, with the counts kept in the PlayerStore.
 * takeTurn() comes before each password check and counts it as wrong beforehand; wrongPassword()
 * then only words the log lines, and rightPassword() takes back what the turn counted in the
 * store. Once the store fails to take a turn, the guard counts in its own two records until it
 * ends.
 */
#include "login/login_guard.h"

#include <algorithm>

namespace dw {
namespace {

std::string waitStarts(std::string_view what, std::string_view where) {
    return std::string("wrong password ") + std::string(what) + ": further guesses " + std::string(where) +
           " wait 1 s, doubling up to " + std::to_string(kMostGuessWait) + " s";
}

}  // namespace

std::int64_t guessWait(int failures) {
    if (failures <= 0) return 0;
    if (failures > 9) return kMostGuessWait;  // 2^8 is the most; no shift past it
    // One failure gives 2^0 = 1 s, four give 8 s, nine give 256 s.
    return std::min<std::int64_t>(std::int64_t{1} << (failures - 1), kMostGuessWait);
}

std::int64_t guessWaitLeft(const GuessRecord& record, std::int64_t now) {
    if (now - record.last > kForgetGuessesAfter) return 0;
    const std::int64_t wait = guessWait(record.failures);
    // With four failures, the last at second 100, the wait is 8 s, so 5 s are left at 103; a clock
    // set back to 50 would give 58, which the clamp cuts to 8.
    return std::clamp<std::int64_t>(record.last + wait - now, 0, wait);
}

GuessTurn LoginGuard::takeTurn(std::string_view key) {
    const std::int64_t now = platform_.wallSeconds();
    if (!inMemory_) {
        const std::optional<GuessTurn> turn =
            store_.takeTurn(key, address_, now, now - kForgetGuessesAfter, guessWaitLeft);
        if (turn) return *turn;
        inMemory_ = true;
        storeProblem_ = std::string("WARNING: ") + kPlayerStoreName +
                        " takes no count of wrong passwords just now: this call counts its own";
    }
    return takeTurnInMemory(now);
}

GuessTurn LoginGuard::takeTurnInMemory(std::int64_t now) {
    const std::int64_t wait = std::max(guessWaitLeft(memoryName_, now), guessWaitLeft(memoryAddress_, now));
    if (wait > 0) return {false, wait, memoryName_, memoryAddress_};
    memoryName_ = {memoryName_.failures + 1, now};
    if (!address_.empty()) memoryAddress_ = {memoryAddress_.failures + 1, now};
    return {true, 0, memoryName_, memoryAddress_};
}

std::vector<std::string> LoginGuard::wrongPassword(const GuessTurn& turn, std::string_view name) {
    std::vector<std::string> lines;
    // The turn already includes this guess, so 1 marks the first of a run; later ones add no line
    // to the log.
    if (turn.name.failures == 1) lines.push_back(waitStarts("for " + std::string(name), "at this name"));
    if (!address_.empty() && turn.address.failures == 1) {
        lines.push_back(waitStarts("from " + address_, "from this address"));
    }
    return lines;
}

// The name's run ends; the address's goes on, or one account of a
// stranger's own would let him guess at the others unslowed.
// The turn counted a wrong password; the address's is given back.
void LoginGuard::rightPassword(std::string_view key) {
    // Counts in memory stay as they are; they end with the guard.
    if (inMemory_) return;
    store_.forgetGuesses(GuessSubject::Name, key);
    if (!address_.empty()) store_.refundGuess(GuessSubject::Address, address_);
}

RegistrationQuota LoginGuard::quota() {
    return RegistrationQuota{platform_.wallSeconds() - kRegistrationWindow, limits_.perAddress, limits_.overall,
                             limits_.perNetwork};
}

bool LoginGuard::mayRegister() {
    const RegistrationQuota allowed = quota();
    const std::optional<RegistrationCounts> counts = store_.registrationsSince(allowed.since, address_, network_);
    return counts && allowed.allows(*counts, address_, network_);
}

}  // namespace dw
