#pragma once
// The two tables through which the game configures the kit: 37 texts and
// 20 settings, numbered from 1 as the game's documentation numbers them.
// The game fills them by number; the kit reads each entry by its name.
//
// Entries nothing reads: texts 9 to 13, 16 and 20 to 23 (the kit's error,
// pause and More prompts, which the game does not use), 31 and 33 (the
// caller's location and port, which the status area does not show) and
// settings 2, 5,
// 10, 15 and 20 (the release of the time slice while idle: the platform's
// waits always sleep).
#include <array>
#include <cstdint>
#include <string>

namespace dw {

// The entries' numbers, for filling the tables.
namespace text {
inline constexpr int kChatEntered = 1, kChatLocalHint = 2, kChatHello = 3, kChatSysopColour = 4, kChatCallerColour = 5,
                     kChatEnded = 6, kInactivityWarning = 7, kInactivityHangUp = 8, kHangingUp = 14, kNoCarrier = 15,
                     kReturningToBbs = 17, kExceeded = 18, kTimeLimit = 19, kBanner = 24, kPaused = 25, kShelled = 26,
                     kShellHint = 27, kBackFromShell = 28, kLowTime = 29, kUserName = 30, kLocation = 31,
                     kBaudText = 32, kPortText = 33, kGraphicsFlag = 34, kMinutesLeft = 35, kLocalMode = 36,
                     kMinutes = 37;
}  // namespace text

namespace setting {
inline constexpr int kHangUpTicks = 1, kInactivitySeconds = 3, kCarrierLossTicks = 4, kScreenRows = 6,
                     kCarrierWatch = 7, kStatusAttribute = 8, kClockRunning = 9, kShellRow = 11, kAltRxAllowed = 12,
                     kLowTimeSeconds = 13, kTimeChangeAllowed = 14, kChatActive = 16, kStatusShown = 17,
                     kConnectionColumn = 18, kAvatarLocal = 19;
}  // namespace setting

class DoorTexts {
public:
    static constexpr int kCount = 37;
    std::string& operator[](int entry) { return texts_[static_cast<std::size_t>(entry - 1)]; }
    const std::string& operator[](int entry) const { return at(entry); }

    // Chat: entered, the sysop's hint, the greeting, each side's colour, ended.
    const std::string& chatEntered() const { return at(text::kChatEntered); }
    const std::string& chatLocalHint() const { return at(text::kChatLocalHint); }
    const std::string& chatHello() const { return at(text::kChatHello); }
    const std::string& chatSysopColour() const { return at(text::kChatSysopColour); }
    const std::string& chatCallerColour() const { return at(text::kChatCallerColour); }
    const std::string& chatEnded() const { return at(text::kChatEnded); }
    // The ends of a call.
    const std::string& inactivityWarning() const { return at(text::kInactivityWarning); }
    const std::string& inactivityHangUp() const { return at(text::kInactivityHangUp); }
    const std::string& hangingUp() const { return at(text::kHangingUp); }
    const std::string& noCarrier() const { return at(text::kNoCarrier); }
    const std::string& returningToBbs() const { return at(text::kReturningToBbs); }
    const std::string& exceeded() const { return at(text::kExceeded); }
    const std::string& timeLimit() const { return at(text::kTimeLimit); }
    const std::string& lowTime() const { return at(text::kLowTime); }
    // The status area.
    const std::string& banner() const { return at(text::kBanner); }
    const std::string& paused() const { return at(text::kPaused); }
    const std::string& localMode() const { return at(text::kLocalMode); }
    const std::string& minutes() const { return at(text::kMinutes); }
    // The sysop's shell.
    const std::string& shelled() const { return at(text::kShelled); }
    const std::string& shellHint() const { return at(text::kShellHint); }
    const std::string& backFromShell() const { return at(text::kBackFromShell); }
    // The caller, as the drop file gives them.
    const std::string& userName() const { return at(text::kUserName); }
    const std::string& baudText() const { return at(text::kBaudText); }
    const std::string& graphicsFlag() const { return at(text::kGraphicsFlag); }
    const std::string& minutesLeft() const { return at(text::kMinutesLeft); }

private:
    const std::string& at(int entry) const { return texts_[static_cast<std::size_t>(entry - 1)]; }
    std::array<std::string, kCount> texts_{};
};

class DoorSettings {
public:
    static constexpr int kCount = 20;
    std::int16_t& operator[](int entry) { return values_[static_cast<std::size_t>(entry - 1)]; }
    std::int16_t operator[](int entry) const { return at(entry); }

    // Waits, in ticks, after the hang-up and after a lost carrier.
    int hangUpTicks() const { return at(setting::kHangUpTicks); }
    int carrierLossTicks() const { return at(setting::kCarrierLossTicks); }
    int inactivitySeconds() const { return at(setting::kInactivitySeconds); }
    bool carrierWatch() const { return at(setting::kCarrierWatch) == 1; }
    // The caller's rows: more than 24 is the whole screen, with no status area.
    int screenRows() const { return at(setting::kScreenRows) > 24 ? 25 : at(setting::kScreenRows); }
    bool statusShown() const { return at(setting::kStatusShown) != 0 && at(setting::kScreenRows) <= 24; }
    int statusAttribute() const { return at(setting::kStatusAttribute); }
    int connectionColumn() const { return at(setting::kConnectionColumn); }
    // How the call starts; the kit's state holds how it goes on.
    bool clockRunning() const { return at(setting::kClockRunning) == 1; }
    bool chatActive() const { return at(setting::kChatActive) != 0; }
    int shellRow() const { return at(setting::kShellRow); }
    bool altRxAllowed() const { return at(setting::kAltRxAllowed) == 1; }
    bool timeChangeAllowed() const { return at(setting::kTimeChangeAllowed) == 1; }
    // The low-time warning comes below this many seconds; 0 never.
    int lowTimeSeconds() const { return at(setting::kLowTimeSeconds); }
    bool avatarLocal() const { return at(setting::kAvatarLocal) != 0; }

private:
    std::int16_t at(int entry) const { return values_[static_cast<std::size_t>(entry - 1)]; }
    std::array<std::int16_t, kCount> values_{};
};

}  // namespace dw
