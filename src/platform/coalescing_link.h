#pragma once
// A link that gathers what the door sends and writes it in one go when the
// door is about to wait, or when a few kilobytes have piled up: an answer
// of a dozen prints costs one system call instead of a dozen.
#include <memory>
#include <string>
#include <vector>

#include "platform/link_device.h"

namespace dw {

class CoalescingLink : public LinkDevice {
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
    std::size_t receive(char* buffer, std::size_t max) override { return link_->receive(buffer, max); }
    bool carrierLost() override { return link_->carrierLost(); }
    void setDtr(bool high) override;
    void discardInput() override { link_->discardInput(); }
    int waitDescriptor() const override { return link_->waitDescriptor(); }

private:
    std::unique_ptr<LinkDevice> link_;
    std::vector<CoalescingLink*>& links_;
    std::string pending_;
};

}  // namespace dw
