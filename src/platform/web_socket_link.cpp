/*
 * Runs a caller's session over a WebSocket on top of another link. The link starts in Request,
 * where receive gathers the HTTP head and send only stores output; an accepted upgrade creates the
 * wslay context and moves it to Open, while any other answer moves it to Closed. In Open, wslay
 * pulls bytes and pushes frames through the static callbacks, and decoded messages collect in
 * data_ until receive hands them on. Everything is driven by calls from outside, so input advances
 * only when receive is called.
 */
#include "platform/web_socket_link.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "platform/login_libraries.h"
#include "platform/web_request.h"

namespace dw {
namespace {

constexpr std::uint16_t kNormalClosure = 1000;

}  // namespace

WebSocketLink::WebSocketLink(std::unique_ptr<LinkDevice> link, WebPortSettings settings,
                             std::shared_ptr<std::string> callerAddress)
    : ForwardingLink(std::move(link)),
      library_(requiredLibrary(&webSocketLibrary)),
      settings_(std::move(settings)),
      callerAddress_(std::move(callerAddress)) {}

// The context exists only once a WebSocket was accepted; a link that served a page or a refusal
// has none to free.
WebSocketLink::~WebSocketLink() {
    if (context_ != nullptr) library_.free(context_);
}

// wslay reads the bytes after the request's head first, then the socket.
ssize_t WebSocketLink::onReceive(wslay_event_context* context, unsigned char* buffer, std::size_t length, int /*flags*/,
                                 void* self) {
    auto& link = *static_cast<WebSocketLink*>(self);
    std::size_t count = 0;
    if (!link.leftover_.empty()) {
        count = std::min(length, link.leftover_.size());
        std::memcpy(buffer, link.leftover_.data(), count);
        link.leftover_.erase(0, count);
    } else if (link.data_.size() < kMostMessage) {  // a flood waits in the socket
        count = link.beneath().receive(reinterpret_cast<char*>(buffer), length);
    }
    if (count > 0) return static_cast<ssize_t>(count);
    // WOULDBLOCK makes wslay stop for now and go on at the next call; CALLBACK_FAILURE makes its
    // receive fail, and readFrames then closes the link. A full data_ also counts as WOULDBLOCK
    // while the carrier holds.
    link.library_.setError(context, link.beneath().carrierLost() ? WSLAY_ERR_CALLBACK_FAILURE : WSLAY_ERR_WOULDBLOCK);
    return -1;
}

ssize_t WebSocketLink::onSend(wslay_event_context* context, const unsigned char* data, std::size_t length,
                              int /*flags*/, void* self) {
    auto& link = *static_cast<WebSocketLink*>(self);
    const std::size_t count = link.beneath().send({reinterpret_cast<const char*>(data), length});
    if (count > 0) return static_cast<ssize_t>(count);
    link.library_.setError(context, link.beneath().carrierLost() ? WSLAY_ERR_CALLBACK_FAILURE : WSLAY_ERR_WOULDBLOCK);
    return -1;
}

// Text and binary messages are the caller's bytes alike; wslay answers
// pings and a close itself.
void WebSocketLink::onMessage(wslay_event_context* /*context*/, const wslay_event_on_msg_recv_arg* arg, void* self) {
    // wslay reports control frames here as well; their payload must not reach the caller's input.
    if (arg->opcode != WSLAY_BINARY_FRAME && arg->opcode != WSLAY_TEXT_FRAME) return;
    static_cast<WebSocketLink*>(self)->data_.append(reinterpret_cast<const char*>(arg->msg), arg->msg_length);
}

void WebSocketLink::readRequest() {
    std::array<char, 2048> chunk;
    for (;;) {
        // Cannot wrap: the loop goes round again only while head_ is shorter than the limit.
        const std::size_t room = kMostRequestHead - head_.size();
        const std::size_t count = beneath().receive(chunk.data(), std::min(room, chunk.size()));
        // An unfinished head stays in head_, and the next receive goes on from there.
        if (count == 0) return;
        // The four-byte end may be split between two reads, so the search starts up to three bytes
        // back: with CR LF CR already in head_, a lone LF completes it.
        const std::size_t searchFrom = head_.size() < 3 ? 0 : head_.size() - 3;
        head_.append(chunk.data(), count);
        const std::size_t end = head_.find("\r\n\r\n", searchFrom);
        if (end != std::string::npos) {
            // These bytes have left the socket already, so they must be kept before head_ is cut,
            // or the first frames would be lost.
            leftover_ = head_.substr(end + 4);
            head_.resize(end + 4);
            answer(head_);
            return;
        }
        if (head_.size() >= kMostRequestHead) {
            beneath().send(refusal("431 Request Header Fields Too Large"));
            answeredWithoutCaller();
            return;
        }
    }
}

void WebSocketLink::answer(std::string_view head) {
    const WebRequest request = readWebRequest(head);
    if (request.kind != WebRequest::Kind::WebSocket) {
        const bool page = request.kind == WebRequest::Kind::PageFile;
        std::optional<std::string> body;
        if (page && settings_.pageFile) body = settings_.pageFile(request.pageFile);
        beneath().send(page ? pageAnswer(request, body) : request.response);
        answeredWithoutCaller();
        return;
    }
    // The null entries are hooks not used here; the masking one is for clients, as a server's
    // frames go unmasked.
    static const wslay_event_callbacks kCallbacks = {
        &WebSocketLink::onReceive, &WebSocketLink::onSend, nullptr, nullptr, nullptr, nullptr,
        &WebSocketLink::onMessage};
    if (library_.serverInit(&context_, &kCallbacks, this) != 0) throw std::bad_alloc();
    library_.setMostMessage(context_, kMostMessage);
    // The 101 answer has to leave before any frame, so held output is sent only after it, and the
    // state turns Open before that.
    beneath().send(request.response);
    *callerAddress_ = settings_.proxies.callerBehind(settings_.peer, request.forwardedFor);
    state_ = State::Open;
    if (!held_.empty()) sendMessage(held_);
    held_.clear();
}

// An answer in HTTP ends the connection: no caller was ever on it.
void WebSocketLink::answeredWithoutCaller() {
    servedWithoutCaller_ = true;
    // No frame was ever decoded, so data_ is empty and carrierLost turns true at once.
    state_ = State::Closed;
}

// One round of wslay: what arrived, then what it has to send (pongs, the
// answer to a close). A close, a protocol error or a lost peer ends it.
void WebSocketLink::readFrames() {
    const bool failed = library_.receive(context_) != 0;
    // Sending after receiving lets a pong or close answer go out in the same round; it also moves
    // on output that an earlier send left queued.
    library_.send(context_);
    if (failed || library_.wantsRead(context_) == 0) state_ = State::Closed;
}

// What the link beneath does not take now stays in wslay's queue for a later round.
void WebSocketLink::sendMessage(std::string_view bytes) {
    const wslay_event_msg message{WSLAY_BINARY_FRAME, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                  bytes.size()};
    library_.queue(context_, &message);
    library_.send(context_);
}

std::size_t WebSocketLink::send(std::string_view bytes) {
    switch (state_) {
        case State::Request: {
            // held_ never grows past kMostHeld, so the difference cannot wrap. The count returned
            // may be less than what was given, down to 0 when the store is full.
            const std::size_t kept = std::min(bytes.size(), kMostHeld - held_.size());
            held_.append(bytes.substr(0, kept));
            return kept;
        }
        case State::Open:
            // The limit is tested before queueing and the bytes are then taken whole, so one
            // message may carry the queue past kMostQueued.
            if (beneath().carrierLost() || library_.queuedBytes(context_) > kMostQueued) return 0;
            sendMessage(bytes);
            return bytes.size();
        case State::Closed: break;
    }
    return 0;
}

std::size_t WebSocketLink::receive(char* buffer, std::size_t max) {
    if (state_ == State::Request) readRequest();
    // A separate test rather than an else: readRequest may just have opened the WebSocket, and
    // frames in leftover_ are then read in the same call. Frames are read only once data_ is used
    // up, so clearing it drops nothing.
    if (state_ == State::Open && dataRead_ == data_.size()) {
        data_.clear();
        dataRead_ = 0;
        readFrames();
    }
    const std::size_t count = std::min(max, data_.size() - dataRead_);
    std::memcpy(buffer, data_.data() + dataRead_, count);
    dataRead_ += count;
    return count;
}

bool WebSocketLink::carrierLost() {
    // After a close, bytes already decoded can still be read; the closed state counts as a lost
    // carrier only when they are gone.
    return (state_ == State::Closed && dataRead_ == data_.size()) || beneath().carrierLost();
}

// A hang-up says goodbye in the WebSocket's own words before the socket goes.
void WebSocketLink::setDtr(bool high) {
    if (!high && state_ == State::Open) {
        // The close frame must go out before DTR drops on the link beneath. Setting Closed
        // afterwards keeps a second hang-up from queueing another one.
        library_.queueClose(context_, kNormalClosure, nullptr, 0);
        library_.send(context_);
        state_ = State::Closed;
    }
    beneath().setDtr(high);
}

// The bytes that wait are whole messages: they are read and dropped, so
// that the framing stays in step.
void WebSocketLink::discardInput() {
    std::array<char, 4096> scratch;
    // Goes through this class's receive, so before the WebSocket is open it can also read and
    // answer the request.
    while (receive(scratch.data(), scratch.size()) > 0) {
    }
}

}  // namespace dw
