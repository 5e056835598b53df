/*
 * Drives a Room directly, with no sockets or threads, and checks what it returns and what it
 * sends. Each member is a RecordingSink that the room delivers encoded frames to; the sink decodes
 * them and keeps them in order of arrival. The room tells members apart by sink pointer, so the
 * same sink is used for joining, relaying and leaving. Delivery happens within the call, which
 * lets the tests look at the sinks right after it.
 */
#include <gtest/gtest.h>

#include "net/server/room.h"

namespace trickfour::net::server {
namespace {

// Keeps what a room sends to one member, decoded.
class RecordingSink : public MemberSink {
public:
    // Strips the frame header and decodes the rest as a client would. A frame that does not decode
    // fails the test and is not recorded.
    void deliver(const SharedFrame& frame) override {
        auto m = decodeServerMessage(std::string_view(*frame).substr(FRAME_HEADER_BYTES), Limits{});
        ASSERT_TRUE(m);
        got.push_back(*m);
    }
    // Picks the messages of type M, keeping their order. Tests that care about the order between
    // different types index got directly.
    template <class M>
    std::vector<M> all() const {
        std::vector<M> out;
        for (const auto& m : got)
            if (auto* x = std::get_if<M>(&m)) out.push_back(*x);
        return out;
    }
    std::vector<ServerMessage> got;
};

// Built anew for each test. The room takes 4 members, is visible and open, drops a leaver's cached
// calls, and keeps at most 2 of them.
struct RoomTest : ::testing::Test {
    std::shared_ptr<RecordingSink> a = std::make_shared<RecordingSink>();
    std::shared_ptr<RecordingSink> b = std::make_shared<RecordingSink>();
    std::shared_ptr<RecordingSink> c = std::make_shared<RecordingSink>();
    Room room{RoomOptions{"r", 4, {}, {}, true, true, true}, {2}};

    // Gives a, b and c the numbers 1, 2 and 3; a, as the first to join, is the owner.
    void fill() {
        room.join(a);
        room.join(b);
        room.join(c);
    }
};

TEST_F(RoomTest, NumbersCountFromOneAndTheCreatorOwns) {
    EXPECT_EQ(room.join(a), 1);
    EXPECT_EQ(room.join(b), 2);
    auto joined = b->all<RoomJoined>();
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].self, 2);
    EXPECT_EQ(joined[0].owner, 1);
    EXPECT_EQ(joined[0].members, (std::vector<MemberNumber>{1, 2}));
    // The first join a hears of is 2, so it was not told of its own either.
    EXPECT_EQ(a->all<MemberJoined>().front().member, 2);
    EXPECT_TRUE(b->all<MemberJoined>().empty());  // the joiner is not told of itself
}

TEST_F(RoomTest, OwnerLeavingHandsOverToTheLowestRemainingNumber) {
    fill();
    auto d = std::make_shared<RecordingSink>();
    // d becomes member 4, so two members are left to choose from once 2 and 1 have gone.
    room.join(d);
    room.leave(b.get());  // 2 leaves: not the owner, nothing changes hands
    EXPECT_EQ(room.owner(), 1);
    room.leave(a.get());
    EXPECT_EQ(room.owner(), 3);
    // The others hear the leave first, then the new owner.
    ASSERT_GE(d->got.size(), 2u);
    // std::get throws if the message is of another type, so these two lines check the order as
    // well as the contents.
    EXPECT_EQ(std::get<MemberLeft>(d->got[d->got.size() - 2]).member, 1);
    EXPECT_EQ(std::get<OwnerChanged>(d->got.back()).owner, 3);
    EXPECT_TRUE(a->all<MemberLeft>().size() == 1u);  // only 2's leave: nothing after its own
    EXPECT_EQ(room.memberNumbers(), (std::vector<MemberNumber>{3, 4}));
}

TEST_F(RoomTest, ALeaveIsReportedOnce) {
    fill();
    EXPECT_TRUE(room.leave(b.get()));
    // The sink is no longer a member: the call returns false and the others hear nothing more.
    EXPECT_FALSE(room.leave(b.get()));
    EXPECT_EQ(a->all<MemberLeft>().size(), 1u);
    EXPECT_EQ(c->all<MemberLeft>().size(), 1u);
}

TEST_F(RoomTest, CallsCarryTheRealSenderAndReachTheirTargets) {
    fill();
    // SendCall has no sender field; the room looks the number up from the sink, here 2 for b. A
    // call to all also goes back to its sender.
    EXPECT_EQ(room.relay(b.get(), SendCall{TO_ALL, false, "setTurn", {std::int32_t{5}}}), Reason::None);
    for (auto* sink : {a.get(), b.get(), c.get()}) {
        auto calls = sink->all<Call>();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].sender, 2);
        EXPECT_EQ(calls[0].method, "setTurn");
    }
    EXPECT_EQ(room.relay(c.get(), SendCall{1, false, "initWaitTimer", {std::int32_t{4}}}), Reason::None);
    EXPECT_EQ(a->all<Call>().back().sender, 3);
    // Still 1 from the call to all: the call from 3 to 1 reached neither b nor its own sender.
    EXPECT_EQ(b->all<Call>().size(), 1u);
    EXPECT_EQ(c->all<Call>().size(), 1u);
}

TEST_F(RoomTest, CallsFromOutsideOrToAbsentMembersAreRefused) {
    fill();
    auto stranger = std::make_shared<RecordingSink>();
    EXPECT_EQ(room.relay(stranger.get(), SendCall{TO_ALL, false, "deal", {}}), Reason::NotInRoom);
    EXPECT_TRUE(a->all<Call>().empty());
    // No member has number 9. The refusal comes back twice over, as the return value and as a
    // Refused message to the caller.
    EXPECT_EQ(room.relay(a.get(), SendCall{9, false, "deal", {}}), Reason::TargetNotInRoom);
    ASSERT_EQ(a->all<Refused>().size(), 1u);
    EXPECT_EQ(a->all<Refused>()[0].reason, Reason::TargetNotInRoom);
    EXPECT_EQ(room.relay(a.get(), SendCall{2, true, "deal", {}}),
              Reason::BadOptions);  // only calls to all are kept
}

TEST_F(RoomTest, CachedCallsReachLateJoinersUntilTheirSenderLeaves) {
    room.join(a);
    room.join(b);
    room.relay(a.get(), SendCall{TO_ALL, true, "fromA", {}});
    room.relay(b.get(), SendCall{TO_ALL, true, "fromB", {}});
    EXPECT_EQ(room.relay(b.get(), SendCall{TO_ALL, true, "over", {}}), Reason::CacheFull);  // cap of 2
    // A joiner is sent the cached calls in the order they were made; the refused "over" is not
    // among them.
    room.join(c);
    auto replay = c->all<Call>();
    ASSERT_EQ(replay.size(), 2u);
    EXPECT_EQ(replay[0].method, "fromA");
    EXPECT_EQ(replay[1].method, "fromB");
    // Takes "fromA" out of the cache with its sender, so d is replayed b's call alone.
    room.leave(a.get());
    auto d = std::make_shared<RecordingSink>();
    room.join(d);
    ASSERT_EQ(d->all<Call>().size(), 1u);
    EXPECT_EQ(d->all<Call>()[0].sender, 2);
}

TEST_F(RoomTest, CachedCallsStayWhenTheRoomSaysSo) {
    // The last option is false here, so a's call outlives its leaving and is replayed to c.
    Room keeping{RoomOptions{"k", 4, {}, {}, true, true, false}, {8}};
    keeping.join(a);
    keeping.join(b);
    keeping.relay(a.get(), SendCall{TO_ALL, true, "fromA", {}});
    keeping.leave(a.get());
    keeping.join(c);
    EXPECT_EQ(c->all<Call>().size(), 1u);
}

TEST_F(RoomTest, OnlyTheOwnerChangesVisibility) {
    fill();
    EXPECT_EQ(room.setVisible(b.get(), false), Reason::NotOwner);
    // A refused change leaves the options as they were.
    EXPECT_TRUE(room.options().visible);
    EXPECT_EQ(room.setVisible(a.get(), false), Reason::None);
    EXPECT_FALSE(room.options().visible);
    EXPECT_FALSE(c->all<RoomUpdated>().back().visible);
}

TEST_F(RoomTest, CachedCallsAreBoundByBytesAndByTheSharedBudgetWhichTheyGiveBack) {
    const SendCall big{TO_ALL, true, "big", {ByteString(1000, 1)}};
    // What one cached call is charged: its encoded frame plus a fixed overhead. Sender and
    // arguments match what a will send, so the sizes agree exactly.
    const std::size_t each = frameOf(ServerMessage{Call{1, "big", big.args}}).size() + CACHED_CALL_OVERHEAD;
    struct Case {
        const char* name;
        std::size_t roomBytes;
        std::size_t budget;
        std::size_t fits;
    };
    // In each case one limit is tight and the other is 100 calls wide. Room for 3.5 calls holds 3,
    // as a call is kept whole or not at all; a budget of 2 calls holds 2.
    const std::vector<Case> cases = {
        {"the room's byte limit", 3 * each + each / 2, 100 * each, 3},
        {"the server's budget", 100 * each, 2 * each, 2},
    };
    for (const auto& c : cases) {
        // Declared outside the room's block, since the room keeps a pointer to it and is expected
        // to return its bytes when destroyed.
        StoreBudget budget(c.budget);
        {
            // The count limit of 64 is far above 3, so the byte limits are what stop the loop
            // below.
            Room r{RoomOptions{"b", 4, {}, {}, true, true, true}, {64, c.roomBytes, &budget}};
            r.join(a);
            r.join(b);
            std::size_t kept = 0;
            while (r.relay(a.get(), big) == Reason::None) ++kept;
            EXPECT_EQ(kept, c.fits) << c.name;
            EXPECT_EQ(a->all<Refused>().back().reason, Reason::CacheFull) << c.name;
            EXPECT_EQ(budget.used(), c.fits * each) << c.name;
            r.relay(b.get(), big);  // the room's last place, if any
            r.leave(a.get());       // a's calls go, and their bytes with them
            // At most one call can remain, the one from b.
            EXPECT_LE(budget.used(), each) << c.name;
        }
        EXPECT_EQ(budget.used(), 0u) << c.name;  // a room gone keeps nothing
        // The sink is reused by the next case, which must not see this one's refusals.
        a->got.clear();
    }
}

}  // namespace
}  // namespace trickfour::net::server
