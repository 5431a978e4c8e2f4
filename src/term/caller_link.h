#pragma once
// The caller's link, whatever its kind (serial device, socket, standard
// input and output), with its own receive buffer. Without a link every operation is a no-op.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "term/terminal_translation.h"

namespace dw {

class CallerLink {
public:
    // Bytes the kit holds; more stay with the operating system.
    static constexpr std::size_t kReceiveCapacity = 4096;

    explicit CallerLink(Platform& platform) : platform_(platform) {}

    // Opens the link start-up chose; none for a local call. False when it
    // cannot be opened: openFailure() then says why, and the port never
    // receives anything.
    bool open(const std::optional<LinkRequest>& request);
    const std::string& openFailure() const { return openFailure_; }
    // Everything for the caller goes out here, in the caller's terminal
    // profile. Bytes that cannot be sent for lack of carrier are dropped,
    // and nothing is sent once the line is hung up: the carrier check, not
    // the send, ends the call.
    void sendText(std::string_view text);
    void setTerminalProfile(TerminalProfile profile) { translation_.setProfile(profile); }
    TerminalProfile terminalProfile() const { return translation_.profile(); }
    std::size_t bytesWaiting();
    std::uint8_t readByte();
    // Puts bytes back in front of what is waiting, as if not yet read; what
    // does not fit in the buffer is lost.
    void putBack(std::string_view bytes);
    bool carrierLost();
    void purgeInput();
    void setDtr(bool high);
    bool hasDtrLine() const { return device_ && device_->hasDtrLine(); }
    bool servedWithoutCaller() const { return device_ && device_->servedWithoutCaller(); }
    // The line is hung up: from now on nothing more reaches the caller.
    void stopSending() { sending_ = false; }
    void close();

    bool isOpen() const { return device_ != nullptr; }
    // The device an idle wait sleeps on; null when no port is open.
    LinkDevice* device() { return device_.get(); }

private:
    void pump();

    Platform& platform_;
    std::unique_ptr<LinkDevice> device_;
    std::string openFailure_;
    bool sending_ = true;
    TerminalTranslation translation_;
    std::array<std::uint8_t, kReceiveCapacity> buffer_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace dw
