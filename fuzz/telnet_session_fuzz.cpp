// The door's own telnet session on any bytes from the caller: what it
// hands on does not depend on how the bytes were split into reads, and
// data it sends comes back as it was (CR NUL and CR LF as one CR) through
// another session.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_input.h"
#include "line_ends.h"
#include "platform/telnet_session_link.h"

namespace {

// Hands over its bytes step bytes a read; keeps what is written.
struct Wire : dw::LinkDevice {
    Wire(std::string bytes, std::size_t step, std::string& written) : bytes(std::move(bytes)), step(step), written(written) {}
    std::size_t send(std::string_view data) override {
        written += data;
        return data.size();
    }
    std::size_t receive(char* buffer, std::size_t max) override {
        const std::size_t count = std::min({max, step, bytes.size() - at});
        bytes.copy(buffer, count, at);
        at += count;
        return count;
    }
    bool carrierLost() override { return false; }
    void setDtr(bool) override {}
    void discardInput() override {}
    int waitDescriptor() const override { return -1; }
    std::string bytes;
    std::size_t at = 0;
    std::size_t step;
    std::string& written;
};

// Every data byte the session takes out of bytes, read step bytes at a time.
std::string received(const std::string& bytes, std::size_t step) {
    std::string written;
    auto wire = std::make_unique<Wire>(bytes, step, written);
    const Wire& source = *wire;
    dw::TelnetSessionLink session(std::move(wire));
    std::string data;
    char buffer[37];
    for (;;) {
        const std::size_t count = session.receive(buffer, sizeof buffer);
        dw::fuzz::require(count <= sizeof buffer);
        data.append(buffer, count);
        if (count == 0 && source.at == source.bytes.size()) return data;
    }
}

}  // namespace

// First byte: the size of each read (1 to 64); the rest: the bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dw;
    fuzz::FuzzInput input(data, size);
    const std::size_t step = input.byte() % 64 + 1;
    const std::string bytes = input.rest();

    const std::string whole = received(bytes, bytes.size() + 1);
    fuzz::require(whole.size() <= bytes.size());
    fuzz::require(received(bytes, step) == whole);

    // The door's data through its own session's wire bytes.
    std::string wireBytes;
    {
        TelnetSessionLink sender(std::make_unique<Wire>(std::string(), 1, wireBytes));
        fuzz::require(sender.send(bytes) == bytes.size());
    }
    fuzz::require(received(wireBytes, step) == fuzz::lineEndsJoined(bytes));
    return 0;
}
