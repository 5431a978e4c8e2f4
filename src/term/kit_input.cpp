/*
 * Turns local keys and caller bytes into key texts and runs the call's watches while nothing
 * arrives. waitForInput alternates keyPending with releaseTimeSlice, which sleeps until the
 * nearest deadline, and waitKey then fetches the key through readKeyNow. pollPromptKey makes one
 * such pass per call and carries its idle state in promptIdle_. Supervision is optional: without
 * it hot keys, the time-up ending and the inactivity count are skipped, while the clock checks
 * still run.
 */
#include "term/kit_input.h"

#include <algorithm>
#include <cstdlib>

namespace dw {

std::string keyText(const LocalKey& key) {
    if (key.charCode != 0) return std::string(1, static_cast<char>(key.charCode));
    return std::string{'\0', static_cast<char>(key.scanCode)};
}

// Alt is tested by peeking, so a key without Alt stays queued for readKeyNow. The look at the call
// happens even without a hot key, with 0 passed.
void KitInput::pollSysopKeys() {
    if (!supervision_) return;
    const int hotKey = supervision_->takesHotKeys() && altHeld() ? readBiosKey() : 0;
    supervision_->lookAtCall(hotKey);
}

void KitInput::lookAtClock(ClockLook look) {
    clock_.clockCheck();
    if (supervision_ && clock_.timeUp()) supervision_->timeUsedUp(look);
}

std::size_t KitInput::keyPending() {
    // Polling first consumes a hot key before the peek below can report it as ordinary input.
    pollSysopKeys();
    if (biosKeyWaiting()) return 1;
    return keys_.keyWaiting() ? 1 : 0;
}

std::string KitInput::readKeyNow() {
    lookAtClock(ClockLook::Elsewhere);
    std::string key;
    if (const auto local = platform_.readKey()) {
        key = keyText(*local);
    } else if (const auto caller = keys_.readKey()) {
        key.assign(1, *caller);
    }
    // An extended key is two bytes, NUL and scan code, so one with scan code 18 is not mistaken
    // for the redraw key.
    if (key.size() == 1 && key[0] == kRedrawKey) {
        redraw();
        return {};
    }
    return key;
}

void KitInput::redraw() {
    platform_.repaintConsole();
    repaint_.redraw();
}

void KitInput::releaseTimeSlice() {
    platform_.present(video_);
    // Nothing is due before the next change of the clock or of the
    // inactivity count, or the end of an ESC's wait; keys, caller bytes and a hang-up wake the wait.
    const std::int64_t now = platform_.steadyTicks();
    std::int64_t due = clock_.nextChangeTick(now);
    if (const auto escape = keys_.decisionTick()) due = std::min(due, *escape);
    if (supervision_) {
        if (const auto deadline = supervision_->nextDeadline()) due = std::min(due, *deadline);
    }
    // The floor of now + 1 keeps a deadline already past from giving an empty wait: at tick 500,
    // an ESC due at 498 yields 501.
    platform_.waitForActivity(port_.device(), platform_.millisUntilTick(std::max(due, now + 1)));
    if (supervision_) supervision_->watchCarrier();
    if (platform_.consoleResized()) redraw();
}

std::size_t KitInput::waitForInput() {
    if (supervision_) supervision_->startKeyWait();
    for (;;) {
        if (const std::size_t pending = keyPending()) return pending;
        // The release sleeps until input or the next tick: the wait never spins.
        releaseTimeSlice();
        pollSysopKeys();
        lookAtClock(ClockLook::KeyWaitPass);
        if (supervision_) supervision_->inactivityCheck();
    }
}

std::string KitInput::waitKey() {
    lookAtClock(ClockLook::Elsewhere);
    for (;;) {
        waitForInput();
        // The redraw key ends waitForInput but reads as empty, so the loop waits again.
        std::string key = readKeyNow();
        if (!key.empty()) return key;
    }
}

std::string KitInput::pollPromptKey() {
    // Only a poll after one that returned a key restarts the inactivity count; restarting on idle
    // polls would keep pushing it back.
    if (!promptIdle_ && supervision_) supervision_->startKeyWait();
    std::string key = readKeyNow();
    promptIdle_ = key.empty();
    if (!promptIdle_) return key;
    releaseTimeSlice();
    if (supervision_) supervision_->inactivityCheck();
    return key;
}

void KitInput::purgeInput() {
    keys_.purge();
    while (platform_.readKey()) {
    }
}

bool KitInput::altHeld() {
    const auto key = platform_.peekKey();
    return key && key->alt;
}

int KitInput::readBiosKey() {
    const auto key = platform_.readKey();
    if (!key) return 0;
    // A key without a character returns its negated scan code, 30 as -30, which keeps it apart
    // from character 30.
    return key->charCode != 0 ? key->charCode : -key->scanCode;
}

bool KitInput::biosKeyWaiting() { return platform_.peekKey().has_value(); }

std::uint32_t KitInput::biosTicks() { return platform_.biosTicks(); }

void KitInput::waitTicks(int count) {
    platform_.present(video_);
    // The sign of count is ignored: -18 waits as long as 18.
    const std::int64_t until = platform_.steadyTicks() + std::abs(count);
    while (platform_.steadyTicks() < until) {
        platform_.sleep(platform_.millisUntilTick(until));
        // A stop request cuts the pause short; the call is ending.
        if (platform_.stopRequest() != StopRequest::None) return;
    }
}

void KitInput::pauseSeconds(int seconds) {
    platform_.present(video_);
    if (supervision_ && supervision_->leavingCall()) return;
    lookAtClock(ClockLook::Elsewhere);
    const std::int64_t start = platform_.steadyTicks();
    // Whole ticks that cover the seconds asked for.
    const std::int64_t wait = (static_cast<std::int64_t>(seconds) * kTicksPerDay + 86'399) / 86'400;
    // Caller bytes are not tested here, so a remote key does not end the pause.
    for (;;) {
        // A stop request cuts the pause short; the call is ending.
        if (biosKeyWaiting() || platform_.stopRequest() != StopRequest::None) break;
        if (platform_.steadyTicks() - start >= wait) break;
        platform_.waitForActivity(nullptr, platform_.millisUntilTick(start + wait));
    }
    lookAtClock(ClockLook::Elsewhere);
}

}  // namespace dw
