#include "platform/posix/outgoing_connection.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dw {

namespace {

struct HostAndPort {
    std::string host;
    std::string port;
};

// Splits at the last colon; a port is 1 to 65535 in digits.
bool splitAddress(std::string_view address, HostAndPort& parts) {
    const std::size_t colon = address.rfind(':');
    if (colon == std::string_view::npos) return false;
    std::string_view host = address.substr(0, colon);
    const std::string_view port = address.substr(colon + 1);
    // Splitting "[::1]:2323" at the last colon leaves the host "[::1]"; getaddrinfo takes only the
    // bare "::1".
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    // At most five digits keep the number below 100000, so it cannot overflow before the range
    // check.
    if (host.empty() || port.empty() || port.size() > 5) return false;
    long number = 0;
    for (const char c : port) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    if (number < 1 || number > 65535) return false;
    // AI_NUMERICHOST refuses names, so localhost must become an address here; it means IPv4
    // loopback only.
    parts = {host == "localhost" ? std::string("127.0.0.1") : std::string(host), std::string(port)};
    return true;
}

// One connect to each address the host has, until one answers.
int connectToFirst(const addrinfo* found, int& error) {
    error = 0;
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            error = errno;
            continue;
        }
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) return fd;
        // Saved before close, which may overwrite errno; a later address that fails replaces it,
        // so the last error is reported.
        error = errno;
        ::close(fd);
    }
    return -1;
}

// An IPv4 or IPv6 address in its numeric form: a door asks no name server,
// so a name is refused before anything looks it up.
bool numericHost(const std::string& host) {
    in_addr v4{};
    in6_addr v6{};
    return inet_pton(AF_INET, host.c_str(), &v4) == 1 || inet_pton(AF_INET6, host.c_str(), &v6) == 1;
}

}  // namespace

int connectToAddress(std::string_view address, std::string& failure) {
    const std::string named(address);
    HostAndPort parts;
    if (!splitAddress(address, parts)) {
        failure = "'" + named + "' is no HOST:PORT";
        return -1;
    }
    if (!numericHost(parts.host)) {
        failure = named + ": " + parts.host + " is no numeric address or localhost";
        return -1;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // A numeric address only: a door asks no name server.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (const int status = ::getaddrinfo(parts.host.c_str(), parts.port.c_str(), &hints, &found); status != 0) {
        failure = named + ": " + ::gai_strerror(status);
        return -1;
    }
    int error = 0;
    const int fd = connectToFirst(found, error);
    ::freeaddrinfo(found);
    if (fd < 0) failure = named + ": " + std::strerror(error);
    return fd;
}

}  // namespace dw
