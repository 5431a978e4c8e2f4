// The caller's link of the POSIX platform, opened as start-up chose it.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/coalescing_link.h"
#include "platform/login_libraries.h"
#include "platform/posix/descriptor_link.h"
#include "platform/posix/posix_platform.h"
#include "platform/posix/serial_link.h"
#include "platform/telnet_link.h"
#include "platform/telnet_session_link.h"

namespace dw {

std::unique_ptr<LinkDevice> PosixPlatform::openLink(const LinkRequest& request, std::string& failure) {
    std::unique_ptr<LinkDevice> link;
    switch (request.kind) {
        case LinkRequest::Kind::StandardIo:
            // The terminal is the caller's now: no local keys, no painting on it.
            leaveScreen();
            writeHeldLog();
            keyboard_ = false;
            screen_ = false;
            callerOnStandardIo_ = true;
            link = openDescriptorLink(STDIN_FILENO, STDOUT_FILENO);
            if (!link) failure = "standard input and output cannot be read and written";
            break;
        case LinkRequest::Kind::SerialDevice:
            link = openSerialLink(request.device);
            if (!link) {
                failure = request.device + ": " + (errno == ENOTTY ? "not a serial device" : std::strerror(errno));
            }
            break;
        case LinkRequest::Kind::Descriptor: {
            const int n = request.number;
            // The standard three are no handle of their own: the BBS means
            // standard input and output by them.
            const bool open = n > STDERR_FILENO && fcntl(n, F_GETFD) != -1;
            if (open) link = openDescriptorLink(n, n);
            if (!link) {
                failure = "descriptor " + std::to_string(n) + (open ? " cannot be read and written" : " is not open");
            }
            break;
        }
    }
    if (!link) return nullptr;
    if (request.telnetSession && telnetLibrary(&failure) == nullptr) return nullptr;
    if (request.telnetSession) {
        link = std::make_unique<TelnetSessionLink>(std::move(link));
    } else if (request.telnet) {
        link = std::make_unique<TelnetLink>(std::move(link));
    }
    return std::make_unique<CoalescingLink>(std::move(link), links_);
}

void PosixPlatform::flushLinks() {
    for (CoalescingLink* link : links_) link->flush();
}

}  // namespace dw
