#pragma once
// The door's own TCP connection to a BBS that listens for it (ENiGMA's
// socket doors): HOST:PORT, the host a numeric address (an IPv6 one in
// brackets) or localhost.
#include <string>
#include <string_view>

namespace dw {

// The connected socket's descriptor, or -1 with failure saying why,
// naming the address.
int connectToAddress(std::string_view address, std::string& failure);

}  // namespace dw
