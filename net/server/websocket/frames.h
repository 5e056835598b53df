#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace trickfour::net::server::websocket {

enum class Opcode : std::uint8_t { Continuation = 0, Text = 1, Binary = 2, Close = 8, Ping = 9, Pong = 10 };

// Close codes sent with a close frame.
enum class CloseCode : std::uint16_t {
    Normal = 1000,
    GoingAway = 1001,
    ProtocolError = 1002,
    UnsupportedData = 1003,  // a text message: this service speaks binary frames only
    PolicyViolation = 1008,
    TooBig = 1009,
};

// One whole frame: unmasked as a server sends it, or masked with `mask` as a client must.
std::string encodeFrame(Opcode opcode, std::string_view payload,
                        const std::array<std::uint8_t, 4>* mask = nullptr, bool fin = true);
// The header alone of an unmasked frame with `payloadBytes` after it (at most 10 bytes).
std::size_t writeHeader(Opcode opcode, std::size_t payloadBytes, std::array<char, 10>& out);
std::string closeFrame(CloseCode code);

// Reads the frames a peer sends, one event at a time. Data frames of a message (binary, and its
// continuations) come out as their unmasked bytes, in pieces as they arrive; the message's size
// over all fragments is capped, as is its number of fragments. Control frames (ping, pong, close)
// come out whole. Anything else is an error, after which the reader takes nothing more.
class FrameParser {
public:
    enum class Error {
        None,
        NotMasked,     // a client's frame must be masked
        Masked,        // a server's frame must not be
        ReservedBits,  // no extension was agreed
        UnknownOpcode,
        TextMessage,        // binary only
        ControlTooLong,     // over 125 bytes
        ControlFragmented,  // a control frame must be final
        StrayContinuation,  // a continuation with no message begun
        NewMessageMidway,   // a data frame while a message's fragments are still coming
        MessageTooLarge,
        TooManyFragments,
        BadClose,  // a close payload of one byte
    };
    enum class Event { NeedMore, Data, MessageEnd, Ping, Pong, Close, Failed };

    // `fromClient`: frames must be masked (the server's side); else they must not be.
    FrameParser(std::size_t maxMessageBytes, std::size_t maxFragments, bool fromClient = true);

    // Takes bytes from the front of `input` (unmasking them in place) up to the next event.
    // Data: `data` holds the next piece of the message. Ping, Pong, Close: `data` is the frame's
    // payload. MessageEnd: the message's last piece was given before. Failed: error() says why.
    Event next(std::span<char>& input, std::string_view& data);

    Error error() const { return mError; }
    // After Close: the code the peer sent (1005 when it sent none).
    std::uint16_t closeCode() const { return mCloseCode; }
    // Frames read that were neither a message's first nor a close: pings, pongs, further
    // fragments; the caller may charge them to its rate limit.
    std::size_t extraFrames() const { return mExtraFrames; }

private:
    Event fail(Error e);
    bool headerComplete() const;
    void startFrame();

    std::size_t mMaxMessageBytes;
    std::size_t mMaxFragments;
    bool mFromClient;
    Error mError = Error::None;

    std::array<std::uint8_t, 14> mHeader{};
    std::size_t mHeaderBytes = 0;

    bool mInFrame = false;  // the header is read; the payload follows
    Opcode mOpcode = Opcode::Continuation;
    bool mFin = false;
    std::uint64_t mRemaining = 0;
    std::array<std::uint8_t, 4> mMask{};
    bool mMasked = false;
    std::size_t mMaskOffset = 0;

    bool mInMessage = false;  // a binary message's first frame was read, its last not yet
    std::size_t mMessageBytes = 0;
    std::size_t mFragments = 0;
    bool mEndPending = false;  // the final data frame's payload is done: MessageEnd comes next

    std::string mControl;  // a control frame's payload as it arrives
    std::uint16_t mCloseCode = 1005;
    std::size_t mExtraFrames = 0;
};

}  // namespace trickfour::net::server::websocket
