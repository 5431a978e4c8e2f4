#pragma once
// The caller's link on descriptors the BBS handed over already connected:
// a socket or a terminal (one descriptor both ways), or standard input and
// output.
#include <memory>

#include "platform/link_device.h"

namespace dw {

// Takes over inFd and outFd (the same number for a socket or a terminal);
// they are closed when the link goes. Null when either is not open.
std::unique_ptr<LinkDevice> openDescriptorLink(int inFd, int outFd);

}  // namespace dw
