#include "term/kit.h"

#include "term/terminal_probe.h"
#include "text/text_integer.h"

#include <algorithm>
#include <string>
#include <utility>

namespace dw {

void Kit::setSupervision(CallSupervision* supervision) {
    supervision_ = supervision;
    input.setSupervision(supervision);
}

void Kit::clearLocalScreen() { video.cells.fill(Cell{' ', 7}); }

void Kit::resetLocalScreen(int screenRows, bool avatarLocal) { screen.reset(screenRows, avatarLocal); }

void Kit::setLogNode(int node) { log.setNode(node); }

void Kit::setLogCaller(std::string name) { log.setCaller(std::move(name)); }

bool Kit::linkOpen() const { return port.isOpen(); }

const std::string& Kit::linkOpenFailure() const { return port.openFailure(); }

void Kit::setText(int entry, std::string text) { state.texts[entry] = std::move(text); }

void Kit::startClock() {
    clock.clockStart = platform.steadyTicks();
    const std::int32_t minutes = minutesAllowed();
    if (minutes <= 0) {
        // No time at all: the first clock check ends the call.
        clock.allowedTicks = -kTicksPerMinute;
        return;
    }
    clock.allowedTicks = minutes * kTicksPerMinute - kTicksPerSecond;
}

TerminalProfile Kit::callerProfile(const std::optional<LinkRequest>& link) {
    if (state.localMode || state.emulation == Emulation::Avatar || !port.isOpen()) return TerminalProfile::Bbs;
    if (wantedProfile_ != TerminalProfile::Auto) return wantedProfile_;
    // Only an ANSI terminal understands the question; on other links the
    // answer could come too late or cost a caller on a modem the wait.
    const bool askable = link && (link->telnet || link->kind == LinkRequest::Kind::StandardIo ||
                                  link->kind == LinkRequest::Kind::Connection);
    if (state.emulation != Emulation::Ansi || !askable) return TerminalProfile::Bbs;
    // An rlogin client names its terminal; only a name that says it all spares the caller the wait.
    if (const std::optional<RloginHandshake> rlogin = platform.rloginHandshake()) {
        if (const std::optional<TerminalProfile> named = profileForTerminalType(rlogin->terminalType)) return *named;
    }
    return probeTerminal(platform, port);
}

std::int32_t Kit::minutesAllowed() const { return state.minutesAllowed; }

// The console shows the top left of the 80 x 25 screen; a sysop whose
// terminal is smaller learns once why a row or a column is missing.
void Kit::reportSmallConsole() {
    const std::optional<ConsoleSize> size = platform.consoleSize();
    if (!size || (size->rows >= VideoMemory::kRows && size->columns >= VideoMemory::kColumns)) return;
    log.write("The console is " + std::to_string(size->columns) + " x " + std::to_string(size->rows) +
              ", smaller than the door's 80 x 25: what lies outside it is not shown.");
}

void Kit::openDoorKit(const DoorTexts& texts, const DoorSettings& settings, LinkKind& linkKind,
                      const std::optional<LinkRequest>& link) {
    clearLocalScreen();
    state.texts = texts;
    state.settings = settings;
    // A day is more than any call is given; more would overflow the ticks.
    state.minutesAllowed = std::min(integerValue(texts.minutesLeft()), kMostMinutes);
    state.clockRunning = settings.clockRunning();
    state.chatActive = settings.chatActive();

    // The probes: on this machine they answer once, from the platform.
    state.environment = platform.probeEnvironment();
    screen.reset(settings.screenRows(), settings.avatarLocal());
    reportSmallConsole();

    state.emulation = emulationFromLevel(integerValue(texts.graphicsFlag()));
    out.setEmulation(state.emulation);
    out.setClockCheck(&status);

    state.localMode = !link;
    if (state.localMode) linkKind = LinkKind::Local;
    if (linkKind == LinkKind::Fossil && !state.localMode) {
        clearLocalScreen();
        if (!state.environment.fossilDriver) linkKind = LinkKind::Uart;
    }

    // A link that cannot be opened never receives; start-up ends the call.
    port.open(link);
    port.setTerminalProfile(callerProfile(link));
    if (linkKind == LinkKind::Fossil) state.texts[text::kBaudText] += " (Fossil)";
    state.linkKind = linkKind;

    startClock();
    status.repaintStatus();
    input.pollSysopKeys();
    out.kitClearScreen();
}

}  // namespace dw
