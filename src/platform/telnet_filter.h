#pragma once
// Telnet's data layer over a socket the BBS already negotiated: commands
// and negotiations are taken out of what arrives, IAC IAC is one byte 255,
// CR NUL and CR LF are one CR; what goes out has every 255 doubled.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dw {

class TelnetFilter {
public:
    // Filters received bytes in place; returns how many data bytes remain.
    // Keeps its state, so a sequence split across two reads goes whole.
    std::size_t receive(char* bytes, std::size_t count);

    // The bytes as they go on the wire.
    static std::string escape(std::string_view data);

private:
    enum class State {
        Data,        // ordinary bytes
        AfterCr,     // a CR was passed on; a NUL or LF after it is dropped
        Command,     // after IAC
        Option,      // after IAC WILL, WONT, DO or DONT: the option byte
        Sub,         // inside a subnegotiation
        SubCommand,  // IAC inside a subnegotiation
    };
    State state_ = State::Data;
};

}  // namespace dw
