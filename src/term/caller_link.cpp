/*
 * Carries bytes between the caller's device and the door: output goes out at once, translated
 * where the profile needs it, while input collects in a ring kept by head_ and count_. The ring is
 * refilled only when a read or a count finds it empty. Opening first closes the old link, and a
 * request turns sending on again.
 */
#include "term/caller_link.h"

#include <algorithm>

namespace dw {

bool CallerLink::open(const std::optional<LinkRequest>& request) {
    close();
    openFailure_.clear();
    if (!request) return true;
    sending_ = true;
    device_ = platform_.openLink(*request, openFailure_);
    return device_ != nullptr;
}

void CallerLink::sendText(std::string_view text) {
    if (!device_ || !sending_ || text.empty()) return;
    if (!translation_.active()) {
        device_->send(text);
        return;
    }
    device_->send(translation_.translate(text));
}

// Moves what the device has received into the buffer while there is room;
// the rest waits in the operating system, so memory stays bounded.
void CallerLink::pump() {
    if (!device_) return;
    std::array<char, 512> chunk;
    while (count_ < kReceiveCapacity) {
        const std::size_t room = std::min(chunk.size(), kReceiveCapacity - count_);
        const std::size_t n = device_->receive(chunk.data(), room);
        for (std::size_t i = 0; i < n; ++i) {
            buffer_[(head_ + count_) % kReceiveCapacity] = static_cast<std::uint8_t>(chunk[i]);
            ++count_;
        }
        // A short read is taken to mean the device has nothing more for now.
        if (n < room) return;
    }
}

std::size_t CallerLink::bytesWaiting() {
    if (count_ == 0) pump();
    return count_;
}

std::uint8_t CallerLink::readByte() {
    if (count_ == 0) pump();
    // Zero can also be a real byte, so only bytesWaiting tells the two apart.
    if (count_ == 0) return 0;
    const std::uint8_t byte = buffer_[head_];
    head_ = (head_ + 1) % kReceiveCapacity;
    --count_;
    return byte;
}

void CallerLink::putBack(std::string_view bytes) {
    // Works from the last byte back, so the first ends up at head_; from head_ 0 the step lands on
    // 4095. When room runs out, the leading bytes are lost.
    for (auto byte = bytes.rbegin(); byte != bytes.rend() && count_ < kReceiveCapacity; ++byte) {
        head_ = (head_ + kReceiveCapacity - 1) % kReceiveCapacity;
        buffer_[head_] = static_cast<std::uint8_t>(*byte);
        ++count_;
    }
}

bool CallerLink::carrierLost() { return device_ && device_->carrierLost(); }

void CallerLink::purgeInput() {
    if (!device_) return;
    device_->discardInput();
    head_ = 0;
    count_ = 0;
}

void CallerLink::setDtr(bool high) {
    if (device_) device_->setDtr(high);
}

void CallerLink::close() {
    device_.reset();
    head_ = 0;
    count_ = 0;
}

}  // namespace dw
