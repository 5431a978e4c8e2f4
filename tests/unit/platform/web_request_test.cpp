/*
 * Feeds whole request heads to readWebRequest and checks what comes back: a WebSocket handshake
 * with its finished response, a page file to be served, or a refusal with its status. Page
 * requests go one step further, since pageAnswer builds their response from the parsed request and
 * the file's bytes. The expected refusals are built with refusal(), whose exact text is pinned
 * down once on its own. The tests share no state beyond the helper that writes a valid handshake.
 */
#include "platform/web_request.h"

#include <gtest/gtest.h>

#include <string>

namespace dw {
namespace {

using Kind = WebRequest::Kind;

// The extra header lines must each end in \r\n, because the blank line that closes the head is
// added straight after them.
std::string webSocketHead(const std::string& more = "") {
    return "GET /websockify HTTP/1.1\r\nHost: bbs.example\r\nUpgrade: websocket\r\nConnection: keep-alive, Upgrade\r\n"
           "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n" +
           more + "\r\n";
}

// The example handshake of RFC 6455, section 1.3.
TEST(WebRequest, TheWebSocketIsAccepted) {
    EXPECT_EQ(webSocketAccept("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
    // Stops short of the closing blank line, so that a case can still add a protocol header before
    // it.
    const std::string accepted = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                 "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n";
    struct Case {
        std::string head;
        std::string response;
        std::string forwardedFor;
    };
    // Of the offered protocols "chat, binary" only binary is answered, and without an offer the
    // header is left out. Two X-Forwarded-For lines are joined with a comma in the order they
    // came, which keeps the nearest proxy's entry on the right. Header names and the upgrade words
    // match in either case, and a query after the path does not matter.
    const Case cases[] = {
        {webSocketHead(), accepted + "\r\n", ""},
        {webSocketHead("Sec-WebSocket-Protocol: chat, binary\r\n"),
         accepted + "Sec-WebSocket-Protocol: binary\r\n\r\n", ""},
        {webSocketHead("X-Forwarded-For: 192.0.2.1\r\nx-forwarded-for: 198.51.100.7\r\n"), accepted + "\r\n",
         "192.0.2.1,198.51.100.7"},
        {"GET /websockify?x=1 HTTP/1.1\r\nupgrade: WebSocket\r\nCONNECTION: upgrade\r\n"
         "sec-websocket-key: dGhlIHNhbXBsZSBub25jZQ==\r\nsec-websocket-version: 13\r\n\r\n",
         accepted + "\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        const WebRequest request = readWebRequest(c.head);
        EXPECT_EQ(request.kind, Kind::WebSocket);
        EXPECT_EQ(request.response, c.response);
        EXPECT_EQ(request.forwardedFor, c.forwardedFor);
    }
}

// Only the door's own page, wherever it is served from, opens the WebSocket.
TEST(WebRequest, TheWebSocketOfAnotherSiteIsRefused) {
    struct Case {
        std::string host;
        std::string origin;
        bool accepted;
    };
    const Case cases[] = {
        {"bbs.example", "", true},
        {"bbs.example", "https://bbs.example", true},
        {"bbs.example", "https://BBS.example:8443", true},
        {"127.0.0.1:2324", "http://127.0.0.1:2324", true},
        {"[::1]:2324", "http://[::1]:2324", true},
        {"bbs.example", "https://evil.example", false},
        {"bbs.example", "https://bbs.example.evil.example", false},
        {"127.0.0.1:2324", "http://[::1]:2324", false},
        {"bbs.example", "null", false},
        {"", "https://bbs.example", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host + " | " + c.origin);
        std::string head = "GET /websockify HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                           "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n";
        // An empty string stands for a header that is absent, not for one with an empty value.
        if (!c.host.empty()) head += "Host: " + c.host + "\r\n";
        if (!c.origin.empty()) head += "Origin: " + c.origin + "\r\n";
        const WebRequest request = readWebRequest(head + "\r\n");
        EXPECT_EQ(request.kind, c.accepted ? Kind::WebSocket : Kind::Refused);
        if (!c.accepted) {
            EXPECT_EQ(request.response, refusal("403 Forbidden"));
        }
    }
}

TEST(WebRequest, ThePagesFilesByTheirNamesOnly) {
    struct Case {
        std::string target;
        Kind kind;
        std::string file;
        std::string type;
    };
    // The query is cut off before the name is looked up, so /?from=menu is still index.html. Paths
    // are not tidied into a known name: a doubled slash in front or one at the end is enough for a
    // 404.
    const Case cases[] = {
        {"/", Kind::PageFile, "index.html", "text/html; charset=utf-8"},
        {"/?from=menu", Kind::PageFile, "index.html", "text/html; charset=utf-8"},
        {"/index.html", Kind::PageFile, "index.html", "text/html; charset=utf-8"},
        {"/ductwright.js", Kind::PageFile, "ductwright.js", "text/javascript; charset=utf-8"},
        {"/xterm.css", Kind::PageFile, "xterm.css", "text/css; charset=utf-8"},
        {"/../DUCTW.DB", Kind::Refused, "", ""},
        {"/DUCTW.CFG", Kind::Refused, "", ""},
        {"//etc/passwd", Kind::Refused, "", ""},
        {"/index.html/", Kind::Refused, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const WebRequest request = readWebRequest("GET " + c.target + " HTTP/1.1\r\nHost: bbs.example\r\n\r\n");
        EXPECT_EQ(request.kind, c.kind);
        // A refused request must leave both the file name and the type empty.
        EXPECT_EQ(request.pageFile, c.file);
        EXPECT_EQ(request.contentType, c.type);
        if (c.kind == Kind::Refused) {
            EXPECT_EQ(request.response, refusal("404 Not Found"));
        }
    }
    // HEAD gets the headers of the GET below, including the length 3 of "p{}", but no body.
    const WebRequest head = readWebRequest("HEAD /xterm.css HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(head.headOnly);
    EXPECT_EQ(pageAnswer(head, "p{}"),
              "HTTP/1.1 200 OK\r\nContent-Type: text/css; charset=utf-8\r\nContent-Length: 3\r\nCache-Control: no-cache\r\n"
              "X-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n");
    const WebRequest get = readWebRequest("GET /xterm.css HTTP/1.1\r\n\r\n");
    EXPECT_EQ(pageAnswer(get, "p{}"),
              "HTTP/1.1 200 OK\r\nContent-Type: text/css; charset=utf-8\r\nContent-Length: 3\r\nCache-Control: no-cache\r\n"
              "X-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\np{}");
    // A valid page request still ends in a 404 when no contents could be had for its file.
    EXPECT_EQ(pageAnswer(get, std::nullopt), refusal("404 Not Found"));
}

TEST(WebRequest, RefusalsSayWhy) {
    // The length is 10 because the body is the nine characters of "Not Found", without the code,
    // and a newline.
    EXPECT_EQ(refusal("404 Not Found"),
              "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 10\r\n"
              "Connection: close\r\n\r\nNot Found\n");
    const std::string key = "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
    struct Case {
        std::string head;
        std::string status;
    };
    // The status tells which check failed. A malformed head or an HTTP version of 1.0 gives 400, a
    // wrong method 405, and a socket path without both upgrade headers 426. Once those headers are
    // right, a bad key or version is a 400 again: one key is too short, the other has the right
    // length but holds a '!', which is not a base64 character.
    const Case cases[] = {
        {"", "400 Bad Request"},
        {"GET / HTTP/1.0\r\n\r\n", "400 Bad Request"},
        {"GET /\r\n\r\n", "400 Bad Request"},
        {"GET / HTTP/1.1\r\nno colon here\r\n\r\n", "400 Bad Request"},
        {"POST / HTTP/1.1\r\n\r\n", "405 Method Not Allowed"},
        {"HEAD /websockify HTTP/1.1\r\n\r\n", "405 Method Not Allowed"},
        {"GET /websockify HTTP/1.1\r\n\r\n", "426 Upgrade Required"},
        {"GET /websockify HTTP/1.1\r\nUpgrade: h2c\r\nConnection: Upgrade\r\n\r\n", "426 Upgrade Required"},
        {"GET /websockify HTTP/1.1\r\nUpgrade: websocket\r\nConnection: close\r\n\r\n", "426 Upgrade Required"},
        {"GET /websockify HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n" + key +
             "Sec-WebSocket-Version: 8\r\n\r\n",
         "400 Bad Request"},
        {"GET /websockify HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
         "Sec-WebSocket-Key: short==\r\nSec-WebSocket-Version: 13\r\n\r\n",
         "400 Bad Request"},
        {"GET /websockify HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
         "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ!=\r\nSec-WebSocket-Version: 13\r\n\r\n",
         "400 Bad Request"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        const WebRequest request = readWebRequest(c.head);
        EXPECT_EQ(request.kind, Kind::Refused);
        EXPECT_EQ(request.response, refusal(c.status));
    }
}

}  // namespace
}  // namespace dw
