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
    return std::min<std::int64_t>(std::int64_t{1} << (failures - 1), kMostGuessWait);
}

std::int64_t guessWaitLeft(const GuessRecord& record, std::int64_t now) {
    if (now - record.last > kForgetGuessesAfter) return 0;
    const std::int64_t wait = guessWait(record.failures);
    return std::clamp<std::int64_t>(record.last + wait - now, 0, wait);
}

std::int64_t LoginGuard::waitLeft(GuessSubject kind, std::string_view subject, std::int64_t now) {
    if (subject.empty()) return 0;
    const std::optional<GuessRecord> record = store_.guesses(kind, subject);
    // A store that cannot say waits the longest rather than not at all.
    return record ? guessWaitLeft(*record, now) : kMostGuessWait;
}

std::int64_t LoginGuard::secondsToWait(std::string_view key) {
    const std::int64_t now = platform_.wallSeconds();
    return std::max(waitLeft(GuessSubject::Name, key, now), waitLeft(GuessSubject::Address, address_, now));
}

std::vector<std::string> LoginGuard::wrongPassword(std::string_view key, std::string_view name) {
    const std::int64_t now = platform_.wallSeconds();
    std::vector<std::string> lines;
    const std::optional<GuessRecord> forName =
        store_.countWrongGuess(GuessSubject::Name, key, now, now - kForgetGuessesAfter);
    if (forName && forName->failures == 1) lines.push_back(waitStarts("for " + std::string(name), "at this name"));
    if (!address_.empty()) {
        const std::optional<GuessRecord> fromAddress =
            store_.countWrongGuess(GuessSubject::Address, address_, now, now - kForgetGuessesAfter);
        if (fromAddress && fromAddress->failures == 1) {
            lines.push_back(waitStarts("from " + address_, "from this address"));
        }
    }
    return lines;
}

// The name's run ends; the address's goes on, or one account of a
// stranger's own would let him guess at the others unslowed.
void LoginGuard::rightPassword(std::string_view key) { store_.forgetGuesses(GuessSubject::Name, key); }

RegistrationQuota LoginGuard::quota() {
    return RegistrationQuota{platform_.wallSeconds() - kRegistrationWindow, limits_.perAddress, limits_.overall};
}

bool LoginGuard::mayRegister() {
    const RegistrationQuota allowed = quota();
    const std::optional<RegistrationCounts> counts = store_.registrationsSince(allowed.since, address_);
    if (!counts) return false;
    return counts->overall < allowed.overall && (address_.empty() || counts->fromAddress < allowed.perAddress);
}

}  // namespace dw
