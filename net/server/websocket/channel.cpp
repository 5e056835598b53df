/*
 * Strips WebSocket framing from bytes in place, queues pongs, and translates failures into cut
 * reasons and close codes. The parser keeps its state between absorb calls, so a frame may be
 * split over several reads. After Failed, failure() names the reason and closeCodeFor turns it
 * into the code for the peer.
 */
#include "net/server/websocket/channel.h"

#include <cstring>

namespace trickfour::net::server::websocket {

Channel::Outcome Channel::absorb(std::span<char> bytes, std::size_t& kept,
                                 const std::function<bool()>& allowExtra) {
    std::string_view data;
    // Frames charged in earlier calls are not charged again.
    std::size_t allowed = parser.extraFrames();
    char* const front = bytes.data();
    kept = 0;
    std::span<char> input = bytes;
    for (;;) {
        const auto event = parser.next(input, data);
        // Charged before the event is handled, so a ping over the rate gets no pong. One next()
        // can pass several empty fragments, hence a loop.
        for (; allowed < parser.extraFrames(); ++allowed)
            if (!allowExtra()) return Outcome::RateLimited;
        switch (event) {
            case FrameParser::Event::NeedMore:
                return Outcome::Open;
            case FrameParser::Event::Data:
                // Always at or after the front: the headers before it are dropped.
                if (data.data() != front + kept) std::memmove(front + kept, data.data(), data.size());
                // A masked 5-byte message has a 6-byte header: its payload moves from offset 6 to
                // 0 and kept becomes 5. The ranges may overlap, which memmove allows.
                kept += data.size();
                break;
            case FrameParser::Event::MessageEnd:
            case FrameParser::Event::Pong:
                break;
            case FrameParser::Event::Ping:
                // The 2 is the pong's header: its payload is at most 125 bytes and it is unmasked.
                if (pending.size() + data.size() + 2 > MAX_PENDING_CONTROL) return Outcome::Failed;
                pending += encodeFrame(Opcode::Pong, data);
                break;
            case FrameParser::Event::Close:
                return Outcome::PeerClosed;
            case FrameParser::Event::Failed:
                return Outcome::Failed;
        }
    }
}

Reason Channel::failure() const {
    switch (parser.error()) {
        case FrameParser::Error::None:
            return Reason::SlowReader;  // the pongs piled up
        case FrameParser::Error::MessageTooLarge:
        case FrameParser::Error::TooManyFragments:
            return Reason::FrameTooLarge;
        case FrameParser::Error::TextMessage:
            return Reason::Malformed;
        default:
            return Reason::ProtocolViolation;
    }
}

CloseCode closeCodeFor(Reason reason, FrameParser::Error error) {
    // Tested first, since failure() reports a text message as Malformed, which would otherwise
    // give ProtocolError.
    if (error == FrameParser::Error::TextMessage) return CloseCode::UnsupportedData;
    switch (reason) {
        case Reason::None:
            return CloseCode::Normal;
        case Reason::ServerStopping:
            return CloseCode::GoingAway;
        case Reason::FrameTooLarge:
            return CloseCode::TooBig;
        case Reason::Malformed:
        case Reason::ProtocolViolation:
            return CloseCode::ProtocolError;
        default:
            return CloseCode::PolicyViolation;
    }
}

}  // namespace trickfour::net::server::websocket
