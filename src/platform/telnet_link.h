#pragma once
// A link whose peer speaks telnet: data in both directions goes through
// the telnet data layer; everything else is the link beneath.
#include <memory>

#include "platform/link_device.h"
#include "platform/telnet_filter.h"

namespace dw {

class TelnetLink : public LinkDevice {
public:
    static constexpr int kMostReadsPerReceive = 16;

    explicit TelnetLink(std::unique_ptr<LinkDevice> link) : link_(std::move(link)) {}

    std::size_t send(std::string_view bytes) override;
    std::size_t receive(char* buffer, std::size_t max) override;
    bool carrierLost() override { return link_->carrierLost(); }
    void setDtr(bool high) override { link_->setDtr(high); }
    void discardInput() override { link_->discardInput(); }
    int waitDescriptor() const override { return link_->waitDescriptor(); }

private:
    std::unique_ptr<LinkDevice> link_;
    TelnetFilter filter_;
};

}  // namespace dw
