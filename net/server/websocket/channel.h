#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "net/protocol/frame_reader.h"
#include "net/protocol/limits.h"
#include "net/protocol/messages.h"
#include "net/server/websocket/frames.h"

namespace trickfour::net::server::websocket {

// Fragments one message may come in.
inline constexpr std::size_t MAX_FRAGMENTS = 64;
// Control frames (pongs, the closing frame) waiting for the writer; a peer that pings faster than
// it reads the pongs is cut as a slow reader past this.
inline constexpr std::size_t MAX_PENDING_CONTROL = 16 * 1024;

// What a session on a WebSocket keeps beside the frame reader it shares with a TCP session: the
// WebSocket frame parser and control frames waiting for the writer. Binary messages carry the
// service's frames, one frame a message. The socket is read straight into the frame reader's
// buffer, as a TCP session's is, and the WebSocket framing is taken out there in place, so a
// WebSocket session holds no buffer of its own and its bytes are not copied; every message the
// server sends is one frame.
struct Channel {
    explicit Channel(std::uint32_t maxFrameBytes)
        : parser(maxFrameBytes + net::FRAME_HEADER_BYTES, MAX_FRAGMENTS) {}

    enum class Outcome { Open, PeerClosed, Failed, RateLimited };
    // Parses bytes read from the socket (unmasking them in place); the messages' bytes are moved
    // to the front of `bytes`, `kept` of them, and pings are answered into `pending`. Each frame
    // beyond a message's first (pings, pongs, further fragments) must be allowed by `allowExtra`
    // as it comes, like a message would be.
    Outcome absorb(std::span<char> bytes, std::size_t& kept, const std::function<bool()>& allowExtra);
    // Why the connection is cut after Failed.
    Reason failure() const;

    FrameParser parser;
    std::string leftover;  // received right after the opening request, before this existed
    std::string pending;
    CloseCode closing = CloseCode::Normal;  // said in the closing frame
    bool closeSent = false;
};

// The close code that goes with cutting a connection for `reason`.
CloseCode closeCodeFor(Reason reason, FrameParser::Error error);

}  // namespace trickfour::net::server::websocket
