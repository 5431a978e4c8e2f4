#include "platform/web_socket_link.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "platform/web_request.h"
#include "support/scripted_link.h"

namespace dw::test {
namespace {

using namespace std::string_literals;

const std::string kRequest =
    "GET /websockify HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\nX-Forwarded-For: 198.51.100.7\r\n\r\n";
const std::string kAccepted =
    "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
    "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n";
// "Hello" from a client, masked: RFC 6455, section 5.7.
const std::string kMaskedHello = "\x81\x85\x37\xfa\x21\x3d\x7f\x9f\x4d\x51\x58"s;

// A browser that stops reading: once stalled, nothing more is taken.
struct StallingLink : ScriptedLink {
    using ScriptedLink::ScriptedLink;
    std::size_t send(std::string_view bytes) override { return stalled ? 0 : ScriptedLink::send(bytes); }
    bool stalled = false;
};

struct Port {
    explicit Port(std::string peer, const char* trusted = "127.0.0.1") {
        WebPortSettings settings;
        settings.peer = std::move(peer);
        settings.proxies.add(trusted);
        settings.pageFile = [](const std::string& name) -> std::optional<std::string> {
            if (name == "index.html") return "<p>page</p>";
            return std::nullopt;
        };
        auto beneath = std::make_unique<StallingLink>(reads, written);
        connection = beneath.get();
        link = std::make_unique<WebSocketLink>(std::move(beneath), settings, caller);
    }
    std::string receiveAll() {
        std::string data;
        char buffer[100];
        for (std::size_t count = 1; count > 0 || !reads.empty();) {
            count = link->receive(buffer, sizeof buffer);
            data.append(buffer, count);
        }
        return data;
    }
    std::deque<std::string> reads;
    std::string written;
    std::shared_ptr<std::string> caller = std::make_shared<std::string>();
    StallingLink* connection = nullptr;
    std::unique_ptr<WebSocketLink> link;
};

// What the door says before the browser's request is held and goes as the
// first message after the handshake; the caller's masked messages come
// out as their bytes, even when they arrive with the request.
TEST(WebSocketLink, HandshakeThenBinaryMessages) {
    Port port("127.0.0.1");
    EXPECT_EQ(port.link->send("Welcome"), 7U);
    EXPECT_EQ(port.written, "");
    port.reads = {kRequest.substr(0, 20), kRequest.substr(20) + kMaskedHello};
    EXPECT_EQ(port.receiveAll(), "Hello");
    EXPECT_EQ(port.written, kAccepted + "\x82\x07Welcome"s);
    EXPECT_EQ(*port.caller, "198.51.100.7");
    port.written.clear();
    EXPECT_EQ(port.link->send(std::string(200, 'x')), 200U);
    EXPECT_EQ(port.written, "\x82\x7e\x00\xc8"s + std::string(200, 'x'));
    EXPECT_FALSE(port.link->carrierLost());
}

// What a browser does not take waits in wslay's queue up to a bound; past
// it the door's output is dropped rather than kept for ever.
TEST(WebSocketLink, OutputToAStalledBrowserIsBounded) {
    Port port("127.0.0.1");
    port.reads = {kRequest};
    port.receiveAll();
    port.connection->stalled = true;
    const std::string screen(std::size_t{1} << 16, 'x');
    std::size_t taken = 0;
    for (int i = 0; i < 64; ++i) taken += port.link->send(screen);
    EXPECT_EQ(taken, WebSocketLink::kMostQueued + screen.size());
    EXPECT_EQ(port.link->send("more"), 0U);
    EXPECT_FALSE(port.link->carrierLost());
}

// A ping is answered; a close is answered and ends the call.
TEST(WebSocketLink, PingAndClose) {
    Port port("127.0.0.1");
    port.reads = {kRequest};
    port.receiveAll();
    port.written.clear();
    const std::string maskedPing = "\x89\x82\x00\x00\x00\x00hi"s;   // a zero mask leaves the bytes as they are
    const std::string maskedClose = "\x88\x82\x00\x00\x00\x00\x03\xe8"s;  // 1000
    port.reads = {maskedPing};
    EXPECT_EQ(port.receiveAll(), "");
    EXPECT_EQ(port.written, "\x8a\x02hi"s);
    port.written.clear();
    port.reads = {maskedClose};
    EXPECT_EQ(port.receiveAll(), "");
    EXPECT_EQ(port.written, "\x88\x02\x03\xe8"s);
    EXPECT_TRUE(port.link->carrierLost());
    EXPECT_FALSE(port.link->servedWithoutCaller());
    EXPECT_EQ(port.link->send("late"), 0U);
}

// An unmasked frame from a client breaks the protocol: wslay closes with 1002.
TEST(WebSocketLink, AnUnmaskedFrameEndsTheCall) {
    Port port("127.0.0.1");
    port.reads = {kRequest, "\x82\x02hi"s};
    EXPECT_EQ(port.receiveAll(), "");
    EXPECT_TRUE(port.link->carrierLost());
    EXPECT_TRUE(port.written.ends_with("\x88\x02\x03\xea"s));
}

TEST(WebSocketLink, TheCallersAddress) {
    struct Case {
        const char* peer;
        const char* trusted;
        const char* caller;
    };
    const Case cases[] = {
        {"127.0.0.1", "127.0.0.1", "198.51.100.7"},
        {"::ffff:127.0.0.1", "127.0.0.1", "198.51.100.7"},
        {"192.0.2.5", "127.0.0.1", "192.0.2.5"},
        {"127.0.0.1", "::1", "127.0.0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peer);
        Port port(c.peer, c.trusted);
        port.reads = {kRequest};
        port.receiveAll();
        EXPECT_EQ(*port.caller, c.caller);
    }
}

// A page's file is answered and the call ends with it; the door's words
// never reach a page request.
TEST(WebSocketLink, PageRequestsEndTheCall) {
    struct Case {
        std::string request;
        std::string answer;
    };
    const Case cases[] = {
        {"GET / HTTP/1.1\r\nHost: x\r\n\r\n",
         "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 11\r\nCache-Control: no-cache\r\n"
         "X-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n<p>page</p>"},
        {"GET /xterm.css HTTP/1.1\r\n\r\n", refusal("404 Not Found")},
        {"GET /DUCTW.DB HTTP/1.1\r\n\r\n", refusal("404 Not Found")},
        {std::string(kMostRequestHead, 'G'), refusal("431 Request Header Fields Too Large")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.substr(0, 40));
        Port port("192.0.2.5");
        port.link->send("Welcome");
        port.reads = {c.request};
        EXPECT_EQ(port.receiveAll(), "");
        EXPECT_EQ(port.written, c.answer);
        EXPECT_TRUE(port.link->carrierLost());
        EXPECT_TRUE(port.link->servedWithoutCaller());
        EXPECT_EQ(*port.caller, "");
    }
}

}  // namespace
}  // namespace dw::test
