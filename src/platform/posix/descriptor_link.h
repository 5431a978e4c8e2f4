#pragma once
// The caller's link on descriptors the BBS handed over already connected:
// a socket or a terminal (one descriptor both ways), or standard input and
// output.
#include <memory>

#include "platform/link_device.h"

namespace dw {

// Takes over inFd and outFd (the same number for a socket or a terminal);
// they are closed when the link goes. Null when either is not open.
// relayedSocket is the caller's own socket behind a terminal or pipe that
// the BBS relays (-1: none); hanging up shuts it down, so the BBS sees its
// caller gone. It is left open, and ignored unless it is an inherited
// socket beyond the standard three.
std::unique_ptr<LinkDevice> openDescriptorLink(int inFd, int outFd, int relayedSocket = -1);

}  // namespace dw
