#pragma once
// A link laid over another: every operation goes to the link beneath, so
// a layer (telnet, gathering writes, a test's counter) overrides only what
// it changes.
#include <memory>

#include "platform/link_device.h"

namespace dw {

class ForwardingLink : public LinkDevice {
public:
    explicit ForwardingLink(std::unique_ptr<LinkDevice> link) : link_(std::move(link)) {}

    std::size_t send(std::string_view bytes) override { return link_->send(bytes); }
    std::size_t receive(char* buffer, std::size_t max) override { return link_->receive(buffer, max); }
    bool carrierLost() override { return link_->carrierLost(); }
    void setDtr(bool high) override { link_->setDtr(high); }
    bool hasDtrLine() const override { return link_->hasDtrLine(); }
    bool servedWithoutCaller() const override { return link_->servedWithoutCaller(); }
    void discardInput() override { link_->discardInput(); }
    int waitDescriptor() const override { return link_->waitDescriptor(); }
    void polled(short revents) override { link_->polled(revents); }
    void unwatched() override { link_->unwatched(); }

protected:
    LinkDevice& beneath() { return *link_; }

private:
    std::unique_ptr<LinkDevice> link_;
};

}  // namespace dw
