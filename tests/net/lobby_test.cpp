/*
 * Checks how the lobby counts seats and picks rooms, with bare RoomHandles in place of running
 * rooms. A create seats the creator, a successful joinRandom takes one more seat and a release
 * gives one back, so the expected results follow from counting seats since the create. Rooms are
 * told apart by handle pointer. The options are named variables because create writes a made-up
 * name into them when theirs is empty.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "net/server/lobby.h"

namespace trickfour::net::server {
namespace {

std::shared_ptr<RoomHandle> handle() {
    return std::make_shared<RoomHandle>();
}

// "secret" is set but not listed, to show that filters see listed keys alone. The name stays
// empty, so several of these can live in one lobby without a clash.
RoomOptions listed(int limit = 4) {
    RoomOptions o;
    o.memberLimit = limit;
    o.properties = {{"RT", std::int32_t{1}}, {"secret", std::int32_t{7}}};
    o.listedKeys = {"RT"};
    return o;
}

TEST(Lobby, RandomJoinFollowsTheFilters) {
    struct Case {
        const char* name;
        std::string version;
        Properties expected;
        int limit;
        bool found;
    };
    // Each row that must fail departs from the first row in one respect, so a wrong result points
    // at one filter.
    const std::vector<Case> cases = {
        {"listed property equal", "v1.6", {{"RT", std::int32_t{1}}}, 4, true},
        {"no filter", "v1.6", {}, 4, true},
        {"listed property differs", "v1.6", {{"RT", std::int32_t{2}}}, 4, false},
        {"same value, other type", "v1.6", {{"RT", true}}, 4, false},
        {"property set but not listed", "v1.6", {{"secret", std::int32_t{7}}}, 4, false},
        {"other member limit", "v1.6", {{"RT", std::int32_t{1}}}, 3, false},
        {"other version", "v1.1", {{"RT", std::int32_t{1}}}, 4, false},
    };
    for (const auto& c : cases) {
        // A new lobby for each row, as a join that succeeds takes a seat. The arguments are the
        // most rooms and the highest member limit.
        Lobby lobby(10, 16);
        RoomOptions o = listed();
        ASSERT_EQ(lobby.create("v1.6", o, handle()), Reason::None);
        EXPECT_EQ(lobby.joinRandom(c.version, c.expected, c.limit) != nullptr, c.found) << c.name;
    }
}

TEST(Lobby, FullClosedAndInvisibleRoomsAreNotOffered) {
    Lobby lobby(10, 16);
    auto room = handle();
    RoomOptions o = listed(2);
    ASSERT_EQ(lobby.create("v", o, room), Reason::None);
    EXPECT_EQ(lobby.joinRandom("v", {}, 2), room);
    EXPECT_EQ(lobby.joinRandom("v", {}, 2), nullptr);  // two of two seats taken
    // The joiner's seat is free again, so from here a refusal can come only from the open or
    // visible flag.
    lobby.release(room.get());
    lobby.setOpen(room.get(), false);
    EXPECT_EQ(lobby.joinRandom("v", {}, 2), nullptr);
    // Opened again before it is hidden, so that each flag is tested alone.
    lobby.setOpen(room.get(), true);
    lobby.setVisible(room.get(), false);
    EXPECT_EQ(lobby.joinRandom("v", {}, 2), nullptr);
    lobby.setVisible(room.get(), true);
    // The seat was free all along: the two refusals above were due to the flags.
    EXPECT_EQ(lobby.joinRandom("v", {}, 2), room);
}

TEST(Lobby, TheOldestMatchingRoomIsFilledFirst) {
    Lobby lobby(10, 16);
    auto older = handle(), newer = handle();
    RoomOptions a = listed(), b = listed();
    lobby.create("v", a, older);
    lobby.create("v", b, newer);
    EXPECT_EQ(lobby.joinRandom("v", {}, 4), older);
}

// Changes a listed property, so rooms with different values answer to different filters.
RoomOptions withRt(int rt) {
    RoomOptions o = listed();
    o.properties["RT"] = std::int32_t{rt};
    return o;
}

TEST(Lobby, TheOldestMatchingRoomIsFoundAmongRoomsOfDifferentListings) {
    Lobby lobby(10, 16);
    auto oldest = handle(), other = handle(), newest = handle();
    RoomOptions a = withRt(1), b = withRt(2), c = withRt(1);
    lobby.create("v", a, oldest);
    lobby.create("v", b, other);
    lobby.create("v", c, newest);
    EXPECT_EQ(lobby.joinRandom("v", {{"RT", std::int32_t{2}}}, 4), other);
    // `oldest` has its creator and takes three joins here, which fills its four seats.
    EXPECT_EQ(lobby.joinRandom("v", {}, 4), oldest);
    EXPECT_EQ(lobby.joinRandom("v", {}, 4), oldest);
    EXPECT_EQ(lobby.joinRandom("v", {}, 4), oldest);  // now full
    EXPECT_EQ(lobby.joinRandom("v", {}, 4), other);   // older than `newest`
    // `oldest` is full and `other` has RT 2, so the newest room is the one left that matches.
    EXPECT_EQ(lobby.joinRandom("v", {{"RT", std::int32_t{1}}}, 4), newest);
    // A seat given back makes the oldest room the first choice again; a room gone is never offered.
    lobby.release(oldest.get());
    EXPECT_EQ(lobby.joinRandom("v", {{"RT", std::int32_t{1}}}, 4), oldest);
    // `other` holds three seats: its creator, the RT 2 join and the unfiltered one. Three releases
    // empty it, and the room ends.
    for (int i = 0; i < 3; ++i) lobby.release(other.get());
    EXPECT_EQ(lobby.joinRandom("v", {{"RT", std::int32_t{2}}}, 4), nullptr);
}

TEST(Lobby, ARoomThatHasGivenOutItsLastMemberNumberIsNoLongerOffered) {
    Lobby lobby(10, 16, /*lastMemberNumber=*/3);
    auto room = handle();
    RoomOptions o = listed();
    lobby.create("v", o, room);                     // member 1
    EXPECT_EQ(lobby.joinRandom("v", {}, 4), room);  // 2
    // Gives the seat back but not the number: the next joiner gets 3, not 2 again.
    lobby.release(room.get());
    EXPECT_EQ(lobby.joinRandom("v", {}, 4), room);  // 3
    lobby.release(room.get());
    EXPECT_EQ(lobby.joinRandom("v", {}, 4), nullptr);  // seats are free, numbers are not
    // No longer offered does not mean gone: the creator still holds a seat.
    EXPECT_EQ(lobby.roomCount(), 1u);
}

TEST(Lobby, TwoJoinsNeverTakeTheSameLastSeat) {
    Lobby lobby(10, 16);
    auto room = handle();
    RoomOptions o = listed(4);
    lobby.create("v", o, room);
    std::atomic<int> seated{0};
    std::vector<std::thread> joiners;
    // Sixteen threads race for three free seats. If the check for a seat and the taking of it were
    // separate steps, two could get the last one.
    for (int i = 0; i < 16; ++i)
        joiners.emplace_back([&] {
            if (lobby.joinRandom("v", {}, 4)) ++seated;
        });
    for (auto& t : joiners) t.join();
    EXPECT_EQ(seated.load(), 3);  // the creator holds the fourth
}

TEST(Lobby, NamesAreUniquePerVersionAndRoomsEndWithTheirLastSeat) {
    Lobby lobby(2, 16);
    auto first = handle();
    RoomOptions a = listed();
    a.name = "TeskRoom1";
    // Copied before the create, which may change the options it is given.
    RoomOptions same = a;
    RoomOptions otherVersion = a;
    EXPECT_EQ(lobby.create("v", a, first), Reason::None);
    EXPECT_EQ(lobby.create("v", same, handle()), Reason::NameTaken);
    EXPECT_EQ(lobby.create("w", otherVersion, handle()), Reason::None);
    RoomOptions third = listed();
    // Unnamed, so its name cannot be the cause: the two rooms under "v" and "w" have reached the
    // cap of 2.
    EXPECT_EQ(lobby.create("v", third, handle()), Reason::TooManyRooms);
    lobby.joinRandom("v", {}, 4);
    EXPECT_FALSE(lobby.release(first.get()));
    // True marks the release of the last seat, when the room ends. Its name and its place under
    // the cap are free again, which the create below relies on.
    EXPECT_TRUE(lobby.release(first.get()));
    EXPECT_EQ(lobby.roomCount(), 1u);
    RoomOptions again = listed();
    again.name = "TeskRoom1";
    EXPECT_EQ(lobby.create("v", again, handle()), Reason::None);
}

TEST(Lobby, EmptyNamesAreReplacedAndBadLimitsRefused) {
    Lobby lobby(10, 4);
    RoomOptions unnamed = listed();
    ASSERT_EQ(lobby.create("v", unnamed, handle()), Reason::None);
    EXPECT_FALSE(unnamed.name.empty());
    // Just outside the range on both sides: this lobby allows at most 4 members.
    RoomOptions zero = listed(0), big = listed(5);
    EXPECT_EQ(lobby.create("v", zero, handle()), Reason::BadOptions);
    EXPECT_EQ(lobby.create("v", big, handle()), Reason::BadOptions);
}

}  // namespace
}  // namespace trickfour::net::server
