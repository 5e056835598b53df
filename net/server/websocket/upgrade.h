#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trickfour::net::server::websocket {

// The opening HTTP request of a WebSocket connection, judged. Ready: `response` is the 101 that
// switches protocols and `headBytes` how much of the input was the request. Refused: `response`
// is the HTTP error to send before closing and `why` says what was wrong (for the log).
struct Upgrade {
    enum class Status { NeedMore, Ready, Refused };
    Status status = Status::NeedMore;
    std::size_t headBytes = 0;
    std::string response;
    std::string why;
};

// The most an opening request may take; a longer one is refused (431).
inline constexpr std::size_t MAX_UPGRADE_BYTES = 8192;

// Judges the bytes received so far. With `allowedOrigins` empty any Origin (or none) is taken;
// otherwise the request's Origin header must be one of them exactly (403 if not).
Upgrade judgeUpgrade(std::string_view received, const std::vector<std::string>& allowedOrigins);

// Sec-WebSocket-Accept for a Sec-WebSocket-Key.
std::string acceptKeyFor(std::string_view key);

// What a connection turned away for a full server is told.
std::string serverFullResponse();

}  // namespace trickfour::net::server::websocket
