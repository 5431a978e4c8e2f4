#include "platform/telnet_link.h"

#include <algorithm>
#include <string>

namespace dw {

std::size_t TelnetLink::send(std::string_view bytes) {
    const std::string wire = TelnetFilter::escape(bytes);
    const std::size_t sent = beneath().send(wire);
    // Report data bytes, not wire bytes; only "all" or "short" matters.
    return sent == wire.size() ? bytes.size() : std::min(sent, bytes.size());
}

// Reads until some data remains after the filter, or nothing more is there:
// a read of pure negotiation must not look like "nothing arrived" while
// data waits behind it. A peer that streams nothing but negotiation gets a
// few reads per call, so the door still gets back to its clock and keys.
std::size_t TelnetLink::receive(char* buffer, std::size_t max) {
    for (int read = 0; read < kMostReadsPerReceive; ++read) {
        const std::size_t raw = beneath().receive(buffer, max);
        if (raw == 0) return 0;
        if (const std::size_t data = filter_.receive(buffer, raw)) return data;
    }
    return 0;
}

}  // namespace dw
