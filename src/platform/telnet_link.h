#pragma once
// A link whose peer speaks telnet: data in both directions goes through
// the telnet data layer; everything else is the link beneath.
#include <memory>

#include "platform/forwarding_link.h"
#include "platform/telnet_filter.h"

namespace dw {

class TelnetLink : public ForwardingLink {
public:
    static constexpr int kMostReadsPerReceive = 16;

    explicit TelnetLink(std::unique_ptr<LinkDevice> link) : ForwardingLink(std::move(link)) {}

    std::size_t send(std::string_view bytes) override;
    std::size_t receive(char* buffer, std::size_t max) override;

private:
    TelnetFilter filter_;
};

}  // namespace dw
