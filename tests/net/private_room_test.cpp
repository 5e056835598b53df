// Private rooms: reached only by name (a table code), never by a random join; joins by name
// that fail count against the connection.
#include <gtest/gtest.h>

#include <set>

#include "net/protocol/table_code.h"
#include "net/server/failed_names.h"
#include "net/server/lobby.h"
#include "net/server/metrics.h"
#include "tests/net/net_test_support.h"

namespace trickfour::net::test {
namespace {

using namespace std::chrono_literals;

RoomOptions privateRoom(int limit = 4) {
    RoomOptions o;
    o.memberLimit = limit;
    o.privateRoom = true;
    o.properties = {{"RT", std::int32_t{1}}};
    o.listedKeys = {"RT"};
    return o;
}

const Properties RT1 = {{"RT", std::int32_t{1}}};

TEST(TableCode, TypedCodesAreReadWhateverTheCaseAndDashes) {
    struct Case {
        const char* typed;
        const char* code;  // empty: refused
    };
    const Case cases[] = {
        {"K7M-2QX", "K7M2QX"},     {"k7m2qx", "K7M2QX"},
        {" k7m - 2qx ", "K7M2QX"}, {"K7M-2Q", ""},
        {"K7M-2QXA", ""},          {"K7M-2Q0", ""},
        {"K7M-2QO", ""},           {"K7M-2Q1", ""},
        {"K7M-2QI", ""},           {"K7M-2QL", ""},
        {"K7M-2Q\xC3\x9F", ""},    {"", ""},
        {"K7M_2QX", ""},           {"------K7M2QX", "K7M2QX"},
    };
    for (const auto& c : cases) {
        auto code = normalizeTableCode(c.typed);
        EXPECT_EQ(code.value_or(""), c.code) << c.typed;
    }
    EXPECT_EQ(groupedTableCode("K7M2QX"), "K7M-2QX");
}

TEST(TableCode, NumbersBecomeDistinctCodesOfTheAlphabet) {
    EXPECT_EQ(tableCodeFrom(0), "222222");
    EXPECT_EQ(tableCodeFrom(TABLE_CODE_SPACE - 1), "ZZZZZZ");
    EXPECT_EQ(tableCodeFrom(TABLE_CODE_SPACE), "222222");
    std::set<std::string> seen;
    for (std::uint64_t n = 0; n < 2000; ++n) {
        const std::string code = tableCodeFrom(n * 7919);
        EXPECT_TRUE(isTableCode(code)) << code;
        seen.insert(code);
    }
    EXPECT_EQ(seen.size(), 2000u);
    for (char c : std::string_view("01ILO")) EXPECT_EQ(TABLE_CODE_ALPHABET.find(c), std::string_view::npos);
}

TEST(FailedNames, MoreThanTheAllowedWithinAMinuteIsRefusedAndOldFailuresAreForgotten) {
    server::FailedNames failed(10);
    const auto t0 = server::FailedNames::Clock::time_point{};
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(failed.note(t0 + std::chrono::seconds(i)));
    EXPECT_FALSE(failed.note(t0 + 59s));
    server::FailedNames spread(10);
    for (int i = 0; i < 30; ++i) EXPECT_TRUE(spread.note(t0 + std::chrono::seconds(7 * i))) << i;
}

TEST(PrivateLobby, RandomJoinsNeverLandInAPrivateRoomBesideAHundred) {
    server::Lobby lobby(1000, 16);
    std::set<const server::RoomHandle*> privateRooms;
    for (int i = 0; i < 100; ++i) {
        RoomOptions o = privateRoom();
        o.name = tableCodeFrom(static_cast<std::uint64_t>(i));
        auto room = std::make_shared<server::RoomHandle>();
        ASSERT_EQ(lobby.create("v", o, room), Reason::None);
        EXPECT_FALSE(o.visible);
        privateRooms.insert(room.get());
    }
    RoomOptions open = privateRoom();
    open.privateRoom = false;
    auto publicRoom = std::make_shared<server::RoomHandle>();
    ASSERT_EQ(lobby.create("v", open, publicRoom), Reason::None);
    int joined = 0;
    for (int i = 0; i < 400; ++i) {
        auto room = lobby.joinRandom("v", i % 2 ? RT1 : Properties{}, 4);
        if (!room) continue;
        ++joined;
        EXPECT_FALSE(privateRooms.count(room.get()));
    }
    EXPECT_EQ(joined, 3);  // the public room's three free seats, nothing else
    Reason why = Reason::None;
    EXPECT_TRUE(lobby.joinByName("v", tableCodeFrom(5), why));
    EXPECT_EQ(why, Reason::None);
}

TEST(PrivateLobby, AJoinByNameSaysWhyItFindsNoSeat) {
    server::Lobby lobby(10, 16);
    RoomOptions pair = privateRoom(2);
    pair.name = "PAIR22";
    auto room = std::make_shared<server::RoomHandle>();
    ASSERT_EQ(lobby.create("v", pair, room), Reason::None);
    Reason why = Reason::None;
    EXPECT_FALSE(lobby.joinByName("v", "NOSUCH", why));
    EXPECT_EQ(why, Reason::NoSuchRoom);
    EXPECT_FALSE(lobby.joinByName("w", "PAIR22", why));  // another version's
    EXPECT_EQ(why, Reason::NoSuchRoom);
    EXPECT_EQ(lobby.joinByName("v", "PAIR22", why), room);
    EXPECT_FALSE(lobby.joinByName("v", "PAIR22", why));
    EXPECT_EQ(why, Reason::RoomFull);
    lobby.release(room.get());
    lobby.setOpen(room.get(), false);
    EXPECT_FALSE(lobby.joinByName("v", "PAIR22", why));
    EXPECT_EQ(why, Reason::RoomClosed);
}

struct PrivateServer : ::testing::Test {
    std::unique_ptr<server::Server> server = startServer();
    std::uint16_t port() const { return server->port(); }
};

TEST_F(PrivateServer, APrivateRoomGetsACodeAndIsReachedOnlyByIt) {
    Peer owner(port()), friendly(port()), stranger(port());
    owner.connect();
    owner.create(privateRoom());
    const RoomOptions& made = owner->room()->options;
    EXPECT_TRUE(isTableCode(made.name)) << made.name;
    EXPECT_TRUE(made.privateRoom);
    EXPECT_FALSE(made.visible);
    stranger.connect();
    EXPECT_FALSE(stranger.joinRandom(RT1, 4));
    friendly.connect();
    ASSERT_EQ(friendly.joinByName(made.name), Reason::None);
    EXPECT_EQ(friendly->room()->options.name, made.name);
    EXPECT_EQ(owner.waitFor<event::MemberJoined>().member, 2);
    // It cannot be made visible.
    owner->setRoomVisible(true);
    EXPECT_EQ(owner.waitFor<event::Refused>().reason, Reason::BadOptions);
    EXPECT_FALSE(stranger.joinRandom(RT1, 4));
    // A second private room gets another code.
    Peer other(port());
    other.connect();
    other.create(privateRoom());
    EXPECT_NE(other->room()->options.name, made.name);
}

TEST_F(PrivateServer, AWrongCodeAFullTableAndAStartedTableEachSayWhy) {
    Peer owner(port()), second(port()), late(port());
    owner.connect();
    owner.create(privateRoom(2));
    const std::string code = owner->room()->options.name;
    second.connect();
    late.connect();
    EXPECT_EQ(late.joinByName("ZZZZZZ" == code ? "YYYYYY" : "ZZZZZZ"), Reason::NoSuchRoom);
    ASSERT_EQ(second.joinByName(code), Reason::None);
    EXPECT_EQ(late.joinByName(code), Reason::RoomFull);
    second->leaveRoom();
    second.waitFor<event::JoinedLobby>();
    owner->setRoomOpen(false);
    owner.waitFor<event::RoomUpdated>();
    EXPECT_EQ(late.joinByName(code), Reason::RoomClosed);
    // Still in the lobby, still connected: each failure was only counted.
    EXPECT_TRUE(late->inLobby());
    EXPECT_EQ(owner->members(), (std::vector<MemberNumber>{1}));
}

TEST_F(PrivateServer, ElevenFailedCodesInAMinuteCutTheConnectionAndOnlyIt) {
    Peer owner(port()), guesser(port());
    owner.connect();
    owner.create(privateRoom());
    guesser.connect();
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(guesser.joinByName(tableCodeFrom(static_cast<std::uint64_t>(i) * 104729)),
                  Reason::NoSuchRoom)
            << i;
    EXPECT_TRUE(guesser->isConnected());
    guesser->joinRoomByName("GUESS2");
    auto lost = guesser.waitFor<event::ConnectionLost>();
    EXPECT_NE(lost.reason.find(reasonText(Reason::TooManyGuesses)), std::string::npos) << lost.reason;
    EXPECT_EQ(server->metrics().cutCount(Reason::TooManyGuesses), 1u);
    owner->sendToAll("still", {});
    EXPECT_EQ(owner.calls("still", 1).size(), 1u);
}

TEST_F(PrivateServer, BadJoinsByNameAreRefusedWithTheirReason) {
    // Before Hello: a protocol violation, as any request.
    {
        RawConnection raw(port());
        raw.send(JoinByName{"K7M2QX"});
        auto bye = raw.readUntil<Bye>();
        ASSERT_TRUE(bye);
        EXPECT_EQ(bye->reason, Reason::ProtocolViolation);
    }
    // A name past the name limit (10,000 bytes) is malformed.
    {
        RawConnection raw(port());
        raw.hello();
        raw.send(JoinByName{std::string(10000, 'K')});
        auto bye = raw.readUntil<Bye>();
        ASSERT_TRUE(bye);
        EXPECT_EQ(bye->reason, Reason::Malformed);
    }
    // Wrong length or alphabet, or control characters: simply no such room.
    Peer peer(port());
    peer.connect();
    for (const char* name : {"K7M", "K7M2QX7", "k7m2qx", "O0O0O0", "\x01\x02\x03\x04\x05\x06"})
        EXPECT_EQ(peer.joinByName(name), Reason::NoSuchRoom) << name;
    // While in a room: not in the lobby, and not counted as a guess.
    RawConnection member(port());
    member.hello();
    member.send(CreateRoom{privateRoom()});
    ASSERT_TRUE(member.readUntil<RoomJoined>());
    for (int i = 0; i < 12; ++i) {
        member.send(JoinByName{"ZZZZZZ"});
        auto failed = member.readUntil<JoinFailed>();
        ASSERT_TRUE(failed) << i;
        EXPECT_EQ(failed->reason, Reason::NotInLobby);
    }
    EXPECT_TRUE(peer->isConnected());
    EXPECT_EQ(server->roomCount(), 1u);
}

}  // namespace
}  // namespace trickfour::net::test
