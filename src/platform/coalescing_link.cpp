#include "platform/coalescing_link.h"

#include <algorithm>

namespace dw {

CoalescingLink::CoalescingLink(std::unique_ptr<LinkDevice> link, std::vector<CoalescingLink*>& links)
    : ForwardingLink(std::move(link)), links_(links) {
    links_.push_back(this);
}

CoalescingLink::~CoalescingLink() {
    flush();
    links_.erase(std::remove(links_.begin(), links_.end(), this), links_.end());
}

void CoalescingLink::flush() {
    drained_ = false;
    if (pending_.empty()) return;
    // What the link cannot take (the peer is gone) is dropped: the caller is lost anyway.
    beneath().send(pending_);
    pending_.clear();
}

std::size_t CoalescingLink::send(std::string_view bytes) {
    pending_.append(bytes);
    if (pending_.size() >= kFlushAt) flush();
    return bytes.size();
}

// A descriptor's read returns less than asked only when that was all it
// held; a telnet layer beneath that kept back a command reads short too,
// and the rest then waits for the flush, whose wait finds it at once.
std::size_t CoalescingLink::receive(char* buffer, std::size_t max) {
    if (drained_) return 0;
    const std::size_t count = beneath().receive(buffer, max);
    drained_ = count < max;
    return count;
}

void CoalescingLink::setDtr(bool high) {
    flush();
    beneath().setDtr(high);
}

void CoalescingLink::polled(short revents) {
    drained_ = revents == 0;
    ForwardingLink::polled(revents);
}

}  // namespace dw
