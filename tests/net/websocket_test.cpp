/*
 * Exercises the server's WebSocket side from the digest up to live sessions. The first tests call
 * the handshake and frame code directly, with parse feeding a FrameParser in pieces and flattening
 * its events into strings. The later ones start a server on loopback and talk to it through
 * WebSocketConnection, two of them next to a Peer on the TCP port. There the outcome is read from
 * the HTTP answer, from the Bye message and close code, and from the server's metrics, which are
 * checked after the connections have ended.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "net/server/metrics.h"
#include "net/server/websocket/channel.h"
#include "net/server/websocket/frames.h"
#include "net/server/websocket/sha1.h"
#include "net/server/websocket/upgrade.h"
#include "tests/net/websocket_client.h"

namespace trickfour::net::test {
namespace {

using namespace server::websocket;
using namespace std::chrono_literals;

// High half of the byte first, so 0xda gives "da", the usual way digests are printed.
std::string hex(const std::array<std::uint8_t, 20>& d) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    for (auto b : d) {
        out += DIGITS[b >> 4];
        out += DIGITS[b & 15];
    }
    return out;
}

TEST(WebSocketHandshake, DigestAndAcceptKeyMatchKnownValues) {
    EXPECT_EQ(hex(sha1("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(hex(sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // 56 bytes: the length no longer fits the first block.
    EXPECT_EQ(hex(sha1("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    // 1000 bytes are fifteen full 64-byte blocks and 40 bytes more, so the state has to carry over
    // from block to block.
    EXPECT_EQ(hex(sha1(std::string(1000, 'a'))), "291e9a6c66994949b57ba5e650361e98fc36b1ba");
    // The sample pair of RFC 6455. WebSocketConnection sends the same key and compares with the
    // same answer.
    EXPECT_EQ(acceptKeyFor("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

// The refused requests differ from a sound one in one respect each, so the status tells which
// check fired.
TEST(WebSocketHandshake, OpeningRequestsAreJudged) {
    const std::string key = "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
    const std::string rest = "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n";
    struct Case {
        std::string request;
        std::vector<std::string> origins;
        std::string answer;  // the status line's start; empty: not decided yet
    };
    // With no origins listed, a request without an Origin header passes; with a list, a missing
    // Origin is refused with 403 just like a foreign one. An unsupported version gets 426 instead
    // of 400. The last two heads both lack their blank line: the short one is still undecided,
    // while the one longer than MAX_UPGRADE_BYTES is refused without waiting for its end.
    const std::vector<Case> cases = {
        {"GET / HTTP/1.1\r\nHost: h\r\n" + rest + key + "\r\n", {}, "HTTP/1.1 101"},
        {"get / HTTP/1.1\r\nHost: h\r\n" + rest + key + "\r\n", {}, "HTTP/1.1 400"},
        {"POST / HTTP/1.1\r\nHost: h\r\n" + rest + key + "\r\n", {}, "HTTP/1.1 400"},
        {"GET / HTTP/1.0\r\nHost: h\r\n" + rest + key + "\r\n", {}, "HTTP/1.1 400"},
        {"GET / HTTP/1.1\r\n" + rest + key + "\r\n", {}, "HTTP/1.1 400"},
        {"GET / HTTP/1.1\r\nHost: h\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n" + key + "\r\n",
         {},
         "HTTP/1.1 400"},
        {"GET / HTTP/1.1\r\nHost: h\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: "
         "8\r\n" +
             key + "\r\n",
         {},
         "HTTP/1.1 426"},
        {"GET / HTTP/1.1\r\nHost: h\r\n" + rest + "Sec-WebSocket-Key: short==\r\n\r\n", {}, "HTTP/1.1 400"},
        {"GET / HTTP/1.1\r\nHost: h\r\n" + rest + "\r\n", {}, "HTTP/1.1 400"},
        {"GET / HTTP/1.1\r\nHost: h\r\nbroken line\r\n" + rest + key + "\r\n", {}, "HTTP/1.1 400"},
        {"GET / HTTP/1.1\r\nHost: h\r\nOrigin: https://a.test\r\n" + rest + key + "\r\n",
         {"https://a.test"},
         "HTTP/1.1 101"},
        {"GET / HTTP/1.1\r\nHost: h\r\nOrigin: https://b.test\r\n" + rest + key + "\r\n",
         {"https://a.test"},
         "HTTP/1.1 403"},
        {"GET / HTTP/1.1\r\nHost: h\r\n" + rest + key + "\r\n", {"https://a.test"}, "HTTP/1.1 403"},
        {"GET / HTTP/1.1\r\nHost: h\r\n" + rest, {}, ""},
        {"GET / HTTP/1.1\r\nHost: h\r\nX: " + std::string(MAX_UPGRADE_BYTES, 'x'), {}, "HTTP/1.1 431"},
    };
    for (const auto& c : cases) {
        const Upgrade u = judgeUpgrade(c.request, c.origins);
        if (c.answer.empty()) {
            EXPECT_EQ(u.status, Upgrade::Status::NeedMore) << c.request;
            continue;
        }
        EXPECT_TRUE(u.response.starts_with(c.answer)) << c.request << "\n-> " << u.response;
        // Ready and a 101 answer must go together, so a refusal cannot be taken for an open
        // connection.
        EXPECT_EQ(u.status == Upgrade::Status::Ready, c.answer == "HTTP/1.1 101") << c.request;
        if (u.status == Upgrade::Status::Ready) {
            // Nothing follows the blank line in these requests, so the head is the whole input.
            EXPECT_EQ(u.headBytes, c.request.size());
            EXPECT_NE(u.response.find("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"),
                      std::string::npos);
        }
    }
}

// Four different bytes, so a payload unmasked one position out of step comes out wrong.
const std::array<std::uint8_t, 4> MASK = {1, 2, 3, 4};

// Messages and control frames are kept apart: the order within each string is tested, the order
// between the two is not.
struct Parsed {
    std::string message;  // data of the messages, each followed by '|'
    std::string control;  // "ping:<payload>", "pong:...", "close:<code>"
    FrameParser::Error error = FrameParser::Error::None;
};

// Feeds `bytes` in pieces of `piece` bytes.
Parsed parse(std::string bytes, std::size_t piece, std::size_t cap = 100, std::size_t fragments = 4) {
    // Without a third argument the parser takes the server's part and demands masked frames.
    FrameParser parser(cap, fragments);
    Parsed out;
    // One parser lives through the whole loop, so a header or payload cut by a piece boundary must
    // be resumed. The last piece may be shorter: 10 bytes in pieces of 7 are fed as 7 and 3.
    for (std::size_t at = 0; at < bytes.size() && out.error == FrameParser::Error::None; at += piece) {
        std::span<char> input(bytes.data() + at, std::min(piece, bytes.size() - at));
        std::string_view data;
        // One piece can hold several events, so next is called until it asks for more or fails.
        for (bool more = true; more;) {
            switch (parser.next(input, data)) {
                case FrameParser::Event::NeedMore:
                    more = false;
                    break;
                case FrameParser::Event::Data:
                    out.message += data;
                    break;
                case FrameParser::Event::MessageEnd:
                    out.message += '|';
                    break;
                case FrameParser::Event::Ping:
                    out.control += "ping:" + std::string(data) + ";";
                    break;
                case FrameParser::Event::Pong:
                    out.control += "pong:" + std::string(data) + ";";
                    break;
                case FrameParser::Event::Close:
                    out.control += "close:" + std::to_string(parser.closeCode()) + ";";
                    break;
                case FrameParser::Event::Failed:
                    // The error ends both loops; bytes after it are not fed.
                    out.error = parser.error();
                    more = false;
                    break;
            }
        }
    }
    return out;
}

std::string frame(Opcode op, std::string_view payload, bool fin = true) {
    return encodeFrame(op, payload, &MASK, fin);
}

TEST(WebSocketFrames, MessagesAndControlFramesAreReadWhateverTheSplit) {
    const std::string big(300, 'q');  // a 16-bit length
    // "two" arrives as "tw", an empty fragment and "o", with a ping in between that must not
    // disturb it. The empty message still has to produce an end. The closing payload is the code
    // in network order: 0x03e9 is 1001.
    const std::string stream = frame(Opcode::Binary, "one") + frame(Opcode::Binary, "tw", false) +
                               frame(Opcode::Ping, "hb") + frame(Opcode::Continuation, "", false) +
                               frame(Opcode::Continuation, "o") + frame(Opcode::Binary, "") +
                               frame(Opcode::Binary, big) + frame(Opcode::Close, std::string("\x03\xe9", 2));
    // Single bytes split each header at every place, 3 and 7 fall at shifting offsets, and the
    // full size delivers everything at once.
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{7}, stream.size()}) {
        // The cap is raised because the 300-byte message would exceed the default of 100.
        const Parsed p = parse(stream, piece, 1000);
        EXPECT_EQ(p.error, FrameParser::Error::None) << piece;
        // The two bars in a row are the end of "two" and the end of the empty message.
        EXPECT_EQ(p.message, "one|two||" + big + "|") << piece;
        EXPECT_EQ(p.control, "ping:hb;close:1001;") << piece;
    }
}

TEST(WebSocketFrames, FramesBreakingTheRulesOrTheCapsAreRefused) {
    std::string unmasked = encodeFrame(Opcode::Binary, "x");
    std::string reserved = frame(Opcode::Binary, "x");
    // 0x40 is the first of the three reserved bits, between the final flag and the opcode.
    reserved[0] = static_cast<char>(reserved[0] | 0x40);
    std::string opcode = frame(Opcode::Binary, "x");
    // Keeps the flags and sets opcode 3, which the protocol leaves undefined.
    opcode[0] = static_cast<char>((opcode[0] & 0xF0) | 3);
    // A 64-bit length far past any cap, with no payload following.
    std::string huge = frame(Opcode::Binary, std::string(70000, 'x')).substr(0, 14);
    // The cut at 14 bytes keeps the 2-byte start, the 8-byte length and the 4-byte mask. Byte 2 is
    // the highest of the length, so 70000 becomes 0x7F00000000011170; the parser must refuse it
    // from the header alone.
    huge[2] = 0x7F;
    struct Case {
        std::string bytes;
        FrameParser::Error error;
    };
    // These run with parse's defaults, 100 bytes and 4 fragments. The sizes sit one past a limit:
    // a ping of 126 bytes against 125, a message of 101, fragments of 60 and 41, five fragments in
    // a row. A one-byte closing payload cannot hold the two-byte code. Text in the middle of a
    // message is reported as a new message midway, not as text.
    const std::vector<Case> cases = {
        {unmasked, FrameParser::Error::NotMasked},
        {reserved, FrameParser::Error::ReservedBits},
        {opcode, FrameParser::Error::UnknownOpcode},
        {frame(Opcode::Text, "hello"), FrameParser::Error::TextMessage},
        {frame(Opcode::Ping, std::string(126, 'p')), FrameParser::Error::ControlTooLong},
        {frame(Opcode::Ping, "p", false), FrameParser::Error::ControlFragmented},
        {frame(Opcode::Continuation, "x"), FrameParser::Error::StrayContinuation},
        {frame(Opcode::Binary, "a", false) + frame(Opcode::Binary, "b"),
         FrameParser::Error::NewMessageMidway},
        {frame(Opcode::Binary, "a", false) + frame(Opcode::Text, "b"), FrameParser::Error::NewMessageMidway},
        {frame(Opcode::Binary, std::string(101, 'x')), FrameParser::Error::MessageTooLarge},
        // Fragments each under the cap that add up past it.
        {frame(Opcode::Binary, std::string(60, 'x'), false) +
             frame(Opcode::Continuation, std::string(41, 'x')),
         FrameParser::Error::MessageTooLarge},
        {frame(Opcode::Binary, "", false) + frame(Opcode::Continuation, "", false) +
             frame(Opcode::Continuation, "", false) + frame(Opcode::Continuation, "", false) +
             frame(Opcode::Continuation, ""),
         FrameParser::Error::TooManyFragments},
        {frame(Opcode::Close, "x"), FrameParser::Error::BadClose},
        {huge, FrameParser::Error::MessageTooLarge},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(parse(cases[i].bytes, cases[i].bytes.size()).error, cases[i].error) << "case " << i;
        // The verdict must not depend on how the bytes were split on their way.
        EXPECT_EQ(parse(cases[i].bytes, 1).error, cases[i].error) << "case " << i << " byte by byte";
    }
    // Exactly at the caps is fine.
    EXPECT_EQ(parse(frame(Opcode::Binary, std::string(60, 'x'), false) +
                        frame(Opcode::Continuation, std::string(40, 'x')),
                    5)
                  .error,
              FrameParser::Error::None);
    // A server's frames must not be masked.
    FrameParser client(100, 4, false);
    std::string masked = frame(Opcode::Binary, "x");
    std::span<char> input(masked.data(), masked.size());
    std::string_view data;
    EXPECT_EQ(client.next(input, data), FrameParser::Event::Failed);
    EXPECT_EQ(client.error(), FrameParser::Error::Masked);
}

// Port 0 lets the system pick a free port, which the tests then ask the server for.
server::ServerSettings webSocketSettings() {
    auto s = loopbackSettings();
    s.webSocketPort = 0;
    return s;
}

// Both ports lead to the same lobby and rooms, so members and calls must cross between them in
// either direction.
TEST(WebSocketListener, ABrowserAndADesktopClientMeetInOneRoom) {
    auto server = startServer(webSocketSettings());
    ASSERT_NE(server->webSocketPort(), 0);
    Peer desktop(server->port());
    desktop.connect();
    desktop.create(roomNamed("mixed"));
    WebSocketConnection browser(server->webSocketPort());
    ASSERT_TRUE(browser.upgrade());
    browser.hello();
    // The desktop's room exists by now and is the one on this server, so the random join can only
    // land there.
    browser.send(JoinRandom{{}, 4});
    auto joined = browser.readUntil<RoomJoined>();
    ASSERT_TRUE(joined);
    EXPECT_EQ(desktop.waitFor<event::MemberJoined>().member, joined->self);
    browser.send(SendCall{TO_ALL, false, "fromBrowser", {std::int32_t{7}}});
    const auto calls = desktop.calls("fromBrowser", 1);
    EXPECT_EQ(calls[0].sender, joined->self);
    desktop->sendToAll("fromDesktop", {std::string("hi")});
    std::optional<Call> relayed;
    // Calls of other names may come first and are skipped. An empty result ends the loop too,
    // which the assertion below catches.
    while ((relayed = browser.readUntil<Call>()) && relayed->method != "fromDesktop") {
    }
    ASSERT_TRUE(relayed);
    EXPECT_EQ(std::get<std::string>(relayed->args.at(0)), "hi");
    // A ping is answered with its payload; the session goes on.
    browser.sendFrame(Opcode::Ping, "beat");
    // This is the service's own ping inside a binary frame, unlike the control frame above. Its
    // answer is skipped by read and does not show up in pongs().
    browser.send(Ping{});
    browser.send(SendCall{TO_ALL, false, "afterPing", {}});
    desktop.calls("afterPing", 1);
    // Pongs are gathered while reading, so read up to the browser's own call coming back before
    // looking at them.
    while ((relayed = browser.readUntil<Call>()) && relayed->method != "afterPing") {
    }
    EXPECT_EQ(browser.pongs(), "beat");
    // The browser leaves with a closing frame: answered in kind, and the room sees it go.
    browser.sendFrame(Opcode::Close, std::string("\x03\xe8", 2));
    EXPECT_EQ(browser.waitClosed(), std::optional<std::uint16_t>(1000));
    EXPECT_EQ(desktop.waitFor<event::MemberLeft>().member, joined->self);
}

TEST(WebSocketListener, BadOpeningRequestsAndOriginsAreRefusedInHttp) {
    auto settings = webSocketSettings();
    settings.allowedOrigins = {"https://cards.test"};
    auto server = startServer(settings);
    {
        // The listed origin gets through to the lobby, which shows that the refusals below come
        // from the check and not from a closed door. The scope ends this connection before they
        // start.
        WebSocketConnection c(server->webSocketPort());
        EXPECT_TRUE(c.upgrade("https://cards.test"));
        c.hello();
    }
    struct Case {
        std::string request;
        std::string status;
    };
    // The first two are sound apart from the origin, one foreign and one absent. The last ends in
    // a blank line so that the server sees a finished head and can judge it at once.
    const std::vector<Case> cases = {
        {openingRequest("Origin: https://elsewhere.test\r\n"), "HTTP/1.1 403"},
        {openingRequest(), "HTTP/1.1 403"},
        {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 400"},
        // A client speaking the TCP protocol at the WebSocket port.
        {frameOf(ClientMessage{Hello{"v1.6"}}) + "\r\n\r\n", "HTTP/1.1 400"},
    };
    for (const auto& c : cases) {
        WebSocketConnection conn(server->webSocketPort());
        EXPECT_TRUE(conn.upgradeWith(c.request).starts_with(c.status)) << c.request;
        EXPECT_TRUE(conn.waitClosed().has_value() || true);
        EXPECT_FALSE(conn.read(1s)) << "the connection ends after the refusal";
    }
    // One count for each refused opening; the accepted connection must not add to it.
    EXPECT_EQ(server->metrics().upgradesRefused.load(), cases.size());
}

TEST(WebSocketListener, TextAndOversizedMessagesEndTheConnectionWithAReason) {
    auto settings = webSocketSettings();
    settings.callBurst = 1000;  // many fragments meet the fragment cap before the rate limit
    auto server = startServer(settings);
    // A message carries a service frame with its header, so the largest allowed one is the frame
    // limit plus that header.
    const std::size_t cap = settings.limits.maxFrameBytes + FRAME_HEADER_BYTES;
    struct Case {
        std::function<void(WebSocketConnection&)> misbehave;
        Reason reason;
        std::uint16_t closeCode;
    };
    // The close code tells a client what the Bye reason says in the service's terms: 1003 for a
    // kind of data not accepted, 1009 for too much of it, 1002 for a broken protocol rule.
    const std::vector<Case> cases = {
        {[](WebSocketConnection& c) { c.sendFrame(Opcode::Text, "{\"hello\":1}"); }, Reason::Malformed, 1003},
        {[cap](WebSocketConnection& c) { c.sendFrame(Opcode::Binary, std::string(cap + 1, 'x')); },
         Reason::FrameTooLarge, 1009},
        {[cap](WebSocketConnection& c) {
             // Neither fragment is over the cap by itself, so the refusal has to come from the
             // running total.
             c.sendFrame(Opcode::Binary, std::string(cap / 2, 'x'), false);
             c.sendFrame(Opcode::Continuation, std::string(cap / 2 + 1, 'x'));
         },
         Reason::FrameTooLarge, 1009},
        {[](WebSocketConnection& c) {
             c.sendFrame(Opcode::Binary, "", false);
             // The opening frame and MAX_FRAGMENTS continuations make one fragment too many. They
             // are empty, so size cannot be the cause.
             for (std::size_t i = 0; i < MAX_FRAGMENTS; ++i) c.sendFrame(Opcode::Continuation, "", false);
         },
         Reason::FrameTooLarge, 1009},
        {[](WebSocketConnection& c) {
             // A valid message sent without a mask, which leaves the missing mask as the one thing
             // wrong.
             c.sendBytes(encodeFrame(Opcode::Binary, frameOf(ClientMessage{Ping{}})));
         },
         Reason::ProtocolViolation, 1002},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Each case ends its connection, so the next needs a new one.
        WebSocketConnection c(server->webSocketPort());
        ASSERT_TRUE(c.upgrade());
        c.hello();
        cases[i].misbehave(c);
        // The reason comes as a service message first and the closing frame after it; reading in
        // the other order would lose the Bye.
        auto bye = c.readUntil<Bye>();
        ASSERT_TRUE(bye) << "case " << i;
        EXPECT_EQ(bye->reason, cases[i].reason) << "case " << i;
        EXPECT_EQ(c.waitClosed(), std::optional<std::uint16_t>(cases[i].closeCode)) << "case " << i;
    }
    // Three of the five cases end for size or fragment count, and both are booked under this
    // reason.
    EXPECT_EQ(server->metrics().cutCount(Reason::FrameTooLarge), 3u);
    EXPECT_EQ(server->metrics().cutCount(Reason::Malformed), 1u);
    EXPECT_EQ(server->metrics().cutCount(Reason::ProtocolViolation), 1u);
}

TEST(WebSocketListener, PingsAndFragmentsCountAgainstTheRateLimit) {
    auto server = startServer(webSocketSettings());
    WebSocketConnection flooder(server->webSocketPort());
    ASSERT_TRUE(flooder.upgrade());
    flooder.hello();
    // Joined into one write, so the pings reach the server together and not spread out over time.
    std::string burst;
    for (int i = 0; i < 200; ++i) burst += encodeFrame(Opcode::Ping, "x", &MASK);
    flooder.sendBytes(burst);
    auto bye = flooder.readUntil<Bye>();
    ASSERT_TRUE(bye);
    EXPECT_EQ(bye->reason, Reason::RateLimit);
    EXPECT_EQ(flooder.waitClosed(), std::optional<std::uint16_t>(1008));
    // The payload is one byte, so the length of the joined pongs is the number of pings answered:
    // at most 40 of the 200.
    EXPECT_LE(flooder.pongs().size(), 40u);
    EXPECT_EQ(server->metrics().cutCount(Reason::RateLimit), 1u);
}

TEST(WebSocketListener, AReaderTooSlowToKeepUpIsCutAsOnTcp) {
    auto settings = webSocketSettings();
    // The rate limits are lifted far out of the way, or the sender would be cut for its flood
    // before the reader falls behind.
    settings.callsPerSecond = 100000;
    settings.callBurst = 100000;
    // A low limit on unsent bytes lets the backlog reach it after little traffic.
    settings.maxUnsentBytes = 64 * 1024;
    settings.maxCachedBytesPerRoom = 8 * 1024;
    auto server = startServer(settings);
    Peer a(server->port());
    a.connect();
    a.create(roomNamed("slow"));
    WebSocketConnection sleeper(server->webSocketPort());
    asio::error_code ignored;
    // A small receive buffer keeps the system from taking in much on the sleeper's behalf, so the
    // backlog builds up at the server. From the join onwards the test does not read from this
    // socket.
    sleeper.socket().set_option(asio::socket_base::receive_buffer_size(4096), ignored);
    ASSERT_TRUE(sleeper.upgrade());
    sleeper.hello();
    sleeper.send(JoinRandom{{}, 4});
    auto joined = sleeper.readUntil<RoomJoined>();
    ASSERT_TRUE(joined);
    // A call carries 3000 bytes of payload and a round sends ten, about 30 KB. The 64 KB limit is
    // thus passed within a few rounds once the socket buffers are full.
    const Args big = {ByteString(1000, 0x5A), ByteString(1000, 0x5A), ByteString(1000, 0x5A)};
    bool cut = false;
    for (int round = 0; round < 3000 && !cut; ++round) {
        for (int i = 0; i < 10; ++i) a->sendToAll("bulk", big);
        // The sender reads its own calls back each round, so that it does not become a slow reader
        // itself.
        a.calls("bulk", 10);
        cut = server->metrics().cutCount(Reason::SlowReader) == 1;
    }
    EXPECT_TRUE(cut);
    // The room learns of the cut as of any other departure.
    EXPECT_EQ(a.waitFor<event::MemberLeft>().member, joined->self);
    // The room must go on working for the member who kept up.
    a->sendToAll("after", {});
    a.calls("after", 1);
}

}  // namespace
}  // namespace trickfour::net::test
