#pragma once
// The caller's link on a serial device (a modem line): raw bytes, the
// BBS's speed, RTS/CTS flow control, carrier from DCD.
#include <memory>
#include <string>

#include "platform/link_device.h"

namespace dw {

// Opens the serial device at devicePath for the call; null when it cannot
// be opened or is not a terminal device, with errno saying why.
std::unique_ptr<LinkDevice> openSerialLink(const std::string& devicePath);

}  // namespace dw
