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

void CoalescingLink::setDtr(bool high) {
    flush();
    beneath().setDtr(high);
}

}  // namespace dw
