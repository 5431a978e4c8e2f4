#pragma once
// Who made a connection that came from this machine: Linux's table of TCP
// sockets (/proc/net/tcp, /proc/net/tcp6) names each socket's owner. A door
// server's BBS that tunnels through SSH reaches the rlogin port from sshd's
// process for its own account, which is then the BBS's identity.
#include <optional>
#include <string_view>

namespace dw {

// The owner's user id of the socket whose local address is from and whose
// remote address is to, both as the table writes them ("0100007F:0201");
// none when the table has no such socket.
std::optional<unsigned> socketOwner(std::string_view table, std::string_view from, std::string_view to);

}  // namespace dw
