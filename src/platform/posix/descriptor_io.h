#pragma once
// Reading and writing a non-blocking descriptor without ever waiting for
// long: the one I/O path under the serial and the descriptor links.
#include <cstddef>
#include <string_view>

namespace dw {

// What a descriptor is decides how it is written and how it hangs up.
enum class DescriptorKind { Socket, Terminal, Other };

DescriptorKind descriptorKind(int fd);

// True when poll reports the descriptor hung up, failed or closed.
bool descriptorHungUp(int fd, DescriptorKind kind);

// True when the descriptor is a terminal with modem lines (a serial port;
// a pseudo-terminal has none).
bool hasModemLines(int fd);

enum class ReadStatus { Data, Nothing, PeerGone };

struct ReadResult {
    ReadStatus status;
    std::size_t count;
};

// Reads what has arrived, up to max bytes, without waiting.
ReadResult readAvailable(int fd, DescriptorKind kind, char* buffer, std::size_t max);

enum class WriteEnd { Complete, Stalled, PeerGone };

struct WriteResult {
    std::size_t written;
    WriteEnd end;
};

// Writes whole byte strings to one non-blocking descriptor. A peer that
// takes no byte for kStallMillis has the rest dropped; until it takes a
// byte again, later writes drop what does not fit at once instead of
// waiting again, so a frozen peer costs one wait, not one per write.
class DescriptorWriter {
public:
    static constexpr int kStallMillis = 2000;

    DescriptorWriter(int fd, DescriptorKind kind) : fd_(fd), kind_(kind) {}

    WriteResult write(std::string_view bytes);

private:
    int fd_;
    DescriptorKind kind_;
    bool choked_ = false;
};

}  // namespace dw
