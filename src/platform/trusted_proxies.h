#pragma once
// The reverse proxies the sysop trusts to name the caller they carry. A
// connection from one of them may say in X-Forwarded-For whom it serves;
// from anyone else that header is the caller's own word and is not read.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

class TrustedProxies {
public:
    // Adds an address or a network (ADDRESS/BITS), IPv4 or IPv6; false
    // when the text is neither.
    bool add(std::string_view entry);
    bool trusts(std::string_view address) const;
    bool empty() const { return networks_.empty(); }

    // The caller's address on a connection from peer that brought that
    // X-Forwarded-For (every such header's list joined by commas). From a
    // trusted peer it is the last address of the list that no trusted
    // proxy has, since each proxy appends the one it heard from; an entry
    // that is no address ends the walk at the proxy that passed it on.
    // From any other peer it is the peer.
    std::string callerBehind(std::string_view peer, std::string_view forwardedFor) const;

private:
    using Bytes = std::array<unsigned char, 16>;  // IPv4 as IPv6-mapped
    struct Network {
        Bytes address;
        int bits;
    };
    bool trusts(const Bytes& address) const;

    std::vector<Network> networks_;
};

}  // namespace dw
