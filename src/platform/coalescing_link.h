#pragma once
// A link that gathers what the door sends and writes it in one go when the
// door is about to wait, or when a few kilobytes have piled up: an answer
// of a dozen prints costs one system call instead of a dozen.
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

    // Writes what is gathered.
    void flush();

    std::size_t send(std::string_view bytes) override;
    void setDtr(bool high) override;

private:
    std::vector<CoalescingLink*>& links_;
    std::string pending_;
};

}  // namespace dw
