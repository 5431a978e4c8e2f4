// The kit as the supervisor's terminal: each operation is one of the kit's parts.
#include "term/kit.h"

namespace dw {

// Forwards each supervisor request to the part of the kit that owns the matter: call flags to the
// state, time to the clock, waits to the input, bytes to the printers or local screen. The only
// state changed directly here is the clock's two tick values and the two call flags; they are
// stored unchecked and nothing is repainted.
const DoorTexts& Kit::texts() const { return state.texts; }

const DoorSettings& Kit::settings() const { return state.settings; }

Emulation Kit::emulation() const { return state.emulation; }

bool Kit::localMode() const { return state.localMode; }

std::int64_t Kit::steadyTicks() { return platform.steadyTicks(); }

std::int64_t Kit::clockElapsed() { return clock.elapsed(platform.steadyTicks()); }

// Positive ticks give time back: with start 1000 and now 3000, moving by 500 cuts the elapsed
// ticks from 2000 to 1500.
void Kit::moveClockStart(std::int64_t ticks) { clock.clockStart += ticks; }

// Takes raw ticks, not minutes, and leaves minutesAllowed() at the drop file's figure.
void Kit::setAllowedTicks(std::int32_t ticks) { clock.allowedTicks = ticks; }

void Kit::clockCheck() { status.clockCheck(); }

void Kit::lookAtClock(ClockLook look) { input.lookAtClock(look); }

bool Kit::clockRunning() const { return state.clockRunning; }

// Only the flag changes; clockElapsed() goes on growing while it is off, so a pause costs the
// caller time unless the clock's start is moved too.
void Kit::setClockRunning(bool running) { state.clockRunning = running; }

bool Kit::chatActive() const { return state.chatActive; }

void Kit::setChatActive(bool active) { state.chatActive = active; }

void Kit::statusMessage(std::string_view text) { status.statusMessage(text); }

void Kit::writeStatus(std::string_view text, int row, int column, int attribute) {
    status.fastWrite(text, row, column, attribute);
}

void Kit::repaintStatus() { status.repaintStatus(); }

// Bypasses the printers, so the caller receives none of these bytes.
void Kit::showLocally(std::string_view bytes) { screen.show(bytes); }

void Kit::clearLocalWindow() { screen.clearWindow(); }

ScreenCopy Kit::copyScreens() const { return repaint.copy(); }

void Kit::repaintScreens(const ScreenCopy& copy) { repaint.repaint(copy); }

void Kit::kitPrintUnclocked(std::string_view text) { out.kitPrintUnclocked(text); }

void Kit::kitNewLines(int count) { out.kitNewLines(count); }

void Kit::kitBackspaces(int count) { out.kitBackspaces(count); }

void Kit::waitTicks(int count) { input.waitTicks(count); }

void Kit::releaseTimeSlice() { input.releaseTimeSlice(); }

void Kit::pollSysopKeys() { input.pollSysopKeys(); }

void Kit::purgeInput() { input.purgeInput(); }

bool Kit::altHeld() { return input.altHeld(); }

// Straight from the platform, past the input's reads, so the redraw key arrives here as an
// ordinary key.
std::optional<LocalKey> Kit::readLocalKey() { return platform.readKey(); }

bool Kit::callerKeyWaiting() { return keys.keyWaiting(); }

std::optional<char> Kit::readCallerKey() { return keys.readKey(); }

bool Kit::carrierLost() { return port.carrierLost(); }

bool Kit::hasDtrLine() const { return port.hasDtrLine(); }

void Kit::setDtr(bool high) { port.setDtr(high); }

void Kit::stopSending() { port.stopSending(); }

bool Kit::servedWithoutCaller() const { return port.servedWithoutCaller(); }

void Kit::closeLink() { port.close(); }

StopRequest Kit::stopRequest() { return platform.stopRequest(); }

std::optional<std::string> Kit::environmentValue(const std::string& name) { return platform.environmentValue(name); }

bool Kit::runShell() { return platform.runShell(); }

}  // namespace dw
