/*
 * Turns protocol messages into length-prefixed binary frames and back. Encoding reserves the
 * header, visits the message variant to write a type byte and the matching body, then patches the
 * length in. Decoding checks the payload size, reads the fields the type byte calls for and
 * requires the body to end with the payload. The two directions agree only through the byte
 * layout, so a field added, moved or resized in one must change in the other. Limits apply while
 * decoding; encoding only checks that lengths fit their fields, and checkedFrame closes that gap
 * by decoding what it encoded.
 */
#include "net/protocol/codec.h"

#include <cstdint>
#include <stdexcept>
#include <type_traits>

namespace trickfour::net {
namespace {

// ---------------------------------------------------------------- writing
class Writer {
public:
    // Keeps a reference and appends to whatever the string already holds, so the string must
    // outlive the Writer.
    explicit Writer(std::string& out) : mOut(out) {}
    void u8(std::uint8_t v) { mOut.push_back(static_cast<char>(v)); }
    // Takes a size_t so that a length too large throws instead of being cut to its low 16 bits:
    // 65536 would go out as 0. 300 is written as 0x01, 0x2C.
    void u16(std::size_t v) {
        if (v > 0xFFFF) throw std::length_error("length does not fit in 16 bits");
        u8(static_cast<std::uint8_t>(v >> 8));
        u8(static_cast<std::uint8_t>(v));
    }
    void u32(std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) u8(static_cast<std::uint8_t>(v >> shift));
    }
    // The unsigned cast keeps the two's complement bits: -2 goes out as FF FF FF FE, and
    // Reader::i32 turns it back.
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void boolean(bool v) { u8(v ? 1 : 0); }
    // The length counts bytes, not characters. Whether they form UTF-8 is decided on the reading
    // side, in Reader::text.
    void text(std::string_view s) {
        u16(s.size());
        mOut.append(s);
    }
    void bytes(const ByteString& b) {
        u16(b.size());
        mOut.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    void ints(const std::vector<std::int32_t>& v) {
        u16(v.size());
        for (auto x : v) i32(x);
    }
    // The tag goes first because Reader::value picks the decoder for the content by it.
    void value(const Value& v) {
        u8(static_cast<std::uint8_t>(typeOf(v)));
        std::visit(
            [this](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                // The last branch takes whatever alternative is left and needs it to have a
                // `numbers` member. Its content bytes look the same as those of a plain integer
                // array, so only the tag tells the two apart.
                if constexpr (std::is_same_v<T, std::int32_t>)
                    i32(x);
                else if constexpr (std::is_same_v<T, bool>)
                    boolean(x);
                else if constexpr (std::is_same_v<T, std::string>)
                    text(x);
                else if constexpr (std::is_same_v<T, ByteString>)
                    bytes(x);
                else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>)
                    ints(x);
                else
                    ints(x.numbers);
            },
            v);
    }
    // The count is a single byte, so 255 arguments can be encoded at most; a receiver's maxArgs
    // may be lower.
    void args(const Args& a) {
        if (a.size() > 0xFF) throw std::length_error("too many arguments");
        u8(static_cast<std::uint8_t>(a.size()));
        for (const auto& v : a) value(v);
    }
    // Pairs go out in the container's iteration order. Reader::properties accepts strictly
    // ascending keys only, so Properties has to iterate that way.
    void properties(const Properties& p) {
        if (p.size() > 0xFF) throw std::length_error("too many properties");
        u8(static_cast<std::uint8_t>(p.size()));
        for (const auto& [key, v] : p) {
            text(key);
            value(v);
        }
    }
    void roomOptions(const RoomOptions& o) {
        text(o.name);
        i32(o.memberLimit);
        properties(o.properties);
        if (o.listedKeys.size() > 0xFF) throw std::length_error("too many listed keys");
        u8(static_cast<std::uint8_t>(o.listedKeys.size()));
        for (const auto& k : o.listedKeys) text(k);
        // Four flags share one byte: visible and open with the other two off gives 1 | 2 = 3.
        // Another flag would also need the bound of 15 in Reader::roomOptions raised.
        u8(static_cast<std::uint8_t>((o.visible ? 1 : 0) | (o.open ? 2 : 0) |
                                     (o.removeCachedCallsOfLeaver ? 4 : 0) | (o.privateRoom ? 8 : 0)));
    }

    // Body encoders, one per message.
    void body(const Hello& m) { text(m.version); }
    void body(const JoinRandom& m) {
        properties(m.expected);
        i32(m.memberLimit);
    }
    void body(const CreateRoom& m) { roomOptions(m.options); }
    // A message without fields still needs an overload, because std::visit compiles the call for
    // each alternative. Its payload is the type byte alone.
    void body(const LeaveRoom&) {}
    void body(const SetRoomVisible& m) { boolean(m.visible); }
    void body(const SetRoomOpen& m) { boolean(m.open); }
    void body(const SendCall& m) {
        i32(m.target);
        boolean(m.cached);
        text(m.method);
        args(m.args);
    }
    void body(const Ping&) {}
    void body(const RedeemTicket& m) { text(m.ticket); }
    void body(const JoinByName& m) { text(m.name); }
    void body(const Rejoin& m) {
        text(m.name);
        text(m.token);
    }
    void body(const Welcome& m) { i32(m.heartbeatMs); }
    void body(const LobbyJoined&) {}
    void body(const LobbyLeft&) {}
    // The member list uses the array encoding, so the receiver's maxArrayLength caps how many
    // members can be announced.
    void body(const RoomJoined& m) {
        roomOptions(m.room);
        i32(m.self);
        i32(m.owner);
        ints(m.members);
    }
    void body(const RoomLeft&) {}
    void body(const JoinRandomFailed&) {}
    void body(const JoinFailed& m) { u8(static_cast<std::uint8_t>(m.reason)); }
    void body(const CreateFailed& m) { u8(static_cast<std::uint8_t>(m.reason)); }
    void body(const MemberJoined& m) { i32(m.member); }
    void body(const MemberLeft& m) { i32(m.member); }
    void body(const OwnerChanged& m) { i32(m.owner); }
    void body(const RoomUpdated& m) {
        boolean(m.visible);
        boolean(m.open);
    }
    void body(const Call& m) {
        i32(m.sender);
        text(m.method);
        args(m.args);
    }
    void body(const Refused& m) {
        u8(static_cast<std::uint8_t>(m.request));
        u8(static_cast<std::uint8_t>(m.reason));
    }
    void body(const Pong&) {}
    void body(const Bye& m) { u8(static_cast<std::uint8_t>(m.reason)); }
    void body(const Redirect& m) {
        text(m.host);
        i32(m.port);
        text(m.ticket);
    }
    void body(const MemberAway& m) { i32(m.member); }
    void body(const MemberBack& m) { i32(m.member); }
    void body(const RejoinToken& m) { text(m.token); }

private:
    std::string& mOut;
};

// Left undefined on purpose of the build: a message used in a frame without a specialization below
// has no type to write and does not link.
template <class T>
constexpr MessageType typeOfMessage();
// The struct and its MessageType enumerator must share one name, since the macro argument serves
// as both.
#define TRICKFOUR_MESSAGE_TYPE(T)              \
    template <>                                \
    constexpr MessageType typeOfMessage<T>() { \
        return MessageType::T;                 \
    }
TRICKFOUR_MESSAGE_TYPE(Hello)
TRICKFOUR_MESSAGE_TYPE(JoinRandom)
TRICKFOUR_MESSAGE_TYPE(CreateRoom)
TRICKFOUR_MESSAGE_TYPE(LeaveRoom)
TRICKFOUR_MESSAGE_TYPE(SetRoomVisible)
TRICKFOUR_MESSAGE_TYPE(SetRoomOpen)
TRICKFOUR_MESSAGE_TYPE(SendCall)
TRICKFOUR_MESSAGE_TYPE(Ping)
TRICKFOUR_MESSAGE_TYPE(RedeemTicket)
TRICKFOUR_MESSAGE_TYPE(JoinByName)
TRICKFOUR_MESSAGE_TYPE(Rejoin)
TRICKFOUR_MESSAGE_TYPE(Welcome)
TRICKFOUR_MESSAGE_TYPE(LobbyJoined)
TRICKFOUR_MESSAGE_TYPE(LobbyLeft)
TRICKFOUR_MESSAGE_TYPE(RoomJoined)
TRICKFOUR_MESSAGE_TYPE(RoomLeft)
TRICKFOUR_MESSAGE_TYPE(JoinRandomFailed)
TRICKFOUR_MESSAGE_TYPE(JoinFailed)
TRICKFOUR_MESSAGE_TYPE(CreateFailed)
TRICKFOUR_MESSAGE_TYPE(MemberJoined)
TRICKFOUR_MESSAGE_TYPE(MemberLeft)
TRICKFOUR_MESSAGE_TYPE(OwnerChanged)
TRICKFOUR_MESSAGE_TYPE(RoomUpdated)
TRICKFOUR_MESSAGE_TYPE(Call)
TRICKFOUR_MESSAGE_TYPE(Refused)
TRICKFOUR_MESSAGE_TYPE(Pong)
TRICKFOUR_MESSAGE_TYPE(Bye)
TRICKFOUR_MESSAGE_TYPE(Redirect)
TRICKFOUR_MESSAGE_TYPE(MemberAway)
TRICKFOUR_MESSAGE_TYPE(MemberBack)
TRICKFOUR_MESSAGE_TYPE(RejoinToken)
#undef TRICKFOUR_MESSAGE_TYPE

template <class Variant>
void appendAnyFrame(std::string& out, const Variant& message) {
    // `out` may already hold earlier frames, so positions are counted from here. An index stays
    // good when appending reallocates the string; a pointer would not.
    const std::size_t start = out.size();
    // The body's length is unknown until it is written, so zero bytes hold the header's place for
    // now.
    out.append(FRAME_HEADER_BYTES, '\0');
    Writer w(out);
    std::visit(
        [&w](const auto& m) {
            w.u8(static_cast<std::uint8_t>(typeOfMessage<std::decay_t<decltype(m)>>()));
            w.body(m);
        },
        message);
    // The header does not count itself: a LeaveRoom adds five bytes to `out`, and the length
    // written is 1.
    const std::size_t length = out.size() - start - FRAME_HEADER_BYTES;
    if (length > 0xFFFFFFFFu) throw std::length_error("frame too long");
    // Fills the header highest byte first. For a length of 300 the shifts are 24, 16, 8 and 0,
    // giving 00 00 01 2C.
    for (std::size_t i = 0; i < FRAME_HEADER_BYTES; ++i)
        out[start + i] = static_cast<char>((length >> (8 * (FRAME_HEADER_BYTES - 1 - i))) & 0xFF);
}

// ---------------------------------------------------------------- reading
// Reads the body of one message; the first problem found sets `mError` and every later read
// returns a neutral value, so decoders read straight through and check `ok()` once at the end.
class Reader {
public:
    // Neither the data nor the limits are copied, so both must outlive the Reader. Texts and byte
    // strings are copied out, so decoded messages do not point into the payload.
    Reader(std::string_view data, const Limits& limits) : mData(data), mLimits(limits) {}

    bool ok() const { return mError.empty(); }
    const std::string& error() const { return mError; }
    // Keeps the first message, since later failures are often just its consequences, and jumps to
    // the end so that nothing more is consumed.
    void fail(const char* what) {
        if (mError.empty()) mError = what;
        mPos = mData.size();
    }
    // Without this check a message with extra bytes after its last field would pass as
    // well-formed.
    void expectEnd() {
        if (ok() && mPos != mData.size()) fail("trailing bytes after the message");
    }

    std::uint8_t u8() {
        if (!need(1)) return 0;
        return static_cast<std::uint8_t>(mData[mPos++]);
    }
    // Each char goes through uint8_t first: where char is signed, a byte such as 0x80 would
    // otherwise widen to a negative number and spoil the high bits.
    std::size_t u16() {
        if (!need(2)) return 0;
        std::size_t v = (static_cast<std::size_t>(static_cast<std::uint8_t>(mData[mPos])) << 8) |
                        static_cast<std::uint8_t>(mData[mPos + 1]);
        mPos += 2;
        return v;
    }
    // Assembled unsigned, so that shifting into the top bit is well defined, and made signed only
    // at the end.
    std::int32_t i32() {
        if (!need(4)) return 0;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(mData[mPos + i]);
        mPos += 4;
        return static_cast<std::int32_t>(v);
    }
    // Accepting just 0 and 1 gives each boolean a single encoding. A failed read yields 0 and so
    // false.
    bool boolean() {
        std::uint8_t b = u8();
        if (b > 1) fail("a boolean is neither 0 nor 1");
        return b == 1;
    }
    // Checks the announced length against the limit before looking for the bytes, so an overlong
    // text is reported as such even when the message is also cut short.
    std::string text(std::size_t maxBytes, bool mayBeEmpty) {
        std::size_t n = u16();
        if (!ok()) return {};
        if (n > maxBytes) {
            fail("a text is longer than allowed");
            return {};
        }
        if (n == 0 && !mayBeEmpty) {
            fail("a name is empty");
            return {};
        }
        if (!need(n)) return {};
        std::string_view s = mData.substr(mPos, n);
        mPos += n;
        // The position has already moved past the text, but fail() overrides it, so a bad text
        // ends the decoding as well.
        if (!isValidUtf8(s)) {
            fail("a text is not UTF-8");
            return {};
        }
        return std::string(s);
    }
    // Used for versions, method names, keys, hosts, tickets and tokens too, so maxNameBytes bounds
    // them all; empty ones are refused unless the caller allows them.
    std::string name(bool mayBeEmpty = false) { return text(mLimits.maxNameBytes, mayBeEmpty); }
    ByteString bytes() {
        std::size_t n = u16();
        if (!ok()) return {};
        if (n > mLimits.maxBytesLength) {
            fail("a byte string is longer than allowed");
            return {};
        }
        if (!need(n)) return {};
        ByteString b(mData.begin() + static_cast<std::ptrdiff_t>(mPos),
                     mData.begin() + static_cast<std::ptrdiff_t>(mPos + n));
        mPos += n;
        return b;
    }
    std::vector<std::int32_t> ints() {
        std::size_t n = u16();
        if (!ok()) return {};
        if (n > mLimits.maxArrayLength) {
            fail("an array is longer than allowed");
            return {};
        }
        // Checked before reserving, so memory is set aside only for elements that are really
        // there: a count of 3 needs 12 more bytes.
        if (!need(n * 4)) return {};
        std::vector<std::int32_t> v;
        v.reserve(n);
        for (std::size_t i = 0; i < n; ++i) v.push_back(i32());
        return v;
    }
    // After an earlier failure the tag reads as 0. Whatever that leads to, the first error stays
    // and the value is dropped by decodeWith.
    Value value() {
        switch (static_cast<ValueType>(u8())) {
            case ValueType::Int32:
                return i32();
            case ValueType::Bool:
                return boolean();
            case ValueType::Text:
                return text(mLimits.maxTextBytes, true);
            case ValueType::Bytes:
                return bytes();
            case ValueType::Int32Array:
                return ints();
            case ValueType::MemberArray:
                return MemberNumbers{ints()};
        }
        // Reached when no case matched the tag; the integer returned is only a placeholder beside
        // the error.
        fail("an unknown value type tag");
        return std::int32_t{0};
    }
    Args args() {
        std::size_t n = u8();
        // The failure also stops the loop below before its first round, so an excessive count
        // decodes nothing.
        if (n > mLimits.maxArgs) fail("more arguments than allowed");
        Args a;
        for (std::size_t i = 0; i < n && ok(); ++i) a.push_back(value());
        return a;
    }
    Properties properties() {
        std::size_t n = u8();
        if (n > mLimits.maxProperties) fail("more properties than allowed");
        Properties p;
        for (std::size_t i = 0; i < n && ok(); ++i) {
            std::string key = name();
            Value v = value();
            // Keys come in ascending order, once each: one encoding per set of properties.
            if (ok() && !p.empty() && !(p.rbegin()->first < key))
                fail("property keys out of order or repeated");
            // The key is greater than those already stored, so the end is the right hint and no
            // search is needed. Keys "a", "b" pass; "b", "a" and "a", "a" have failed above.
            if (ok()) p.emplace_hint(p.end(), std::move(key), std::move(v));
        }
        return p;
    }
    // Reads in the exact order of Writer::roomOptions. The room name alone may be empty; property
    // and listed keys may not.
    RoomOptions roomOptions() {
        RoomOptions o;
        o.name = name(true);
        o.memberLimit = i32();
        o.properties = properties();
        std::size_t n = u8();
        if (n > mLimits.maxProperties) fail("more listed keys than allowed");
        for (std::size_t i = 0; i < n && ok(); ++i) {
            std::string key = name();
            // Compares with each key so far; the list is short, as maxProperties bounds it. Order
            // is free here, unlike for property keys.
            for (const auto& k : o.listedKeys)
                if (k == key) fail("a listed key appears twice");
            o.listedKeys.push_back(std::move(key));
        }
        std::uint8_t flags = u8();
        // 15 is all four flags set (1 + 2 + 4 + 8); a higher bit is refused rather than ignored.
        if (flags > 15) fail("unknown room flags");
        o.visible = flags & 1;
        o.open = flags & 2;
        o.removeCachedCallsOfLeaver = flags & 4;
        o.privateRoom = flags & 8;
        return o;
    }
    // Relies on reasons being numbered up to LAST_REASON, which has to move when a reason is added
    // at the end.
    Reason reason() {
        std::uint8_t r = u8();
        if (r > LAST_REASON) fail("an unknown reason");
        return static_cast<Reason>(r);
    }

private:
    bool need(std::size_t n) {
        if (!ok()) return false;
        // `mPos` never passes the end, so the subtraction cannot wrap; adding `n` to the position
        // instead could overflow for a huge `n`.
        if (mData.size() - mPos < n) {
            fail("the message ends early");
            return false;
        }
        return true;
    }

    std::string_view mData;
    const Limits& mLimits;
    std::size_t mPos = 0;
    std::string mError;
};

// Treats the types from Hello to Rejoin as one block, so a new client message must be numbered
// inside it or the bounds moved.
bool isClientType(std::uint8_t t) {
    return t >= static_cast<std::uint8_t>(MessageType::Hello) &&
           t <= static_cast<std::uint8_t>(MessageType::Rejoin);
}

// May return a message filled with neutral values after a failed read; the caller has to check the
// Reader before using it. Fields are read in the order the matching Writer::body writes them.
std::optional<ClientMessage> readClient(Reader& r, MessageType type) {
    switch (type) {
        case MessageType::Hello: {
            Hello m{r.name()};
            return m;
        }
        case MessageType::JoinRandom: {
            JoinRandom m;
            m.expected = r.properties();
            m.memberLimit = r.i32();
            return m;
        }
        case MessageType::CreateRoom:
            return CreateRoom{r.roomOptions()};
        case MessageType::LeaveRoom:
            return LeaveRoom{};
        case MessageType::SetRoomVisible:
            return SetRoomVisible{r.boolean()};
        case MessageType::SetRoomOpen:
            return SetRoomOpen{r.boolean()};
        case MessageType::SendCall: {
            SendCall m;
            m.target = r.i32();
            m.cached = r.boolean();
            m.method = r.name();
            m.args = r.args();
            return m;
        }
        case MessageType::Ping:
            return Ping{};
        case MessageType::RedeemTicket:
            return RedeemTicket{r.name()};
        case MessageType::JoinByName:
            return JoinByName{r.name()};
        case MessageType::Rejoin: {
            Rejoin m;
            m.name = r.name();
            m.token = r.name();
            return m;
        }
        default:
            // Server message types end up here as well, so a message sent in the wrong direction
            // is refused.
            r.fail("not a client message type");
            return std::nullopt;
    }
}

std::optional<ServerMessage> readServer(Reader& r, MessageType type) {
    switch (type) {
        case MessageType::Welcome:
            return Welcome{r.i32()};
        case MessageType::LobbyJoined:
            return LobbyJoined{};
        case MessageType::LobbyLeft:
            return LobbyLeft{};
        case MessageType::RoomJoined: {
            RoomJoined m;
            m.room = r.roomOptions();
            m.self = r.i32();
            m.owner = r.i32();
            m.members = r.ints();
            return m;
        }
        case MessageType::RoomLeft:
            return RoomLeft{};
        case MessageType::JoinRandomFailed:
            return JoinRandomFailed{};
        case MessageType::JoinFailed:
            return JoinFailed{r.reason()};
        case MessageType::CreateFailed:
            return CreateFailed{r.reason()};
        case MessageType::MemberJoined:
            return MemberJoined{r.i32()};
        case MessageType::MemberLeft:
            return MemberLeft{r.i32()};
        case MessageType::OwnerChanged:
            return OwnerChanged{r.i32()};
        case MessageType::RoomUpdated: {
            RoomUpdated m;
            m.visible = r.boolean();
            m.open = r.boolean();
            return m;
        }
        case MessageType::Call: {
            Call m;
            m.sender = r.i32();
            m.method = r.name();
            m.args = r.args();
            return m;
        }
        case MessageType::Refused: {
            Refused m;
            std::uint8_t request = r.u8();
            // Only something a client can send can be refused, so any other type byte makes the
            // whole message malformed.
            if (!isClientType(request)) r.fail("refusal of an unknown request");
            m.request = static_cast<MessageType>(request);
            m.reason = r.reason();
            return m;
        }
        case MessageType::Pong:
            return Pong{};
        case MessageType::Bye:
            return Bye{r.reason()};
        case MessageType::Redirect: {
            Redirect m;
            m.host = r.name();
            m.port = r.i32();
            m.ticket = r.name();
            // The port travels as a signed 32-bit integer, so negative, zero and too large values
            // can arrive and are turned away here.
            if (m.port < 1 || m.port > 65535) r.fail("a redirect to no port");
            return m;
        }
        case MessageType::MemberAway:
            return MemberAway{r.i32()};
        case MessageType::MemberBack:
            return MemberBack{r.i32()};
        case MessageType::RejoinToken:
            return RejoinToken{r.name()};
        default:
            r.fail("not a server message type");
            return std::nullopt;
    }
}

// Shared by both directions; `read` decides which message types count. `error` is written only on
// failure and may be null.
template <class Message>
std::optional<Message> decodeWith(std::string_view payload, const Limits& limits, std::string* error,
                                  std::optional<Message> (*read)(Reader&, MessageType)) {
    Reader r(payload, limits);
    std::optional<Message> m;
    if (payload.empty())
        r.fail("an empty frame");
    else if (payload.size() > limits.maxFrameBytes)
        r.fail("a frame larger than allowed");
    else {
        r.u8();  // the type byte, read again below for the dispatch
        // The cast may produce a value that is no enumerator; the default case of `read` catches
        // it.
        m = read(r, static_cast<MessageType>(static_cast<std::uint8_t>(payload[0])));
        r.expectEnd();
    }
    // The one place where success is decided: a message built from neutral values after an error
    // is discarded here.
    if (r.ok()) return m;
    if (error) *error = r.error();
    return std::nullopt;
}

}  // namespace

void appendFrame(std::string& out, const ClientMessage& message) {
    appendAnyFrame(out, message);
}
void appendFrame(std::string& out, const ServerMessage& message) {
    appendAnyFrame(out, message);
}

// Encoding alone is not enough: with the default limits, 17 arguments fit the count byte but the
// decoder refuses them. The price is one extra decode per message, whose result is thrown away.
std::optional<std::string> checkedFrame(const ClientMessage& message, const Limits& limits,
                                        std::string* error) {
    std::string frame;
    try {
        // A length that does not fit its field throws partway; the unfinished frame is local and
        // goes away with the return.
        appendFrame(frame, message);
    } catch (const std::length_error& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    // The receiver's own decoder is the one definition of what it accepts.
    if (!decodeClientMessage(std::string_view(frame).substr(FRAME_HEADER_BYTES), limits, error))
        return std::nullopt;
    return frame;
}

std::optional<ClientMessage> decodeClientMessage(std::string_view payload, const Limits& limits,
                                                 std::string* error) {
    return decodeWith<ClientMessage>(payload, limits, error, &readClient);
}

std::optional<ServerMessage> decodeServerMessage(std::string_view payload, const Limits& limits,
                                                 std::string* error) {
    return decodeWith<ServerMessage>(payload, limits, error, &readServer);
}

// Decodes each sequence to its code point, because the byte pattern alone does not show overlong
// or forbidden values. An empty text is valid.
bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<std::uint8_t>(text[i]);
        // `extra` is the number of continuation bytes the lead byte announces; `cp` starts with
        // the lead byte's payload bits.
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            // A continuation byte with no lead (0x80 to 0xBF) or a byte from 0xF8 up cannot start
            // a sequence.
            return false;
        }
        // The lead byte itself is among the bytes left, hence `<=`: a two-byte lead at the very
        // end leaves 1, which is not more than `extra` = 1.
        if (text.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            auto cc = static_cast<std::uint8_t>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr std::uint32_t MIN_FOR_LENGTH[] = {0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the 0x80 that two bytes must reach, so it is refused as
        // overlong; F4 90 80 80 gives 0x110000, past the last code point.
        if (cp < MIN_FOR_LENGTH[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace trickfour::net
