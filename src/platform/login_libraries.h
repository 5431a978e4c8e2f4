#pragma once
// The login mode's libraries, libtelnet and libcrypt, loaded the first time
// the login mode needs one: a door that a BBS starts never uses them, and
// linked in they would cost every start their loading and the binding of
// their symbols (with libtelnet comes zlib).
#include <crypt.h>
// libtelnet.h uses size_t without including its header.
#include <stddef.h>

#include <libtelnet.h>

#include <string>

namespace dw {

struct TelnetLibrary {
    decltype(&telnet_init) init;
    decltype(&telnet_free) free;
    decltype(&telnet_negotiate) negotiate;
    decltype(&telnet_recv) receive;
    decltype(&telnet_send) send;
    decltype(&telnet_ttype_send) askTerminalType;
};

struct CryptLibrary {
    decltype(&crypt_rn) hash;
    decltype(&crypt_gensalt_rn) makeSetting;
};

// Each is loaded once and kept for the process; null when it cannot be
// loaded, with the reason in failure when one is given.
const TelnetLibrary* telnetLibrary(std::string* failure = nullptr);
const CryptLibrary* cryptLibrary(std::string* failure = nullptr);

}  // namespace dw
