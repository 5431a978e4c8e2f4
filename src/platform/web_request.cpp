/*
 * Turns the text of one HTTP request head into a decision: open a WebSocket, serve a page file, or
 * refuse with a finished answer. The head is split into views of the text, then method and path
 * choose the branch; the WebSocket branch checks the upgrade headers, the origin and the key
 * before it builds the 101 response. Nothing here touches a socket or a file: the caller sends the
 * response, and for a page file it fetches the bytes and has the answer built around them.
 */
#include "platform/web_request.h"

#include <array>
#include <cstdint>

#include "platform/login_libraries.h"

namespace dw {
namespace {

// The fixed string the WebSocket standard has a server append to the client's key before hashing;
// with any other value browsers reject the handshake.
constexpr std::string_view kAcceptGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

// The request's path is only compared with `path`, exactly and in its case; the name handed on is
// always the table's own `file`.
struct PageName {
    std::string_view path;
    std::string_view file;
    std::string_view contentType;
};
constexpr PageName kPageNames[] = {
    {"/", "index.html", "text/html; charset=utf-8"},
    {"/index.html", "index.html", "text/html; charset=utf-8"},
    {"/ductwright.js", "ductwright.js", "text/javascript; charset=utf-8"},
    {"/xterm.css", "xterm.css", "text/css; charset=utf-8"},
};

// ASCII only and independent of the locale, which is all that header names and tokens need.
char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowered(a[i]) != lowered(b[i])) return false;
    }
    return true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A comma-separated header value that holds the token, in any case.
bool hasToken(std::string_view list, std::string_view token) {
    // "keep-alive, Upgrade" holds "upgrade": each part is trimmed and compared whole, so a longer
    // word that contains the token does not count.
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        if (sameWord(trimmed(list.substr(0, comma)), token)) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

// A Sec-WebSocket-Key: 16 bytes in base64, 24 characters.
bool wellFormedKey(std::string_view key) {
    // 16 bytes are 128 bits, which take 22 characters of 6 bits; two '=' fill the last group of
    // four.
    if (key.size() != 24 || !key.ends_with("==")) return false;
    for (const char c : key.substr(0, 22)) {
        const bool base64 =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (!base64) return false;
    }
    return true;
}

// The views point into the text given to parsed, so a Head must not outlive it. forwardedFor owns
// its bytes because it may be joined from several headers.
struct Head {
    std::string_view method;
    std::string_view path;
    std::string_view upgrade, connection, key, version, protocols, host, origin;
    std::string forwardedFor;
};

// Lines end in CR LF or LF; false when the head is no HTTP/1.1 request.
bool parsed(std::string_view text, Head& head) {
    bool first = true;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(0, end);
        // The last line may lack its LF; then end + 1 lies past the text, and the prefix removed
        // must not be longer than the view.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty()) break;
        if (first) {
            first = false;
            const std::size_t space = line.find(' ');
            const std::size_t second = line.find(' ', space + 1);
            // Without a first space, space + 1 wraps to 0 and the second search merely starts at
            // the beginning, so both results can be tested together here.
            if (space == std::string_view::npos || second == std::string_view::npos) return false;
            if (line.substr(second + 1) != "HTTP/1.1") return false;
            head.method = line.substr(0, space);
            head.path = line.substr(space + 1, second - space - 1);
            // A query is cut off before the path is matched: "/index.html?x=1" becomes
            // "/index.html".
            head.path = head.path.substr(0, head.path.find('?'));
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) return false;
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = trimmed(line.substr(colon + 1));
        // A header that comes twice keeps its last value, except X-Forwarded-For below, whose
        // lists are joined in the order they came, because the proxy walk depends on that order.
        if (sameWord(name, "upgrade")) head.upgrade = value;
        if (sameWord(name, "connection")) head.connection = value;
        if (sameWord(name, "sec-websocket-key")) head.key = value;
        if (sameWord(name, "sec-websocket-version")) head.version = value;
        if (sameWord(name, "sec-websocket-protocol")) head.protocols = value;
        if (sameWord(name, "host")) head.host = value;
        if (sameWord(name, "origin")) head.origin = value;
        if (sameWord(name, "x-forwarded-for")) {
            if (!head.forwardedFor.empty()) head.forwardedFor += ',';
            head.forwardedFor += value;
        }
    }
    // Still true when the text was empty or began with an empty line: there was no request line.
    return !first;
}

WebRequest refused(std::string_view status) {
    WebRequest request;
    request.response = refusal(status);
    return request;
}

// The host of a Host header or of an origin's authority, without its port.
std::string_view hostOf(std::string_view authority) {
    // Colons inside the brackets belong to an IPv6 address, so the cut is made after the closing
    // bracket, not at the first colon.
    if (authority.starts_with('[')) return authority.substr(0, authority.find(']') + 1);
    return authority.substr(0, authority.find(':'));
}

// A browser names the page that opens a WebSocket: only the door's own page
// may, so that another site cannot make its visitors' browsers guess
// passwords from their addresses. A client that is no browser names none.
bool sameSite(const Head& head) {
    if (head.origin.empty()) return true;
    const std::size_t scheme = head.origin.find("://");
    // An origin of "null", which browsers send for a page without a usable origin, has no scheme
    // and is refused here.
    if (scheme == std::string_view::npos) return false;
    const std::string_view authority = head.origin.substr(scheme + 3);
    return !head.host.empty() && sameWord(hostOf(authority.substr(0, authority.find('/'))), hostOf(head.host));
}

WebRequest webSocket(const Head& head) {
    if (!sameWord(head.upgrade, "websocket") || !hasToken(head.connection, "upgrade")) {
        return refused("426 Upgrade Required");
    }
    if (!sameSite(head)) return refused("403 Forbidden");
    // Version 13 is the one the WebSocket standard defines.
    if (head.version != "13" || !wellFormedKey(head.key)) return refused("400 Bad Request");
    const std::string accept = webSocketAccept(head.key);
    if (accept.empty()) return refused("503 Service Unavailable");
    WebRequest request;
    request.kind = WebRequest::Kind::WebSocket;
    request.forwardedFor = head.forwardedFor;
    request.response =
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Accept: " +
        accept + "\r\n";
    // The page asks for the byte stream by this name; a browser fails a
    // connection that asked for a protocol and got none.
    if (hasToken(head.protocols, "binary")) request.response += "Sec-WebSocket-Protocol: binary\r\n";
    // The empty line ends the head; whatever is sent after it is read as frames.
    request.response += "\r\n";
    return request;
}

}  // namespace

// "404 Not Found" gives the body "Not Found" and a newline, so Content-Length is 10. A status
// without a space becomes the body whole, since npos + 1 is 0.
std::string refusal(std::string_view status) {
    const std::string body = std::string(status.substr(status.find(' ') + 1)) + "\n";
    return "HTTP/1.1 " + std::string(status) +
           "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

std::string webSocketAccept(std::string_view key) {
    const WebSocketLibrary* library = webSocketLibrary();
    if (library == nullptr) return {};
    sha1_ctx context;
    library->sha1Init(&context);
    const std::string keyed = std::string(key) + std::string(kAcceptGuid);
    library->sha1Update(&context, keyed.size(), reinterpret_cast<const std::uint8_t*>(keyed.data()));
    std::array<std::uint8_t, SHA1_DIGEST_SIZE> digest{};
    library->sha1Digest(&context, digest.size(), digest.data());
    // The 20 bytes of a SHA-1 digest make 28 characters. The raw encoder writes no terminating
    // NUL, so the string is sized to exactly that.
    std::string accept(BASE64_ENCODE_RAW_LENGTH(SHA1_DIGEST_SIZE), '\0');
    library->base64(accept.data(), digest.size(), digest.data());
    return accept;
}

// The order settles which refusal is given: a malformed head is 400 before its method is looked
// at, and a method other than GET or HEAD is 405 even on an unknown path.
WebRequest readWebRequest(std::string_view text) {
    Head head;
    if (!parsed(text, head)) return refused("400 Bad Request");
    const bool get = head.method == "GET";
    if (!get && head.method != "HEAD") return refused("405 Method Not Allowed");
    // An upgrade has to be a GET, so HEAD is refused on this path though the page files allow it.
    if (head.path == kWebSocketPath) return get ? webSocket(head) : refused("405 Method Not Allowed");
    for (const PageName& page : kPageNames) {
        if (page.path != head.path) continue;
        WebRequest request;
        request.kind = WebRequest::Kind::PageFile;
        request.pageFile = page.file;
        request.contentType = page.contentType;
        request.headOnly = !get;
        return request;
    }
    return refused("404 Not Found");
}

std::string pageAnswer(const WebRequest& request, const std::optional<std::string>& body) {
    if (!body) return refusal("404 Not Found");
    std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: " + request.contentType +
                         "\r\nContent-Length: " + std::to_string(body->size()) +
                         "\r\nCache-Control: no-cache\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n";
    // For HEAD, Content-Length above still tells the file's full size, as a GET would.
    if (!request.headOnly) answer += *body;
    return answer;
}

}  // namespace dw
