// The telnet data layer on any bytes: the result does not depend on how
// the bytes were split into reads, and data escaped for the wire comes
// back as it was (CR NUL and CR LF as one CR).
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "line_ends.h"
#include "platform/telnet_filter.h"

namespace {

std::string filtered(dw::TelnetFilter& filter, std::string bytes) {
    bytes.resize(filter.receive(bytes.data(), bytes.size()));
    return bytes;
}

}  // namespace

// First byte: the size of each read (1 to 64); the rest: the bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dw;
    fuzz::FuzzInput input(data, size);
    const std::size_t step = input.byte() % 64 + 1;
    const std::string bytes = input.rest();

    TelnetFilter wholeFilter;
    const std::string whole = filtered(wholeFilter, bytes);
    fuzz::require(whole.size() <= bytes.size());

    TelnetFilter splitFilter;
    std::string split;
    for (std::size_t at = 0; at < bytes.size(); at += step) split += filtered(splitFilter, bytes.substr(at, step));
    fuzz::require(split == whole);

    TelnetFilter wireFilter;
    fuzz::require(filtered(wireFilter, TelnetFilter::escape(bytes)) == fuzz::lineEndsJoined(bytes));
    return 0;
}
