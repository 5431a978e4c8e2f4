/*
 * Decides whether a connection's peer may name the caller it carries, and finds that caller.
 * Addresses of both families are parsed into one 16-byte form, so a single bit-prefix comparison
 * serves IPv4 and IPv6. Entries are stored as bytes with a prefix length counted in that form; a
 * forwarding list is then walked from its right end, each entry tested against the stored networks
 * until one is not trusted.
 */
#include "platform/trusted_proxies.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstring>
#include <optional>

namespace dw {
namespace {

using Bytes = std::array<unsigned char, 16>;
constexpr int kMappedBits = 96;  // the ::ffff:0:0/96 prefix of an IPv4 address

struct Parsed {
    Bytes bytes{};
    bool v4 = false;
};

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// inet_pton needs a terminated string, which a view does not promise, so the text is copied; text
// too long to be an address is turned away before that.
std::optional<Parsed> parsedAddress(std::string_view text) {
    if (text.empty() || text.size() >= INET6_ADDRSTRLEN) return std::nullopt;
    const std::string terminated(text);
    Parsed parsed;
    in_addr v4{};
    if (inet_pton(AF_INET, terminated.c_str(), &v4) == 1) {
        parsed.v4 = true;
        parsed.bytes[10] = parsed.bytes[11] = 0xFF;
        std::memcpy(&parsed.bytes[12], &v4, 4);
        return parsed;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, terminated.c_str(), &v6) != 1) return std::nullopt;
    std::memcpy(parsed.bytes.data(), &v6, 16);
    return parsed;
}

bool matches(const Bytes& address, const Bytes& network, int bits) {
    for (int bit = 0; bit < bits; ++bit) {
        const auto mask = static_cast<unsigned char>(0x80U >> (bit % 8));
        if ((address[static_cast<std::size_t>(bit / 8)] & mask) != (network[static_cast<std::size_t>(bit / 8)] & mask))
            return false;
    }
    return true;
}

}  // namespace

bool TrustedProxies::add(std::string_view entry) {
    entry = trimmed(entry);
    const std::size_t slash = entry.find('/');
    const std::optional<Parsed> parsed = parsedAddress(entry.substr(0, slash));
    if (!parsed) return false;
    const int most = parsed->v4 ? 32 : 128;
    int bits = most;
    if (slash != std::string_view::npos) {
        const std::string_view digits = entry.substr(slash + 1);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), bits);
        // The number must fill the text to its end, so "24x" fails, and so does a slash with
        // nothing after it.
        if (error != std::errc() || end != digits.data() + digits.size() || digits.empty() || bits < 0 || bits > most)
            return false;
    }
    // An IPv4 /8 is stored as 104 bits: the mapped prefix has to match too, so even an IPv4 /0
    // takes in no native IPv6 address.
    networks_.push_back({parsed->bytes, parsed->v4 ? bits + kMappedBits : bits});
    return true;
}

bool TrustedProxies::trusts(const Bytes& address) const {
    for (const Network& network : networks_) {
        if (matches(address, network.address, network.bits)) return true;
    }
    return false;
}

bool TrustedProxies::trusts(std::string_view address) const {
    const std::optional<Parsed> parsed = parsedAddress(trimmed(address));
    return parsed && trusts(parsed->bytes);
}

std::string TrustedProxies::callerBehind(std::string_view peer, std::string_view forwardedFor) const {
    std::string_view caller = peer;
    if (!trusts(peer)) return std::string(caller);
    // With P trusted and B not, the list "A, B, P" passes P and stops at B; A is only B's word.
    // When every entry is trusted, the leftmost one is the result.
    while (!forwardedFor.empty()) {
        const std::size_t comma = forwardedFor.rfind(',');
        const std::string_view entry =
            trimmed(comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1));
        forwardedFor = comma == std::string_view::npos ? std::string_view() : forwardedFor.substr(0, comma);
        const std::optional<Parsed> parsed = parsedAddress(entry);
        if (!parsed) break;
        caller = entry;
        if (!trusts(parsed->bytes)) break;
    }
    return std::string(caller);
}

}  // namespace dw
