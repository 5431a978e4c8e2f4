#pragma once
// The login mode's libraries, libtelnet, libcrypt, and for the web port
// wslay and nettle, loaded the first time the login mode needs one: a door
// that a BBS starts never uses them, and linked in they would cost every
// start their loading and the binding of their symbols (with libtelnet
// comes zlib).
#include <crypt.h>
// libtelnet.h uses size_t without including its header.
#include <stddef.h>

#include <libtelnet.h>
#include <nettle/base64.h>
#include <nettle/sha1.h>
#include <wslay/wslay.h>

#include <stdexcept>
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

// wslay's framing of a WebSocket server, and nettle's SHA-1 and base64 for
// the handshake's accept key.
struct WebSocketLibrary {
    decltype(&wslay_event_context_server_init) serverInit;
    decltype(&wslay_event_context_free) free;
    decltype(&wslay_event_config_set_max_recv_msg_length) setMostMessage;
    decltype(&wslay_event_recv) receive;
    decltype(&wslay_event_send) send;
    decltype(&wslay_event_queue_msg) queue;
    decltype(&wslay_event_queue_close) queueClose;
    decltype(&wslay_event_set_error) setError;
    decltype(&wslay_event_want_read) wantsRead;
    decltype(&wslay_event_get_queued_msg_length) queuedBytes;
    decltype(&nettle_sha1_init) sha1Init;
    decltype(&nettle_sha1_update) sha1Update;
    decltype(&nettle_sha1_digest) sha1Digest;
    decltype(&nettle_base64_encode_raw) base64;
};

struct CryptLibrary {
    decltype(&crypt_rn) hash;
    decltype(&crypt_gensalt_rn) makeSetting;
};

// Each is loaded once and kept for the process; null when it cannot be
// loaded, with the reason in failure when one is given.
const TelnetLibrary* telnetLibrary(std::string* failure = nullptr);
const CryptLibrary* cryptLibrary(std::string* failure = nullptr);
const WebSocketLibrary* webSocketLibrary(std::string* failure = nullptr);

// The library that load gives, or the reason it cannot be had as an exception.
template <typename Library>
const Library& requiredLibrary(const Library* (*load)(std::string*)) {
    std::string failure;
    const Library* library = load(&failure);
    if (library == nullptr) throw std::runtime_error(failure);
    return *library;
}

}  // namespace dw
