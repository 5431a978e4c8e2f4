#pragma once
// A connection to the web port, on which the door itself is the web
// server: its one request is read first (web_request.h); the page's
// WebSocket then carries the caller's bytes in binary messages, framed by
// wslay, and a request for one of the page's files is answered and ends
// the call. Output before the WebSocket is open is held for it.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "platform/forwarding_link.h"
#include "platform/trusted_proxies.h"

struct wslay_event_context;
struct wslay_event_on_msg_recv_arg;

namespace dw {

struct WebSocketLibrary;

struct WebPortSettings {
    // The connection's own peer, as text; empty when it has none.
    std::string peer;
    TrustedProxies proxies;
    // A file of the page's folder by its name; nullopt when it is missing.
    std::function<std::optional<std::string>(const std::string&)> pageFile;
};

class WebSocketLink : public ForwardingLink {
public:
    static constexpr std::size_t kMostMessage = 1 << 16;
    static constexpr std::size_t kMostHeld = 1 << 16;  // output held before the WebSocket opens
    // Output a browser has not taken yet; more is dropped, as a socket that
    // never drains drops it.
    static constexpr std::size_t kMostQueued = 1 << 20;

    // callerAddress is set to the caller's address once the WebSocket opens
    // (the peer, or whom a trusted proxy names). Throws std::runtime_error
    // when wslay or nettle cannot be loaded.
    WebSocketLink(std::unique_ptr<LinkDevice> link, WebPortSettings settings,
                  std::shared_ptr<std::string> callerAddress);
    ~WebSocketLink() override;
    WebSocketLink(const WebSocketLink&) = delete;
    WebSocketLink& operator=(const WebSocketLink&) = delete;

    std::size_t send(std::string_view bytes) override;
    std::size_t receive(char* buffer, std::size_t max) override;
    bool carrierLost() override;
    bool servedWithoutCaller() const override { return servedWithoutCaller_; }
    void setDtr(bool high) override;
    void discardInput() override;

private:
    enum class State { Request, Open, Closed };

    void readRequest();
    void answer(std::string_view head);
    void answeredWithoutCaller();
    void readFrames();
    void sendMessage(std::string_view bytes);
    void closeAfterSending();

    static ssize_t onReceive(wslay_event_context* context, unsigned char* buffer, std::size_t length, int flags,
                             void* self);
    static ssize_t onSend(wslay_event_context* context, const unsigned char* data, std::size_t length, int flags,
                          void* self);
    static void onMessage(wslay_event_context* context, const wslay_event_on_msg_recv_arg* arg, void* self);

    const WebSocketLibrary& library_;
    WebPortSettings settings_;
    std::shared_ptr<std::string> callerAddress_;
    wslay_event_context* context_ = nullptr;
    State state_ = State::Request;
    bool servedWithoutCaller_ = false;  // the request was answered in HTTP: a page's file or a refusal
    std::string head_;                  // the request as far as it came
    std::string leftover_;              // bytes after the request's head: the first frames
    std::string held_;                  // output before the WebSocket opened
    std::string data_;                  // received message bytes not yet handed on
    std::size_t dataRead_ = 0;
};

}  // namespace dw
