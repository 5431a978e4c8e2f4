#pragma once
// A last line for a caller on standard input and output when the door
// cannot start a call at all: sent, the sending side shut, and what the
// caller still sends read away for a moment, so that closing a socket with
// unread bytes does not reset the connection before the line arrives.
#include <string_view>

namespace dw {

void sendLastLine(std::string_view line);

}  // namespace dw
