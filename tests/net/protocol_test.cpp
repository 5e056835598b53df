/*
 * Checks the wire codec and the frame reader in memory, with no socket. A message is encoded into
 * a length-prefixed frame, cut out again by FrameReader, decoded and compared with the original.
 * The rejection tests mostly take a valid payload, spoil one detail and expect the decoder to
 * refuse it. Some tests set a small frame limit so that the boundary is reached with little data.
 */
#include <gtest/gtest.h>

#include "net/protocol/codec.h"
#include "net/protocol/frame_reader.h"

namespace trickfour::net {
namespace {

// The values sit on awkward spots of their types: a negative number, text ending in a two-byte
// UTF-8 character, and bytes holding 00 and FF, which would expose code that stops at a zero byte.
Args everyValueType() {
    return {std::int32_t{-7},
            true,
            std::string("Guest_42 \xC3\xA9"),
            ByteString{0x00, 0xFF, 0x10},
            std::vector<std::int32_t>{0, 51, -1},
            MemberNumbers{{1, 2, 3, 4}}};
}

RoomOptions sampleRoom() {
    RoomOptions o;
    o.name = "TeskRoom0.016";
    o.memberLimit = 4;
    // Both properties must survive the trip although listedKeys names RT alone.
    o.properties = {{"RT", std::int32_t{1}}, {"mode", std::string("x")}};
    o.listedKeys = {"RT"};
    // With visible true and open false, a codec that swapped the two flags would fail the
    // comparison.
    o.visible = true;
    o.open = false;
    o.removeCachedCallsOfLeaver = true;
    return o;
}

// An ASSERT here returns from this helper alone, so the loop in the calling test still goes on to
// its next message.
template <class Message, class Decode>
void expectRoundTrip(const Message& message, Decode decode) {
    std::string frame = frameOf(message);
    FrameReader reader(Limits{}.maxFrameBytes);
    reader.feed(frame);
    std::string_view payload;
    ASSERT_EQ(reader.next(payload), FrameReader::Status::Frame);
    std::string error;
    auto decoded = decode(payload, Limits{}, &error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_TRUE(*decoded == message);
}

RoomOptions privateSampleRoom() {
    RoomOptions o = sampleRoom();
    // Together with sampleRoom this gives the codec both values of visible, and a flag byte with
    // the private bit set.
    o.privateRoom = true;
    o.visible = false;
    return o;
}

TEST(Protocol, EveryClientMessageRoundTrips) {
    const std::vector<ClientMessage> messages = {
        Hello{"v1.6"},
        JoinRandom{{{"RT", std::int32_t{1}}}, 4},
        CreateRoom{sampleRoom()},
        LeaveRoom{},
        SetRoomVisible{false},
        SetRoomOpen{true},
        SendCall{TO_ALL, true, "cancelWaitTimer", everyValueType()},
        SendCall{3, false, "initWaitTimer", {std::int32_t{10}}},
        Ping{},
        RedeemTicket{"0123456789abcdef0123456789abcdef"},
        JoinByName{"K7M2QX"},
        Rejoin{"K7M2QX", "0123456789abcdef0123456789abcdef"},
        CreateRoom{privateSampleRoom()},
    };
    for (const auto& m : messages) expectRoundTrip(m, decodeClientMessage);
}

TEST(Protocol, EveryServerMessageRoundTrips) {
    // JoinFailed and Bye appear with several reasons, so a decoder that returned one fixed reason
    // would not pass.
    const std::vector<ServerMessage> messages = {
        Welcome{250},
        LobbyJoined{},
        LobbyLeft{},
        RoomJoined{sampleRoom(), 2, 1, {1, 2}},
        RoomLeft{},
        JoinRandomFailed{},
        JoinFailed{Reason::NotInLobby},
        JoinFailed{Reason::RoomClosed},
        Bye{Reason::TooManyGuesses},
        CreateFailed{Reason::NameTaken},
        MemberJoined{3},
        MemberLeft{1},
        OwnerChanged{2},
        RoomUpdated{false, true},
        Call{4, "onUpdatePlayerProfile", everyValueType()},
        Refused{MessageType::SendCall, Reason::TargetNotInRoom},
        Pong{},
        Bye{Reason::RateLimit},
        Redirect{"127.0.0.2", 7451, "0123456789abcdef0123456789abcdef"},
        MemberAway{3},
        MemberBack{3},
        RejoinToken{"0123456789abcdef0123456789abcdef"},
        JoinFailed{Reason::RejoinRefused},
    };
    for (const auto& m : messages) expectRoundTrip(m, decodeServerMessage);
}

// Without the header the type is byte 0, which the offsets below count from. The parameter is the
// client variant, so server messages are cut by hand with substr(4).
std::string payloadOf(const ClientMessage& m) {
    return frameOf(m).substr(FRAME_HEADER_BYTES);
}

TEST(Protocol, MalformedPayloadsAreRejected) {
    const std::string call = payloadOf(SendCall{TO_ALL, false, "m", {std::int32_t{1}}});
    std::string badBool = payloadOf(SetRoomVisible{true});
    // The boolean is the last field, so the last byte is the one to spoil.
    badBool.back() = 2;
    std::string badTag = call;
    // The sum is 10: type at 0, target at 1 to 4, cached at 5, method length at 6 and 7, "m" at 8,
    // count at 9, tag at 10. A change to the layout of SendCall has to be carried over here.
    badTag[1 + 4 + 1 + 2 + 1 + 1] = 9;  // type, target, cached, method length, "m", count, then the tag
    std::string truncated = call.substr(0, call.size() - 1);
    std::string trailing = call + "x";
    std::string badUtf8 = payloadOf(Hello{"ab"});
    // C3 opens a two-byte character and nothing follows it. This and the next two edits keep the
    // text's length, so the length field stays right and only the encoding is wrong.
    badUtf8.back() = '\xC3';
    std::string overlong = payloadOf(Hello{"ab"});
    // C0 AF spells "/" (2F) in two bytes where one is enough.
    overlong.replace(overlong.size() - 2, 2, "\xC0\xAF");
    std::string surrogate = payloadOf(Hello{"abc"});
    // ED A0 80 would decode to U+D800, a surrogate, which UTF-8 may not carry.
    surrogate.replace(surrogate.size() - 3, 3, "\xED\xA0\x80");
    std::string badFlags = payloadOf(CreateRoom{sampleRoom()});
    badFlags.back() = 16;  // 1, 2, 4 and 8 are known
    Args tooMany(Limits{}.maxArgs + 1, std::int32_t{0});
    // Properties cannot hold one key twice, so the message is built with keys a and b and the byte
    // of b is then overwritten. Nothing encoded before that key may contain the byte 0x62, or find
    // would hit the wrong place.
    std::string duplicateKey = payloadOf(JoinRandom{{{"a", std::int32_t{1}}, {"b", std::int32_t{2}}}, 4});
    duplicateKey[duplicateKey.find('b')] = 'a';

    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty payload", ""},
        {"unknown message type", std::string(1, '\x3F')},
        {"server message sent by a client", frameOf(ServerMessage{Call{1, "m", {}}}).substr(4)},
        {"truncated", truncated},
        {"trailing bytes", trailing},
        {"boolean not 0 or 1", badBool},
        {"unknown value tag", badTag},
        {"text not UTF-8", badUtf8},
        {"overlong UTF-8", overlong},
        {"UTF-8 surrogate", surrogate},
        {"unknown room flags", badFlags},
        {"too many arguments", payloadOf(SendCall{TO_ALL, false, "m", tooMany})},
        {"empty method name", payloadOf(SendCall{TO_ALL, false, "", {}})},
        {"method name too long", payloadOf(SendCall{TO_ALL, false, std::string(65, 'm'), {}})},
        {"text too long", payloadOf(SendCall{TO_ALL, false, "m", {std::string(1025, 't')}})},
        {"bytes too long", payloadOf(SendCall{TO_ALL, false, "m", {ByteString(1025, 1)}})},
        {"array too long", payloadOf(SendCall{TO_ALL, false, "m", {std::vector<std::int32_t>(257, 0)}})},
        {"empty version", payloadOf(Hello{""})},
        {"duplicate property key", duplicateKey},
    };
    for (const auto& [name, payload] : cases) {
        std::string error;
        EXPECT_FALSE(decodeClientMessage(payload, Limits{}, &error)) << name;
        // A refusal must also say why, so an empty error text fails the case.
        EXPECT_FALSE(error.empty()) << name;
    }
}

TEST(Protocol, ServerDecoderRejectsUnknownReasonsAndClientTypes) {
    std::string bye = frameOf(ServerMessage{Bye{Reason::Timeout}}).substr(4);
    // The reason is the last byte, and one past LAST_REASON is the first value with no meaning.
    bye.back() = static_cast<char>(LAST_REASON + 1);
    EXPECT_FALSE(decodeServerMessage(bye, Limits{}));
    EXPECT_FALSE(decodeServerMessage(payloadOf(Ping{}), Limits{}));
    std::string refused = frameOf(ServerMessage{Refused{MessageType::SendCall, Reason::NotInRoom}}).substr(4);
    // Byte 1 names the client message that was refused. Call is sent by the server, so it cannot
    // stand there.
    refused[1] = static_cast<char>(MessageType::Call);
    EXPECT_FALSE(decodeServerMessage(refused, Limits{}));
    for (std::int32_t port : {0, -1, 65536})
        EXPECT_FALSE(
            decodeServerMessage(frameOf(ServerMessage{Redirect{"h", port, "t"}}).substr(4), Limits{}))
            << port;
    // The port is valid here, which leaves the empty token as the only ground for refusal.
    EXPECT_FALSE(decodeServerMessage(frameOf(ServerMessage{Redirect{"h", 7450, ""}}).substr(4), Limits{}));
}

TEST(Protocol, CheckedFrameRefusesWhatTheReceiverWouldRefuse) {
    Limits limits;
    EXPECT_TRUE(checkedFrame(SendCall{TO_ALL, false, "deal", {ByteString(100, 7)}}, limits));
    EXPECT_FALSE(checkedFrame(SendCall{TO_ALL, false, "deal", Args(limits.maxArgs + 1, true)}, limits));
    // The same 100-byte argument passed under the default limits above, so the frame size alone
    // makes the difference.
    limits.maxFrameBytes = 64;
    std::string error;
    EXPECT_FALSE(checkedFrame(SendCall{TO_ALL, false, "deal", {ByteString(100, 7)}}, limits, &error));
    EXPECT_NE(error.find("larger"), std::string::npos) << error;
    EXPECT_FALSE(checkedFrame(SendCall{TO_ALL, false, "m", {std::string(70000, 'x')}}, Limits{}));
}

TEST(FrameReader, CutsFramesFedOneByteAtATime) {
    std::string stream = frameOf(ClientMessage{Hello{"v1.6"}}) + frameOf(ClientMessage{Ping{}}) +
                         frameOf(ClientMessage{SendCall{2, false, "setTurn", {ByteString(1000, 1)}}});
    FrameReader reader(Limits{}.maxFrameBytes, 16);
    std::vector<ClientMessage> got;
    for (char c : stream) {
        reader.feed(std::string_view(&c, 1));
        std::string_view payload;
        // One byte completes at most one frame here, and the loop runs until the reader has no
        // more to give. The payload is only a view, so it is decoded before the next feed.
        while (reader.next(payload) == FrameReader::Status::Frame)
            got.push_back(*decodeClientMessage(payload, Limits{}));
    }
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<Hello>(got[0]));
    EXPECT_TRUE(std::holds_alternative<Ping>(got[1]));
    EXPECT_EQ(std::get<SendCall>(got[2]).target, 2);
    // Nothing may stay behind once the last frame has been taken.
    EXPECT_EQ(reader.buffered(), 0u);
}

TEST(FrameReader, ReportsOversizedAndEmptyFramesFromTheHeaderAlone) {
    FrameReader reader(100);
    // The explicit length 4 is needed because the literal starts with zero bytes, where a plain C
    // string would end. No payload follows, so the verdict has to come from the header.
    reader.feed(std::string("\x00\x00\x00\x65", 4));  // 101
    std::string_view payload;
    EXPECT_EQ(reader.next(payload), FrameReader::Status::Oversized);
    FrameReader empty(100);
    empty.feed(std::string("\x00\x00\x00\x00", 4));
    EXPECT_EQ(empty.next(payload), FrameReader::Status::Empty);
    FrameReader partial(100);
    // Two of the four header bytes do not give a length yet, so this is neither empty nor
    // oversized.
    partial.feed(std::string("\x00\x00", 2));
    EXPECT_EQ(partial.next(payload), FrameReader::Status::NeedMore);
}

}  // namespace
}  // namespace trickfour::net
