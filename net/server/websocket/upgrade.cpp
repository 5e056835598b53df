/*
 * Decides from the bytes received so far whether an HTTP request is an acceptable WebSocket
 * upgrade. judgeUpgrade first waits for the blank line that ends the head, then checks the request
 * line, collects the headers it needs and tests them in turn; the first failure returns through
 * refuse with a complete HTTP error. Success carries the 101 response, with the accept key derived
 * from the client's key, and the head's length. Parsing works on views into the received bytes, so
 * nothing is copied until a response is built.
 */
#include "net/server/websocket/upgrade.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "net/server/websocket/sha1.h"

namespace trickfour::net::server::websocket {

namespace {

// Fixed by the WebSocket standard; any change makes clients reject the handshake.
constexpr std::string_view GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: tolower is undefined for negative char values.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Whether a comma-separated header value holds `token` (letter case aside).
bool hasToken(std::string_view value, std::string_view token) {
    while (!value.empty()) {
        const auto comma = value.find(',');
        // For the last item comma is npos and substr takes the rest. "keep-alive, Upgrade" matches
        // "upgrade" on its second item.
        if (sameLetters(trimmed(value.substr(0, comma)), token)) return true;
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
    return false;
}

// A key is 16 bytes in base64: 22 letters of the alphabet and "==".
bool validKey(std::string_view key) {
    // The size test comes first, since substr(22) throws on a shorter string.
    if (key.size() != 24 || key.substr(22) != "==") return false;
    return std::all_of(key.begin(), key.begin() + 22, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/';
    });
}

// The peer sees only the status; why is kept for the server's log. Each of extraHeaders must end
// with its own line break, because the one added last closes the head.
Upgrade refuse(std::string status, std::string why, std::string extraHeaders = {}) {
    Upgrade u;
    u.status = Upgrade::Status::Refused;
    u.why = std::move(why);
    u.response =
        "HTTP/1.1 " + status + "\r\nConnection: close\r\nContent-Length: 0\r\n" + extraHeaders + "\r\n";
    return u;
}

}  // namespace

std::string acceptKeyFor(std::string_view key) {
    std::string joined(key);
    joined += GUID;
    // A valid key makes 24 + 36 = 60 bytes of input, and the result is 28 characters.
    const auto digest = sha1(joined);
    return base64(digest);
}

std::string serverFullResponse() {
    return refuse("503 Service Unavailable", "server full").response;
}

Upgrade judgeUpgrade(std::string_view received, const std::vector<std::string>& allowedOrigins) {
    const auto end = received.find("\r\n\r\n");
    if (end == std::string_view::npos) {
        // At exactly the limit with no end in sight, the complete head could no longer fit.
        if (received.size() >= MAX_UPGRADE_BYTES)
            return refuse("431 Request Header Fields Too Large", "request too long");
        return {};
    }
    // The end may arrive in the same read that crosses the limit, so the size is tested here too.
    if (end + 4 > MAX_UPGRADE_BYTES) return refuse("431 Request Header Fields Too Large", "request too long");
    // Keeps the last header's line break but not the blank line, so the searches for a line end
    // below always succeed.
    std::string_view head = received.substr(0, end + 2);

    const auto lineEnd = head.find("\r\n");
    const std::string_view requestLine = head.substr(0, lineEnd);
    head.remove_prefix(lineEnd + 2);
    // The size test demands a target between the two parts. "GET HTTP/1.1" passes both text tests
    // by sharing one space, but has only 12 characters.
    if (!requestLine.starts_with("GET ") || !requestLine.ends_with(" HTTP/1.1") ||
        requestLine.size() <= 4 + 9 || requestLine[4] != '/')
        return refuse("400 Bad Request", "not a GET request in HTTP/1.1");

    std::optional<std::string_view> upgrade, connection, version, key, origin, host;
    while (!head.empty()) {
        const auto eol = head.find("\r\n");
        const std::string_view line = head.substr(0, eol);
        head.remove_prefix(eol + 2);
        // A line with no name before the colon is refused, as is one without a colon.
        const auto colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            return refuse("400 Bad Request", "malformed header line");
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = trimmed(line.substr(colon + 1));
        auto take = [&](std::optional<std::string_view>& slot) { slot = value; };
        if (sameLetters(name, "Upgrade"))
            take(upgrade);
        else if (sameLetters(name, "Connection"))
            take(connection);
        else if (sameLetters(name, "Sec-WebSocket-Version"))
            take(version);
        else if (sameLetters(name, "Sec-WebSocket-Key"))
            take(key);
        else if (sameLetters(name, "Origin"))
            take(origin);
        else if (sameLetters(name, "Host"))
            take(host);
    }
    if (!host) return refuse("400 Bad Request", "no Host header");
    if (!upgrade || !hasToken(*upgrade, "websocket"))
        return refuse("400 Bad Request", "not a WebSocket upgrade");
    if (!connection || !hasToken(*connection, "upgrade"))
        return refuse("400 Bad Request", "Connection lacks upgrade");
    // The extra header tells the client which version to retry with.
    if (!version || *version != "13")
        return refuse("426 Upgrade Required", "unsupported WebSocket version",
                      "Sec-WebSocket-Version: 13\r\n");
    if (!key || !validKey(*key)) return refuse("400 Bad Request", "bad Sec-WebSocket-Key");
    // An empty list turns the origin check off. Otherwise the header must be present and match an
    // entry exactly, letter case included; at most 100 characters of it go into the reason.
    if (!allowedOrigins.empty() &&
        (!origin || std::find(allowedOrigins.begin(), allowedOrigins.end(), *origin) == allowedOrigins.end()))
        return refuse("403 Forbidden",
                      "origin not allowed: " + std::string(origin.value_or("(none)").substr(0, 100)));

    Upgrade u;
    u.status = Upgrade::Status::Ready;
    // Counts the blank line too, so whatever follows is already WebSocket data.
    u.headBytes = end + 4;
    u.response =
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Accept: " +
        acceptKeyFor(*key) + "\r\n\r\n";
    return u;
}

}  // namespace trickfour::net::server::websocket
