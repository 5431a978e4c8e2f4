#pragma once
// The terminal kit of one call: the local screen, the link, the printers,
// the input, the status line and the clock, composed around a Platform.
// The screens see it only as their Terminal, the door's supervision as its
// SupervisedTerminal; its parts are for the kit itself.
#include "platform/platform.h"
#include "term/call_supervision.h"
#include "term/caller_keys.h"
#include "term/caller_link.h"
#include "term/kit_clock.h"
#include "term/kit_input.h"
#include "term/kit_output.h"
#include "term/kit_state.h"
#include "term/local_screen.h"
#include "term/screen_repaint.h"
#include "term/status_line.h"
#include "term/supervised_terminal.h"
#include "term/sysop_log.h"
#include "term/terminal_profile.h"

namespace dw {

class Kit final : public SupervisedTerminal {
public:
    explicit Kit(Platform& machine) : platform(machine) {}
    Kit(const Kit&) = delete;
    Kit& operator=(const Kit&) = delete;

    // Link start: takes the game's tables, runs the probes, resets the local
    // screen, opens the link, starts the clock and paints the status line.
    // linkKind is the wanted kind on entry and the chosen one on return.
    // link is the connection start-up chose; none is a local call.
    void openDoorKit(const DoorTexts& texts, const DoorSettings& settings, LinkKind& linkKind,
                     const std::optional<LinkRequest>& link);

    void setSupervision(CallSupervision* supervision);
    // The caller's terminal profile the sysop asked for, applied at link
    // start. Auto asks an ANSI caller's terminal where the link is telnet,
    // standard input and output or a connection the door made.
    void setTerminalProfile(TerminalProfile wanted) { wantedProfile_ = wanted; }
    // The caller's allowance from DoorTexts entry 35, counted from now.
    void startClock();
    // The minutes the drop file gave, as the clock holds them.
    std::int32_t minutesAllowed() const override;
    // Brings the sysop's screen up to date.
    void present() override { platform.present(video); }
    // Blanks every cell of the sysop's screen, the status area too; the
    // caller's screen and the cursor are left as they are.
    void clearLocalScreen() override;
    // The sysop's screen as it is before the link starts.
    void resetLocalScreen(int screenRows, bool avatarLocal);
    // Whom and which node the sysop's log lines name.
    void setLogNode(int node);
    void setLogCaller(std::string name);
    // Whether the link start opened the caller's connection, and if not, why.
    bool linkOpen() const;
    const std::string& linkOpenFailure() const;
    // A text of the kit's own copy, changed once the login knows the caller.
    void setText(int entry, std::string text);

    void kitPrint(std::string_view text) override;
    void kitPrintLine(std::string_view text) override;
    void kitLocate(int row, int column) override;
    void kitSetColour(int foreground, int background) override;
    void kitClearScreen() override;
    void kitBeep() override;
    Key waitKey() override;
    Key pollPromptKey() override;
    bool keyWaiting() override;
    void pauseSeconds(int seconds) override;
    std::optional<Key> waitKeyUntil(std::int64_t tick) override;
    void holdUntil(std::int64_t tick) override;
    DateTime now() override;
    void reportToSysop(std::string_view line) override;
    void logToSysop(std::string_view line) override;
    NodeFiles& files() override;
    std::uint32_t biosTicks() override;

    const DoorTexts& texts() const override;
    const DoorSettings& settings() const override;
    Emulation emulation() const override;
    bool localMode() const override;
    std::int64_t steadyTicks() override;
    std::int64_t clockElapsed() override;
    void moveClockStart(std::int64_t ticks) override;
    void setAllowedTicks(std::int32_t ticks) override;
    void clockCheck() override;
    void lookAtClock(ClockLook look) override;
    bool clockRunning() const override;
    void setClockRunning(bool running) override;
    bool chatActive() const override;
    void setChatActive(bool active) override;
    void statusMessage(std::string_view text) override;
    void writeStatus(std::string_view text, int row, int column, int attribute) override;
    void repaintStatus() override;
    void showLocally(std::string_view bytes) override;
    void clearLocalWindow() override;
    ScreenCopy copyScreens() const override;
    void repaintScreens(const ScreenCopy& copy) override;
    void kitPrintUnclocked(std::string_view text) override;
    void kitNewLines(int count) override;
    void kitBackspaces(int count) override;
    void waitTicks(int count) override;
    void releaseTimeSlice() override;
    void pollSysopKeys() override;
    void purgeInput() override;
    bool altHeld() override;
    std::optional<LocalKey> readLocalKey() override;
    bool callerKeyWaiting() override;
    std::optional<char> readCallerKey() override;
    bool carrierLost() override;
    bool hasDtrLine() const override;
    void setDtr(bool high) override;
    void stopSending() override;
    bool servedWithoutCaller() const override;
    void closeLink() override;
    StopRequest stopRequest() override;
    std::optional<std::string> environmentValue(const std::string& name) override;
    bool runShell() override;

    // What a test looks at inside the kit: the sysop's screen, its cursor
    // and colour, the call's clock, the seconds left, what the last clock
    // check found, the caller's terminal profile; the keys as the kit's own
    // reads take them; and a clock check of the test's own in place of the
    // status line's (nullptr gives the status line's back); the local
    // screen's limits on repeats, which a fuzzer keeps small.
    const VideoMemory& localVideo() const { return video; }
    const LocalScreen& localScreen() const { return screen; }
    const KitClock& callClock() const { return clock; }
    long remainingSeconds() { return status.remainingSeconds(); }
    bool timeUp() const { return status.timeUp(); }
    TerminalProfile callerTerminalProfile() const { return port.terminalProfile(); }
    std::string readKeyNow() { return input.readKeyNow(); }
    std::size_t keyPending() { return input.keyPending(); }
    void setClockCheck(ClockCheck* check) { out.setClockCheck(check != nullptr ? check : &status); }
    void setLocalRepeatLimits(LocalScreen::RepeatLimits limits) { screen.setRepeatLimits(limits); }

private:
    Platform& platform;
    VideoMemory video;
    KitState state;
    KitClock clock;
    LocalScreen screen{video};
    CallerLink port{platform};
    CallerKeys keys{platform, port};
    KitOutput out{port, screen};
    StatusLine status{platform, video, state, clock, out};
    ScreenRepaint repaint{out, screen, video, status};
    KitInput input{platform, port, keys, video, status, repaint};
    SysopLog log{platform};

    // The profile for this caller: AVATAR callers and local mode keep the
    // BBS profile, whatever was asked for.
    TerminalProfile callerProfile(const std::optional<LinkRequest>& link);
    void reportSmallConsole();

    TerminalProfile wantedProfile_ = TerminalProfile::Bbs;
    CallSupervision* supervision_ = nullptr;  // what the timed waits watch the carrier through
};

}  // namespace dw
