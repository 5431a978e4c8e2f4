#pragma once
// A raw TCP connection on which the door itself opens the telnet session
// (no BBS negotiated it): the door offers ECHO, SUPPRESS-GO-AHEAD and BINARY
// and asks for NAWS, TERMINAL-TYPE and BINARY; libtelnet keeps the option
// states, takes commands out of what arrives and doubles IAC in what goes.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/forwarding_link.h"

struct telnet_t;
union telnet_event_t;

namespace dw {

struct TelnetLibrary;

class TelnetSessionLink : public ForwardingLink {
public:
    // Longest subnegotiation passed to libtelnet, which would hand the rest
    // of a longer one over as data; the rest is dropped here.
    static constexpr std::size_t kMostSubnegotiation = 1024;
    static constexpr int kMostReadsPerReceive = 16;

    // Sends the door's opening negotiation at once. Throws
    // std::runtime_error when libtelnet cannot be loaded.
    explicit TelnetSessionLink(std::unique_ptr<LinkDevice> link);
    ~TelnetSessionLink() override;
    TelnetSessionLink(const TelnetSessionLink&) = delete;
    TelnetSessionLink& operator=(const TelnetSessionLink&) = delete;

    std::size_t send(std::string_view bytes) override;
    std::size_t receive(char* buffer, std::size_t max) override;

    // What the caller's terminal called itself; empty until it answered.
    const std::string& terminalType() const { return terminalType_; }

private:
    enum class Scan {
        Data,        // ordinary bytes
        Command,     // after IAC
        Option,      // after IAC WILL, WONT, DO or DONT
        SubOption,   // after IAC SB: the option
        Sub,         // inside a subnegotiation
        SubCommand,  // IAC inside a subnegotiation
    };

    static void onEvent(telnet_t* telnet, telnet_event_t* event, void* self);
    void handle(const telnet_event_t& event);
    void takeData(std::string_view bytes);
    // What of raw libtelnet may see: only the subnegotiations the door
    // asked for (window size, terminal type), each cut to its first
    // kMostSubnegotiation bytes and always closed by IAC SE before the next
    // command, since libtelnet mishandles a command inside one.
    std::string wellFormed(std::string_view raw);
    void afterIac(unsigned char byte, std::string& kept);

    const TelnetLibrary& library_;
    telnet_t* telnet_ = nullptr;
    std::string data_;  // received data not yet handed on
    std::size_t dataRead_ = 0;
    bool afterCr_ = false;  // a CR was passed on; a NUL or LF after it is dropped
    Scan scan_ = Scan::Data;
    std::size_t subLength_ = 0;
    bool subKept_ = false;  // the current subnegotiation goes on to libtelnet
    std::string terminalType_;
    std::size_t wireSent_ = 0;  // bytes the link beneath took in the current send
    std::size_t wireWanted_ = 0;
};

}  // namespace dw
