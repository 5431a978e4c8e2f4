// The caller's link of the POSIX platform, opened as start-up chose it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pwd.h>
#include <algorithm>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/coalescing_link.h"
#include "platform/login_libraries.h"
#include "platform/posix/descriptor_link.h"
#include "platform/posix/outgoing_connection.h"
#include "platform/posix/posix_platform.h"
#include "platform/posix/serial_link.h"
#include "platform/rlogin_link.h"
#include "platform/socket_owner.h"
#include "platform/telnet_link.h"
#include "platform/telnet_session_link.h"
#include "platform/web_socket_link.h"

namespace dw {

namespace {

// The page's files are small; a file past this is not the page's.
constexpr std::size_t kMostPageFile = 8 << 20;
// The rlogin handshake's minute.
constexpr std::int64_t kRloginMicros = 60'000'000;

// The address that limits count: an IPv4 address as it is (also one mapped
// into IPv6), an IPv6 address by its /64, the least a single site is given.
std::string countedAddress(const in6_addr& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (IN6_IS_ADDR_V4MAPPED(&address)) {
        return inet_ntop(AF_INET, &address.s6_addr[12], text, sizeof text) != nullptr ? text : "";
    }
    in6_addr prefix = address;
    std::memset(&prefix.s6_addr[8], 0, 8);
    return inet_ntop(AF_INET6, &prefix, text, sizeof text) != nullptr ? std::string(text) + "/64" : "";
}

std::string countedAddress(const char* text) {
    in_addr v4{};
    in6_addr v6{};
    if (inet_pton(AF_INET, text, &v4) == 1) return text;
    if (inet_pton(AF_INET6, text, &v6) == 1) return countedAddress(v6);
    return {};
}

// systemd names the peer of an accepted connection in $REMOTE_ADDR; inetd
// and systemd-socket-activate leave the socket on standard input, whose
// peer says it; sshd names the client first in $SSH_CONNECTION, which a
// client cannot set. A pipe or a terminal of anything else has no address.
std::string peerAddress() {
    const char* remote = std::getenv("REMOTE_ADDR");
    if (remote != nullptr && *remote != '\0') return remote;
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    if (getpeername(STDIN_FILENO, reinterpret_cast<sockaddr*>(&peer), &size) != 0) {
        const char* ssh = std::getenv("SSH_CONNECTION");
        if (ssh == nullptr) return {};
        const std::string_view words = ssh;
        return std::string(words.substr(0, words.find(' ')));
    }
    char text[INET6_ADDRSTRLEN] = {};
    if (peer.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(peer);
        return inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text) != nullptr ? text : "";
    }
    if (peer.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(peer);
        return inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text) != nullptr ? text : "";
    }
    return {};
}

// The web port's link: the peer to judge, the proxies to trust, and the
// page's files from their folder.
WebPortSettings webPortSettings(Platform& platform, const LinkRequest& request) {
    WebPortSettings settings{peerAddress(), request.trustedProxies, {}};
    if (!request.webPageFolder.empty()) {
        settings.pageFile = [&platform, folder = request.webPageFolder](const std::string& name) {
            return platform.readFile(folder + "/" + name, kMostPageFile);
        };
    }
    return settings;
}

bool isLoopback(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        return (ntohl(v4.sin_addr.s_addr) >> 24) == 127;
    }
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)) return v6.sin6_addr.s6_addr[12] == 127;
    return IN6_IS_ADDR_LOOPBACK(&v6.sin6_addr);
}

// An address as Linux's socket table writes it: each 32-bit word of it in
// the machine's own order, in hexadecimal, then the port.
std::string tableAddress(const sockaddr_storage& address) {
    char text[48] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        std::uint32_t word = 0;
        std::memcpy(&word, &v4.sin_addr, 4);
        std::snprintf(text, sizeof text, "%08X:%04X", word, ntohs(v4.sin_port));
        return text;
    }
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    std::uint32_t words[4] = {};
    std::memcpy(words, &v6.sin6_addr, 16);
    std::snprintf(text, sizeof text, "%08X%08X%08X%08X:%04X", words[0], words[1], words[2], words[3],
                  ntohs(v6.sin6_port));
    return text;
}

}  // namespace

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
            link = openDescriptorLink(STDIN_FILENO, STDOUT_FILENO, request.relayedSocket);
            if (!link) failure = "standard input and output cannot be read and written";
            break;
        case LinkRequest::Kind::SerialDevice:
            link = openSerialLink(request.device);
            if (!link) {
                failure = request.device + ": " + (errno == ENOTTY ? "not a serial device" : std::strerror(errno));
            }
            break;
        case LinkRequest::Kind::Connection: {
            const int fd = connectToAddress(request.device, failure);
            if (fd >= 0) link = openDescriptorLink(fd, fd);
            if (fd >= 0 && !link) {
                ::close(fd);
                failure = request.device + ": the connection cannot be read and written";
            }
            break;
        }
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
    if (request.webPort && webSocketLibrary(&failure) == nullptr) return nullptr;
    if (request.rlogin) {
        const std::optional<std::string> early = readRloginHandshake(*link, failure);
        if (!early) return nullptr;
        link = std::make_unique<RloginLink>(std::move(link), *early);
    } else if (request.webPort) {
        webCaller_ = std::make_shared<std::string>();
        link = std::make_unique<WebSocketLink>(std::move(link), webPortSettings(*this, request), webCaller_);
    } else if (request.telnetSession) {
        link = std::make_unique<TelnetSessionLink>(std::move(link));
    } else if (request.telnet) {
        link = std::make_unique<TelnetLink>(std::move(link));
    }
    return std::make_unique<CoalescingLink>(std::move(link), links_);
}

// A refusal is the one line rlogin clients show: byte 1, then the text.
std::optional<std::string> PosixPlatform::readRloginHandshake(LinkDevice& link, std::string& failure) {
    RloginHandshakeReader reader;
    const std::int64_t deadline = steadyMicros() + kRloginMicros;
    char buffer[512];
    std::string early;
    while (reader.state() == RloginHandshakeReader::State::Reading) {
        const std::int64_t left = deadline - steadyMicros();
        if (left <= 0 || link.carrierLost()) break;
        waitForActivity(&link, static_cast<int>(std::min<std::int64_t>(left / 1000 + 1, 1000)));
        const std::size_t got = link.receive(buffer, sizeof buffer);
        const std::string_view bytes(buffer, got);
        const std::size_t used = reader.take(bytes);
        if (reader.state() == RloginHandshakeReader::State::Done) early = bytes.substr(used);
    }
    if (reader.state() == RloginHandshakeReader::State::Done) {
        link.send(std::string_view("\0", 1));
        rlogin_ = reader.handshake();
        return early;
    }
    failure = reader.state() == RloginHandshakeReader::State::Refused ? reader.refusal()
                                                                      : std::string(RloginHandshakeReader::kCutShort);
    link.send("\x01" + failure + ".\r\n");
    return std::nullopt;
}

// Only a peer on this machine has its socket in this machine's table.
std::string PosixPlatform::connectionAccount() {
    sockaddr_storage peer{};
    sockaddr_storage own{};
    socklen_t peerSize = sizeof peer;
    socklen_t ownSize = sizeof own;
    if (getpeername(STDIN_FILENO, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0 ||
        getsockname(STDIN_FILENO, reinterpret_cast<sockaddr*>(&own), &ownSize) != 0 ||
        peer.ss_family != own.ss_family) {
        return {};
    }
    const bool v4 = peer.ss_family == AF_INET;
    if (!v4 && peer.ss_family != AF_INET6) return {};
    if (!isLoopback(peer)) return {};
    std::ifstream file(v4 ? "/proc/net/tcp" : "/proc/net/tcp6");
    const std::string table((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::optional<unsigned> uid = socketOwner(table, tableAddress(peer), tableAddress(own));
    if (!uid) return {};
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(*uid, &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr) return {};
    return found->pw_name;
}

std::string PosixPlatform::connectionPeer() { return webCaller_ ? *webCaller_ : peerAddress(); }

bool PosixPlatform::enterFolder(const std::string& path) { return ::chdir(path.c_str()) == 0; }

// On the web port the caller is whom the WebSocket's request named; before
// it opened he has no address yet.
std::string PosixPlatform::callerAddress() { return countedAddress(connectionPeer().c_str()); }

// A socket handle counts only beyond the standard three, which the BBS
// means as standard input and output, and only with a peer: a listening
// socket or one never connected is nobody's call.
Handover PosixPlatform::handover(int handle) {
    Handover handed;
    handed.inputTerminal = isatty(STDIN_FILENO) == 1;
    handed.outputTerminal = isatty(STDOUT_FILENO) == 1;
    struct stat status {};
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    handed.connectedSocket = handle > STDERR_FILENO && fstat(handle, &status) == 0 && S_ISSOCK(status.st_mode) &&
                             getpeername(handle, reinterpret_cast<sockaddr*>(&peer), &size) == 0;
    return handed;
}

std::optional<std::string> PosixPlatform::environmentValue(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

void PosixPlatform::flushLinks() {
    for (CoalescingLink* link : links_) link->flush();
}

}  // namespace dw
