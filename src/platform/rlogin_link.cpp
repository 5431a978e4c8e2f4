/*
 * Strips window-size messages from the caller's stream and queues what is left until receive()
 * hands it on. The filter holds back bytes that may begin a message, even across calls. The early
 * bytes pass through the same filter as later reads, so a message split between the two is still
 * recognised.
 */
#include "platform/rlogin_link.h"

#include <algorithm>

namespace dw {
namespace {

constexpr std::string_view kWindowMagic = "\xFF\xFFss";
constexpr std::size_t kMostReadsPerReceive = 16;

std::uint16_t bigEndian(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>((static_cast<unsigned char>(bytes[at]) << 8) |
                                      static_cast<unsigned char>(bytes[at + 1]));
}

}  // namespace

void RloginWindowFilter::filter(std::string_view input, std::string& out) {
    for (const char c : input) take(c, out);
}

void RloginWindowFilter::take(char c, std::string& out) {
    // Past the four magic bytes any value belongs to the message; testing the length first also
    // keeps the index in range.
    if (held_.size() >= kWindowMagic.size() || c == kWindowMagic[held_.size()]) {
        held_ += c;
        if (held_.size() == kMessageSize) {
            // Bytes 00 19 00 50 here give 25 rows and 80 columns; the pixel sizes are dropped.
            size_ = {bigEndian(held_, 4), bigEndian(held_, 6)};
            held_.clear();
        }
        return;
    }
    if (held_.empty()) {
        out += c;
        return;
    }
    // Not a window message after all: its first byte is the caller's, and
    // a message may begin at any byte after it.
    const std::string again = held_.substr(1) + c;
    // After FF FF a third FF releases one FF, and the other two are held again as a possible
    // beginning.
    out += held_[0];
    held_.clear();
    for (const char next : again) take(next, out);
}

RloginLink::RloginLink(std::unique_ptr<LinkDevice> link, std::string_view early) : ForwardingLink(std::move(link)) {
    filter_.filter(early, ready_);
}

std::size_t RloginLink::receive(char* buffer, std::size_t max) {
    char raw[512];
    // The limit on reads lets a call return even when window messages keep coming and yield no
    // data.
    for (std::size_t reads = 0; ready_.size() - readyRead_ < max && reads < kMostReadsPerReceive; ++reads) {
        const std::size_t got = beneath().receive(raw, sizeof raw);
        if (got == 0) break;
        filter_.filter(std::string_view(raw, got), ready_);
    }
    const std::size_t n = std::min(max, ready_.size() - readyRead_);
    std::copy_n(ready_.data() + readyRead_, n, buffer);
    readyRead_ += n;
    // Storage is emptied only once all of it is handed on, so readyRead_ stays a valid offset.
    if (readyRead_ == ready_.size()) {
        ready_.clear();
        readyRead_ = 0;
    }
    return n;
}

void RloginLink::discardInput() {
    ready_.clear();
    readyRead_ = 0;
    beneath().discardInput();
}

}  // namespace dw
