#pragma once
// The one request a connection to the web port makes, as a browser or a
// reverse proxy sends it: the page's WebSocket, or one of the page's files,
// or something the door refuses. Only these names are served; no part of
// the request becomes a path.
#include <optional>
#include <string>
#include <string_view>

namespace dw {

struct WebRequest {
    enum class Kind {
        WebSocket,  // the page's connection: answered by `response`, then frames
        PageFile,   // one of the page's files: `pageFile` in the page's folder
        Refused,    // `response` is the whole answer
    };
    Kind kind = Kind::Refused;
    std::string response;
    std::string pageFile;
    std::string contentType;
    bool headOnly = false;  // HEAD: the answer without its body
    // Every X-Forwarded-For header's list, joined by commas.
    std::string forwardedFor;
};

// The path the page opens its WebSocket on.
inline constexpr std::string_view kWebSocketPath = "/websockify";
// The most a request's head may take, its empty line included.
inline constexpr std::size_t kMostRequestHead = 8192;

// The request whose head, through the empty line that ends it, is given.
// Needs the web port's libraries for the accept key (WebSocketLibrary);
// without them a WebSocket is refused with 503.
WebRequest readWebRequest(std::string_view head);

// The answer to a PageFile request: the file's bytes, or 404 without them.
std::string pageAnswer(const WebRequest& request, const std::optional<std::string>& body);

// A refusal's whole answer: the status line, a plain-text reason, no more.
std::string refusal(std::string_view status);

// Sec-WebSocket-Accept for a Sec-WebSocket-Key; empty without the libraries.
std::string webSocketAccept(std::string_view key);

}  // namespace dw
