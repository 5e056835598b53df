/*
 * Builds WebSocket frames for sending and parses received ones as a stream of events.
 * FrameParser::next alternates between two states: gathering header bytes until headerComplete,
 * when startFrame checks them and sets up the payload, and then consuming that payload. Data
 * payloads are unmasked in the caller's buffer and returned as views of it, while control payloads
 * are collected in the parser's own string. Message state outlives a single frame, so control
 * frames can arrive between fragments without disturbing it.
 */
#include "net/server/websocket/frames.h"

#include <algorithm>

namespace trickfour::net::server::websocket {

namespace {

// Control opcodes have the top bit of the four-bit opcode set.
bool isControl(Opcode op) {
    return static_cast<std::uint8_t>(op) >= 8;
}

// Writes up to 10 bytes and returns how many. With masked it only sets the mask bit; the caller
// appends the 4-byte key.
std::size_t headerInto(Opcode opcode, std::size_t payloadBytes, bool fin, bool masked, std::uint8_t* out) {
    std::size_t n = 0;
    out[n++] = static_cast<std::uint8_t>((fin ? 0x80 : 0) | static_cast<std::uint8_t>(opcode));
    const std::uint8_t maskBit = masked ? 0x80 : 0;
    // The length takes the shortest form: 125 fits in the second byte, 300 becomes 126, 0x01,
    // 0x2C, and 70000 becomes 127 followed by eight bytes, high byte first.
    if (payloadBytes < 126) {
        out[n++] = static_cast<std::uint8_t>(maskBit | payloadBytes);
    } else if (payloadBytes <= 0xFFFF) {
        out[n++] = maskBit | 126;
        out[n++] = static_cast<std::uint8_t>(payloadBytes >> 8);
        out[n++] = static_cast<std::uint8_t>(payloadBytes);
    } else {
        out[n++] = maskBit | 127;
        for (int i = 7; i >= 0; --i)
            out[n++] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(payloadBytes) >> (i * 8));
    }
    return n;
}

}  // namespace

std::string encodeFrame(Opcode opcode, std::string_view payload, const std::array<std::uint8_t, 4>* mask,
                        bool fin) {
    // Room for the longest header: 2 bytes, 8 of extended length and 4 of mask key.
    std::uint8_t header[14];
    std::size_t n = headerInto(opcode, payload.size(), fin, mask != nullptr, header);
    if (mask) {
        std::copy(mask->begin(), mask->end(), header + n);
        n += 4;
    }
    std::string out(reinterpret_cast<const char*>(header), n);
    out += payload;
    if (mask)
        for (std::size_t i = 0; i < payload.size(); ++i)
            out[n + i] = static_cast<char>(static_cast<std::uint8_t>(out[n + i]) ^ (*mask)[i & 3]);
    return out;
}

std::size_t writeHeader(Opcode opcode, std::size_t payloadBytes, std::array<char, 10>& out) {
    std::uint8_t header[10];
    const std::size_t n = headerInto(opcode, payloadBytes, true, false, header);
    std::copy(header, header + n, out.begin());
    return n;
}

std::string closeFrame(CloseCode code) {
    const auto c = static_cast<std::uint16_t>(code);
    // High byte first: 1000 is 0x03E8, sent as 0x03, 0xE8.
    const char payload[2] = {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
    return encodeFrame(Opcode::Close, std::string_view(payload, 2));
}

FrameParser::FrameParser(std::size_t maxMessageBytes, std::size_t maxFragments, bool fromClient)
    : mMaxMessageBytes(maxMessageBytes),
      mMaxFragments(std::max<std::size_t>(maxFragments, 1)),
      mFromClient(fromClient) {}

// The error sticks: next() tests it before anything else, so each later call fails too and takes
// no input.
FrameParser::Event FrameParser::fail(Error e) {
    mError = e;
    return Event::Failed;
}

bool FrameParser::headerComplete() const {
    if (mHeaderBytes < 2) return false;
    // The second byte decides the full header size. A masked frame with length mark 126 needs 2 +
    // 2 + 4 = 8 bytes.
    const std::uint8_t length = mHeader[1] & 0x7F;
    std::size_t need = 2 + (length == 126 ? 2 : length == 127 ? 8 : 0) + ((mHeader[1] & 0x80) ? 4 : 0);
    return mHeaderBytes >= need;
}

// Needs a complete header in mHeader. On an error it returns with mInFrame still false, and the
// loop in next() then reports Failed.
void FrameParser::startFrame() {
    const std::uint8_t b0 = mHeader[0];
    const std::uint8_t b1 = mHeader[1];
    // Only the count is reset, for the next header; the bytes are still read below.
    mHeaderBytes = 0;
    mFin = (b0 & 0x80) != 0;
    if (b0 & 0x70) return void(fail(Error::ReservedBits));
    const std::uint8_t op = b0 & 0x0F;
    if (op != 0 && op != 1 && op != 2 && op != 8 && op != 9 && op != 10)
        return void(fail(Error::UnknownOpcode));
    mOpcode = static_cast<Opcode>(op);
    mMasked = (b1 & 0x80) != 0;
    if (mFromClient && !mMasked) return void(fail(Error::NotMasked));
    if (!mFromClient && mMasked) return void(fail(Error::Masked));

    std::size_t at = 2;
    std::uint64_t length = b1 & 0x7F;
    if (length == 126) {
        length = std::uint64_t{mHeader[2]} << 8 | mHeader[3];
        at = 4;
    } else if (length == 127) {
        length = 0;
        for (std::size_t i = 0; i < 8; ++i) length = length << 8 | mHeader[2 + i];
        at = 10;
    }
    if (mMasked)
        std::copy(mHeader.begin() + static_cast<std::ptrdiff_t>(at),
                  mHeader.begin() + static_cast<std::ptrdiff_t>(at) + 4, mMask.begin());
    // Each frame has its own key, applied from the key's first byte.
    mMaskOffset = 0;

    if (isControl(mOpcode)) {
        if (!mFin) return void(fail(Error::ControlFragmented));
        if (length > 125) return void(fail(Error::ControlTooLong));
        // Counted when the header is read, so a ping is charged even before its payload arrives.
        if (mOpcode != Opcode::Close) ++mExtraFrames;
        mControl.clear();
    } else {
        // Text in the middle of a message falls through to the next check and is reported as
        // NewMessageMidway.
        if (mOpcode == Opcode::Text && !mInMessage) return void(fail(Error::TextMessage));
        if (mOpcode != Opcode::Continuation && mInMessage) return void(fail(Error::NewMessageMidway));
        if (mOpcode == Opcode::Continuation) {
            if (!mInMessage) return void(fail(Error::StrayContinuation));
            ++mExtraFrames;
            if (++mFragments > mMaxFragments) return void(fail(Error::TooManyFragments));
        } else {
            mInMessage = true;
            mMessageBytes = 0;
            mFragments = 1;
        }
        // Compared by subtraction, because adding a peer's 64-bit length could overflow.
        // mMessageBytes stays within the maximum, so the difference cannot wrap. With a limit of
        // 100 and 60 bytes announced, a fragment of 41 fails before its payload is read.
        if (length > mMaxMessageBytes - mMessageBytes) return void(fail(Error::MessageTooLarge));
        mMessageBytes += static_cast<std::size_t>(length);
    }
    mRemaining = length;
    mInFrame = true;
}

FrameParser::Event FrameParser::next(std::span<char>& input, std::string_view& data) {
    for (;;) {
        if (mError != Error::None) return Event::Failed;
        // Comes before any look at input, so the end of a message is reported even when its last
        // byte was also the last one received.
        if (mEndPending) {
            mEndPending = false;
            return Event::MessageEnd;
        }
        if (!mInFrame) {
            // An incomplete header stays in mHeader across calls, and the next call continues it.
            while (!headerComplete()) {
                if (input.empty()) return Event::NeedMore;
                mHeader[mHeaderBytes++] = static_cast<std::uint8_t>(input[0]);
                input = input.subspan(1);
            }
            startFrame();
            continue;
        }
        // Stops at the frame's end, leaving the following frame's bytes in input.
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(mRemaining, input.size()));
        if (mMasked)
            for (std::size_t i = 0; i < n; ++i)
                input[i] =
                    static_cast<char>(static_cast<std::uint8_t>(input[i]) ^ mMask[(mMaskOffset + i) & 3]);
        // Carries the key position over to the next piece: after 6 bytes, the next one is unmasked
        // with mMask[2].
        mMaskOffset += n;
        mRemaining -= n;
        const std::string_view piece(input.data(), n);
        input = input.subspan(n);

        if (isControl(mOpcode)) {
            // Copied, since the payload may be spread over separate reads. The view given out as
            // data holds until a later control frame clears the string.
            mControl.append(piece);
            if (mRemaining > 0) return Event::NeedMore;
            mInFrame = false;
            data = mControl;
            if (mOpcode == Opcode::Ping) return Event::Ping;
            if (mOpcode == Opcode::Pong) return Event::Pong;
            if (mControl.size() == 1) return fail(Error::BadClose);
            if (mControl.size() >= 2)
                mCloseCode = static_cast<std::uint16_t>(static_cast<std::uint8_t>(mControl[0]) << 8 |
                                                        static_cast<std::uint8_t>(mControl[1]));
            return Event::Close;
        }
        if (mRemaining == 0) {
            mInFrame = false;
            if (mFin) {
                mInMessage = false;
                // A last piece with bytes is returned as Data first, so MessageEnd waits for the
                // next call; an empty final frame has nothing to return and ends the message at
                // once.
                mEndPending = n > 0;
                if (n == 0) return Event::MessageEnd;
            }
        }
        if (n == 0) {
            // Payload is still due, so n is 0 only because input ran out.
            if (mInFrame) return Event::NeedMore;
            continue;  // an empty non-final fragment: on to the next frame
        }
        data = piece;
        return Event::Data;
    }
}

}  // namespace trickfour::net::server::websocket
