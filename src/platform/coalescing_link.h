#pragma once
// A link that gathers what the door sends and writes it in one go when the
// door is about to wait, or when a few kilobytes have piled up: an answer
// of a dozen prints costs one system call instead of a dozen. On the way in,
// a read that came back short left nothing behind: the link is not read
// again until the next flush (the door waits, sleeps or paints after it),
// so a key costs one read, not one more that finds nothing.
#include <memory>
#include <string>
#include <vector>

#include "platform/forwarding_link.h"

namespace dw {

class CoalescingLink : public ForwardingLink {
public:
    static constexpr std::size_t kFlushAt = 4096;

    // Registers itself in links for as long as it lives, so that the
    // platform can flush every open link before it sleeps.
    CoalescingLink(std::unique_ptr<LinkDevice> link, std::vector<CoalescingLink*>& links);
    ~CoalescingLink() override;
    CoalescingLink(const CoalescingLink&) = delete;
    CoalescingLink& operator=(const CoalescingLink&) = delete;

    // Writes what is gathered; the link is read again after it.
    void flush();

    std::size_t send(std::string_view bytes) override;
    std::size_t receive(char* buffer, std::size_t max) override;
    void setDtr(bool high) override;
    // A wait's poll that saw nothing on the link spares the read after it.
    void polled(short revents) override;

private:
    std::vector<CoalescingLink*>& links_;
    std::string pending_;
    bool drained_ = false;  // the last read came back short, and no flush since
};

}  // namespace dw
