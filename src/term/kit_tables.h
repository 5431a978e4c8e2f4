#pragma once
// The two tables through which the game configures the kit: 37 texts and
// 20 settings, numbered from 1 as the game's documentation numbers them.
#include <array>
#include <cstdint>
#include <string>

namespace dw {

class DoorTexts {
public:
    static constexpr int kCount = 37;
    std::string& operator[](int entry) { return texts_[static_cast<std::size_t>(entry - 1)]; }
    const std::string& operator[](int entry) const { return texts_[static_cast<std::size_t>(entry - 1)]; }

private:
    std::array<std::string, kCount> texts_{};
};

class DoorSettings {
public:
    static constexpr int kCount = 20;
    std::int16_t& operator[](int entry) { return values_[static_cast<std::size_t>(entry - 1)]; }
    std::int16_t operator[](int entry) const { return values_[static_cast<std::size_t>(entry - 1)]; }

private:
    std::array<std::int16_t, kCount> values_{};
};

// Names for the entries the kit reads.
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
                     kConnectionColumn = 18, kAvatarLocal = 19, kReleaseTimeSlice = 20;
}  // namespace setting

}  // namespace dw
