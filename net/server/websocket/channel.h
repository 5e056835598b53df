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
// WebSocket frame parser, a buffer for socket reads, and control frames waiting for the writer.
// Binary messages carry the service's frames, one frame a message: their bytes go into the frame
// reader as a TCP session's stream does; every message the server sends is one frame.
struct Channel {
    explicit Channel(std::uint32_t maxFrameBytes)
        : parser(maxFrameBytes + net::FRAME_HEADER_BYTES, MAX_FRAGMENTS), read(4096) {}

    enum class Outcome { Open, PeerClosed, Failed, RateLimited };
    // Parses bytes read from the socket (unmasking them in place); message bytes go to `frames`,
    // pings are answered into `pending`. Each frame beyond a message's first (pings, pongs,
    // further fragments) must be allowed by `allowExtra` as it comes, like a message would be.
    Outcome absorb(std::span<char> bytes, FrameReader& frames, const std::function<bool()>& allowExtra);
    // Why the connection is cut after Failed.
    Reason failure() const;

    FrameParser parser;
    std::vector<char> read;
    std::string leftover;  // received right after the opening request, before this existed
    std::string pending;
    CloseCode closing = CloseCode::Normal;  // said in the closing frame
    bool closeSent = false;
};

// The close code that goes with cutting a connection for `reason`.
CloseCode closeCodeFor(Reason reason, FrameParser::Error error);

}  // namespace trickfour::net::server::websocket
