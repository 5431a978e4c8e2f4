#include "platform/telnet_session_link.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "platform/login_libraries.h"

namespace dw {
namespace {

constexpr unsigned char kIac = 255, kSb = 250, kSe = 240, kWill = 251, kDont = 254;
constexpr unsigned char kOptionNaws = TELNET_TELOPT_NAWS, kOptionTtype = TELNET_TELOPT_TTYPE;

// What the door does and lets the caller do; libtelnet answers the rest.
constexpr telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT}, {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO}, {TELNET_TELOPT_NAWS, TELNET_WONT, TELNET_DO},
    {TELNET_TELOPT_TTYPE, TELNET_WONT, TELNET_DO},  {-1, 0, 0},
};

}  // namespace

TelnetSessionLink::TelnetSessionLink(std::unique_ptr<LinkDevice> link)
    : ForwardingLink(std::move(link)), library_(requiredLibrary(&telnetLibrary)) {
    telnet_ = library_.init(kOptions, &TelnetSessionLink::onEvent, 0, this);
    if (telnet_ == nullptr) throw std::bad_alloc();
    library_.negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_ECHO);
    library_.negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_SGA);
    library_.negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_BINARY);
    library_.negotiate(telnet_, TELNET_DO, TELNET_TELOPT_BINARY);
    library_.negotiate(telnet_, TELNET_DO, TELNET_TELOPT_NAWS);
    library_.negotiate(telnet_, TELNET_DO, TELNET_TELOPT_TTYPE);
}

TelnetSessionLink::~TelnetSessionLink() { library_.free(telnet_); }

void TelnetSessionLink::onEvent(telnet_t* /*telnet*/, telnet_event_t* event, void* self) {
    static_cast<TelnetSessionLink*>(self)->handle(*event);
}

void TelnetSessionLink::handle(const telnet_event_t& event) {
    switch (event.type) {
        case TELNET_EV_DATA: takeData({event.data.buffer, event.data.size}); break;
        case TELNET_EV_SEND: {
            const std::string_view wire(event.data.buffer, event.data.size);
            wireWanted_ += wire.size();
            wireSent_ += beneath().send(wire);
            break;
        }
        case TELNET_EV_WILL:
            if (event.neg.telopt == TELNET_TELOPT_TTYPE) library_.askTerminalType(telnet_);
            break;
        case TELNET_EV_TTYPE:
            if (event.ttype.cmd == TELNET_TTYPE_IS && event.ttype.name != nullptr) {
                terminalType_.assign(event.ttype.name, strnlen(event.ttype.name, 64));
            }
            break;
        default: break;  // window size, warnings: the screen is 80 x 25 whatever they say
    }
}

// Enter arrives as CR LF or CR NUL from a telnet client: the door wants one CR.
void TelnetSessionLink::takeData(std::string_view bytes) {
    for (const char c : bytes) {
        const bool dropped = afterCr_ && (c == '\n' || c == '\0');
        afterCr_ = c == '\r';
        if (!dropped) data_ += c;
    }
}

// After IAC: a subnegotiation waits for its option; anything else goes on.
void TelnetSessionLink::afterIac(unsigned char byte, std::string& kept) {
    if (byte == kSb) {
        scan_ = Scan::SubOption;
        return;
    }
    kept += static_cast<char>(kIac);
    kept += static_cast<char>(byte);
    scan_ = byte >= kWill && byte <= kDont ? Scan::Option : Scan::Data;
}

std::string TelnetSessionLink::wellFormed(std::string_view raw) {
    std::string kept;
    kept.reserve(raw.size());
    for (const char c : raw) {
        const auto byte = static_cast<unsigned char>(c);
        switch (scan_) {
            case Scan::Data:
                if (byte == kIac) {
                    scan_ = Scan::Command;
                } else {
                    kept += c;
                }
                break;
            case Scan::Command: afterIac(byte, kept); break;
            case Scan::Option:
                kept += c;
                scan_ = Scan::Data;
                break;
            case Scan::SubOption:
                subKept_ = byte == kOptionNaws || byte == kOptionTtype;
                subLength_ = 0;
                if (subKept_) kept += {static_cast<char>(kIac), static_cast<char>(kSb), c};
                scan_ = Scan::Sub;
                break;
            case Scan::Sub:
                if (byte == kIac) {
                    scan_ = Scan::SubCommand;
                } else if (subKept_ && ++subLength_ <= kMostSubnegotiation) {
                    kept += c;
                }
                break;
            case Scan::SubCommand:
                if (byte == kIac) {  // a 255 inside it
                    if (subKept_ && ++subLength_ <= kMostSubnegotiation) kept += {c, c};
                    scan_ = Scan::Sub;
                    break;
                }
                // IAC SE ends it, and so does any other command, which then
                // stands on its own.
                if (subKept_) kept += {static_cast<char>(kIac), static_cast<char>(kSe)};
                scan_ = Scan::Data;
                if (byte != kSe) afterIac(byte, kept);
                break;
        }
    }
    return kept;
}

std::size_t TelnetSessionLink::send(std::string_view bytes) {
    wireSent_ = 0;
    wireWanted_ = 0;
    library_.send(telnet_, bytes.data(), bytes.size());
    // Data bytes, not wire bytes; only "all" or "short" matters.
    return wireSent_ == wireWanted_ ? bytes.size() : std::min(wireSent_, bytes.size());
}

// Reads until some data is there or nothing more arrives: a read of pure
// negotiation must not look like "nothing arrived" while data waits behind
// it, and a peer that streams only negotiation still lets the door back to
// its clock after a few reads.
std::size_t TelnetSessionLink::receive(char* buffer, std::size_t max) {
    for (int read = 0; read < kMostReadsPerReceive && dataRead_ == data_.size(); ++read) {
        data_.clear();
        dataRead_ = 0;
        std::array<char, 4096> raw;
        const std::size_t count = beneath().receive(raw.data(), raw.size());
        if (count == 0) break;
        const std::string kept = wellFormed({raw.data(), count});
        library_.receive(telnet_, kept.data(), kept.size());
    }
    const std::size_t count = std::min(max, data_.size() - dataRead_);
    std::memcpy(buffer, data_.data() + dataRead_, count);
    dataRead_ += count;
    return count;
}

}  // namespace dw
