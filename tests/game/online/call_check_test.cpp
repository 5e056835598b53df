/*
 * Tests the judgement of calls received from the members of an online room. checkReceivedCall
 * takes a call and a read-only view of the table, and answers with an empty string for a call to
 * be taken or with the reason for its refusal. The helpers build calls from a sender, a method
 * name and serialised arguments, while a fake view supplies the state of the match, which each
 * test sets through plain fields before judging. The tables of cases use a fresh view for every
 * row; the other tests change one view step by step, so their order matters. The last test covers
 * the check of a card order by itself.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "game/online/call_check.h"
#include "game/online/identity_bytes.h"
#include "game/online/online_calls.h"
#include "game/online/room_order.h"

using namespace game;
namespace net = trickfour::net;

namespace {

// A table seen from member 20's device: members 10 (owner), 20, 30, 40 at seats 3, 0, 1, 2.
struct FakeTable : OnlineTableView {
    // Makes member 20 the local one and member 10 the owner. The room's list of members starts
    // with the owner, whereas the seats start with the local member, so a place in one list is not
    // a place in the other.
    FakeTable() { room.joined(20, 10, {10, 20, 30, 40}); }
    RoomOrder room;  // the owner and members at the judged call's place in the room's order
    // The index is the seat: member 20 sits at seat 0, member 30 at seat 1, member 40 at seat 2
    // and the owner at seat 3.
    std::vector<MemberNumber> seatMembers{20, 30, 40, 10};
    std::array<bool, 4> connected{true, true, true, true};
    // Together the defaults describe the middle of a trick: everyone is seated, the deal runs, all
    // bids are in and one card lies on the table. A test changes only what its case needs.
    bool seated = true, dealRunning = true, unscored = true, over = false;
    std::array<bool, 4> bid{true, true, true, true};
    // -1 stands for no announced suit and no trick winner yet.
    int turn = 1, trick = 1, announced = -1, winner = -1;  // seat 1 follows a card
    std::array<bool, 4> played{};
    bool empty = false;
    // The cards seat `turn` may play, as suit * 100 + rank.
    std::vector<int> playable{205, 214};

    MemberNumber roomOwner() const override { return room.owner; }
    MemberNumber localMember() const override { return room.self; }
    std::vector<MemberNumber> roomMembers() const override { return room.members; }
    bool isSeated() const override { return seated; }
    // A member without a seat, such as 99 or 77 in the cases below, gives -1, which the check has
    // to turn into a refusal before using it as a seat.
    int seatOfMember(MemberNumber m) const override {
        for (int s = 0; s < 4; ++s)
            if (seatMembers[static_cast<std::size_t>(s)] == m) return s;
        return -1;
    }
    // Indexes without a range check, as do the other per-seat answers, so the seat must be 0 to 3.
    MemberNumber memberOfSeat(int s) const override { return seatMembers[static_cast<std::size_t>(s)]; }
    bool isSeatConnected(int s) const override { return connected[static_cast<std::size_t>(s)]; }
    bool isDealRunning() const override { return dealRunning; }
    bool isDealUnscored() const override { return unscored; }
    bool isMatchOver() const override { return over; }
    bool hasBid(int s) const override { return bid[static_cast<std::size_t>(s)]; }
    int turnSeat() const override { return turn; }
    int trickSize() const override { return trick; }
    bool hasPlayedInTrick(int s) const override { return played[static_cast<std::size_t>(s)]; }
    int announcedSuit() const override { return announced; }
    // Stands in for the hand and the rules at once: suit 2 with rank 14 becomes 214, which is in
    // the list, while suit 0 with rank 2 becomes 2, which is not. A seat other than the one in
    // turn may play nothing.
    bool mayPlay(int s, int suit, int rank) const override {
        return s == turn && std::find(playable.begin(), playable.end(), suit * 100 + rank) != playable.end();
    }
    int trickWinner() const override { return winner; }
    bool handsEmpty() const override { return empty; }
    // A private table's count after its game.
    bool privateTable = false, rematchOpen = false;
    // Holds the members who pressed, in the table's order; an owner's start is compared with this
    // list.
    std::vector<MemberNumber> rematchIn;
    bool isPrivateTable() const override { return privateTable; }
    bool isRematchOpen() const override { return rematchOpen; }
    std::vector<MemberNumber> rematchMembers() const override { return rematchIn; }
};

// The serialised form of a single identity. It is not interchangeable with a list holding one
// identity: the cases below refuse each where the other is due.
net::ByteString id(MemberNumber m) {
    return ObjectToByteArray(SerializedPlayer{m});
}
net::ByteString seatsList(std::vector<MemberNumber> ms) {
    IdentityList l;
    for (auto m : ms) l.push_back({m});
    return ObjectToByteArray(l);
}
// The cards 0 to 51 in ascending order, the simplest valid order. Every call returns a new vector,
// so a test can spoil its own copy.
std::vector<std::int32_t> order() {
    std::vector<std::int32_t> v(52);
    std::iota(v.begin(), v.end(), 0);
    return v;
}
// The sender is given apart from any identity in the arguments, which lets a case have one member
// speak for another's seat.
net::event::CallReceived callOf(MemberNumber sender, std::string_view method, net::Args args) {
    return {sender, std::string(method), std::move(args)};
}

}  // namespace

// Takes one table through a trick, the deal's end, the scoring and the wait before the seating.
// The changes stay in force from step to step, so a call moved elsewhere would be judged against
// another state.
TEST(ReceivedCallCheck, CallsByTheRulesPass) {
    FakeTable t;
    // Member 30 holds seat 1, whose turn it is, and suit 2 with rank 14 is code 214 in the
    // playable list.
    EXPECT_EQ(checkReceivedCall(callOf(30, call::ON_CARD_DROPPED, {id(30), 2, 14}), t), "");  // a follow
    // The owner, for a seat still connected whose count and margin ran out: first in the room's
    // order counts.
    EXPECT_EQ(checkReceivedCall(callOf(10, call::ON_CARD_DROPPED, {id(30), 2, 14}), t), "");
    // Takes back the bid of seat 2, member 40's, as its call would otherwise be refused as a
    // second bid.
    t.bid[2] = false;
    EXPECT_EQ(checkReceivedCall(callOf(40, call::ON_PLAYER_BIDDING_COMPLETE, {id(40), 8}), t), "");
    t.bid[2] = true;
    EXPECT_EQ(checkReceivedCall(callOf(10, call::SET_TURN, {id(30)}), t), "");
    // 12 is an accepted avatar number; the table of refusals below has 13 turned down.
    EXPECT_EQ(checkReceivedCall(callOf(30, call::ON_UPDATE_PLAYER_PROFILE,
                                       {id(30), 12, true, std::string(), std::string("Guest_4")}),
                                t),
              "");
    t.dealRunning = false;  // played out, not yet scored
    // A deal that is played out leaves no cards in the hands and none in the trick, so all three
    // fields change together.
    t.empty = true;
    t.trick = 0;
    EXPECT_EQ(checkReceivedCall(callOf(10, call::ON_NEW_ROUND, {order()}), t), "");
    // This flag alone separates the deal end from the next step: with it still set, the cases
    // below refuse both a deal and a hand-over to bots.
    t.unscored = false;  // scored
    EXPECT_EQ(checkReceivedCall(callOf(10, call::DEAL, {seatsList({10, 20, 30, 40})}), t), "");
    EXPECT_EQ(checkReceivedCall(callOf(10, call::ON_CONTINUE_WITH_BOTS, {}), t), "");
    // Only the seating is undone, which is enough for the two calls of the waiting time to be
    // taken.
    t.seated = false;
    EXPECT_EQ(checkReceivedCall(callOf(10, call::INIT_WAIT_TIMER, {4}), t), "");
    EXPECT_EQ(checkReceivedCall(
                  callOf(10, call::CANCEL_WAIT_TIMER, {order(), net::MemberNumbers{{10, 20, 30, 40}}}), t),
              "");
}

// Each row pairs one wrong call with the state it arrives in and the reason expected, so a call
// refused for some other reason fails as well.
TEST(ReceivedCallCheck, ForgedAndMalformedCallsAreRefusedForTheirReason) {
    auto badOrder = order();
    // Now 0 appears twice and 51 is missing, while the length is still 52, so a test of the length
    // alone would not notice.
    badOrder[51] = 0;
    // The table each row is judged against: a follow of seat 1 in a running deal, a deal played
    // out and not scored, a deal scored, or the wait before the seating.
    enum class At { Follow, PlayedOut, Scored, Waiting };
    struct Row {
        const char* what;
        At at;
        net::event::CallReceived call;
        const char* reason;  // a part of the refusal's text
    };
    // Some rows depend on what a call carries. The suit call names no seat and is judged for the
    // seat in turn, so member 40 is refused on behalf of member 30. The owner may play a card for
    // another seat, as the test above shows, but may not change that seat's profile.
    const Row rows[] = {
        {"unknown method", At::Follow, callOf(10, "dropTable", {}), "an unknown method name"},
        {"wrong argument type", At::Follow, callOf(10, call::SET_TURN, {std::int32_t{30}}),
         "arguments (int32) where (bytes) are expected"},
        {"missing argument", At::Follow, callOf(30, call::ON_CARD_DROPPED, {id(30), 2}),
         "where (bytes, int32"},
        {"extra argument", At::Scored, callOf(10, call::ON_CONTINUE_WITH_BOTS, {true}), "arguments (bool)"},
        {"non-owner setTurn", At::Follow, callOf(30, call::SET_TURN, {id(30)}), "who is not the room owner"},
        {"non-owner new round", At::PlayedOut, callOf(40, call::ON_NEW_ROUND, {order()}),
         "who is not the room owner"},
        {"play for another seat", At::Follow, callOf(40, call::ON_CARD_DROPPED, {id(30), 2, 14}),
         "a call for the seat of member 30 from another member"},
        {"the owner's profile for another seat", At::Follow,
         callOf(10, call::ON_UPDATE_PLAYER_PROFILE, {id(30), 3, true, std::string(), std::string("x")}),
         "a call for the seat of member 30 from another member"},
        {"play out of turn", At::Follow, callOf(40, call::ON_CARD_DROPPED, {id(40), 2, 14}),
         "a play for seat 2, whose turn it is not"},
        {"card not in hand", At::Follow, callOf(30, call::ON_CARD_DROPPED, {id(30), 0, 2}),
         "a card the seat does not hold or may not play"},
        {"rank out of range", At::Follow, callOf(30, call::ON_CARD_DROPPED, {id(30), 2, 15}),
         "a card of suit 2 and rank 15"},
        {"undecodable identity", At::Follow,
         callOf(30, call::ON_CARD_DROPPED, {net::ByteString{1, 2, 3}, 2, 14}), "not one seat identity"},
        {"a list where one seat is due", At::Follow,
         callOf(30, call::ON_CARD_DROPPED, {seatsList({30}), 2, 14}), "not one seat identity"},
        {"identity of nobody seated", At::Follow, callOf(30, call::ON_CARD_DROPPED, {id(99), 2, 14}),
         "member 99, who holds no seat"},
        {"bid of 0", At::Follow, callOf(30, call::ON_PLAYER_BIDDING_COMPLETE, {id(30), 0}), "a bid of 0"},
        {"bid of 99", At::Follow, callOf(30, call::ON_PLAYER_BIDDING_COMPLETE, {id(30), 99}), "a bid of 99"},
        {"second bid", At::Follow, callOf(30, call::ON_PLAYER_BIDDING_COMPLETE, {id(30), 3}),
         "a second bid for seat 1"},
        {"bid after the deal", At::Scored, callOf(30, call::ON_PLAYER_BIDDING_COMPLETE, {id(30), 3}),
         "a bid outside a deal"},
        {"setSuit from a seat not in turn", At::Follow, callOf(40, call::SET_SUIT, {std::int32_t{2}}),
         "a call for the seat of member 30 from another member"},
        {"avatar 13", At::Follow,
         callOf(30, call::ON_UPDATE_PLAYER_PROFILE, {id(30), 13, true, std::string(), std::string("x")}),
         "an avatar number of 13"},
        {"profile for another member's seat", At::Follow,
         callOf(30, call::ON_UPDATE_PLAYER_PROFILE, {id(40), 3, true, std::string(), std::string("x")}),
         "a call for the seat of member 40 from another member"},
        {"deal mid-deal", At::Follow, callOf(10, call::DEAL, {seatsList({10, 20, 30, 40})}),
         "a deal before the last deal was scored"},
        {"deal before the deal end", At::PlayedOut, callOf(10, call::DEAL, {seatsList({10, 20, 30, 40})}),
         "a deal before the last deal was scored"},
        {"trick taken early", At::Follow, callOf(10, call::ON_TAKE_THE_TRICK, {id(30)}),
         "a trick taken before it is full"},
        {"wait count after seating", At::Follow, callOf(10, call::INIT_WAIT_TIMER, {4}),
         "a wait count after the seating"},
        {"hand-over mid-deal", At::Follow, callOf(10, call::ON_CONTINUE_WITH_BOTS, {}),
         "a hand-over to bots in the middle of a deal"},
        {"hand-over before the deal end", At::PlayedOut, callOf(10, call::ON_CONTINUE_WITH_BOTS, {}),
         "a hand-over to bots in the middle of a deal"},
        {"new round mid-deal", At::Follow, callOf(10, call::ON_NEW_ROUND, {order()}),
         "a deal end with cards still in play"},
        {"a second deal end", At::Scored, callOf(10, call::ON_NEW_ROUND, {order()}),
         "a deal end with no deal to score"},
        {"bad card order at the deal end", At::PlayedOut, callOf(10, call::ON_NEW_ROUND, {badOrder}),
         "a card order that is not a permutation"},
        {"deal for three seats", At::Scored, callOf(10, call::DEAL, {seatsList({10, 20, 30})}),
         "a deal for 3 seats"},
        {"deal naming a seat twice", At::Scored, callOf(10, call::DEAL, {seatsList({10, 20, 30, 30})}),
         "a deal naming a seat twice"},
        {"deal of one identity", At::Scored, callOf(10, call::DEAL, {id(10)}),
         "not a list of seat identities"},
        {"seating with a bad card order", At::Waiting,
         callOf(10, call::CANCEL_WAIT_TIMER, {badOrder, net::MemberNumbers{{10, 20, 30, 40}}}),
         "a card order that is not a permutation"},
        {"seating without this device", At::Waiting,
         callOf(10, call::CANCEL_WAIT_TIMER, {order(), net::MemberNumbers{{10, 30, 40, 50}}}),
         "a member list without this device"},
        {"wait count of 0", At::Waiting, callOf(10, call::INIT_WAIT_TIMER, {0}), "a wait count of 0"},
        {"turn before the seating", At::Waiting, callOf(10, call::SET_TURN, {id(30)}),
         "a match call before the seating"},
    };
    for (const Row& row : rows) {
        // A new table for every row, so that no row inherits the state set for the one before it.
        FakeTable t;
        if (row.at == At::PlayedOut || row.at == At::Scored) {
            t.dealRunning = false;
            t.empty = true;
            t.trick = 0;
            // Played out and scored differ in this flag only; the rest of the state is the same.
            t.unscored = row.at == At::PlayedOut;
        }
        // The other fields keep their mid-trick values, so the missing seating has to be what
        // decides these rows.
        if (row.at == At::Waiting) t.seated = false;
        const std::string why = checkReceivedCall(row.call, t);
        // Looks for a part of the text, since some reasons go on to name argument types or
        // members. A call wrongly taken gives an empty string, in which no reason is found, and so
        // fails too.
        EXPECT_NE(why.find(row.reason), std::string::npos) << row.what << ": refused for \"" << why << "\"";
    }
    FakeTable over;
    // The last deal must count as finished and scored, or the refusal would be for a deal before
    // the scoring and not for the end of the game. The text is compared in full.
    over.dealRunning = over.unscored = false;
    over.over = true;
    EXPECT_EQ(checkReceivedCall(callOf(10, call::DEAL, {seatsList({10, 20, 30, 40})}), over),
              "a deal after the game's last deal");
}

// After a private table's game: a press of "Play again" from each person at a seat, once, while the
// next game is open; the owner's start of the next game names exactly who is in, in the table's order.
TEST(ReceivedCallCheck, RematchPressesAndTheOwnersStartAreJudgedByWhoIsIn) {
    auto badOrder = order();
    // Now 1 appears twice and 0 is missing.
    badOrder[0] = 1;
    enum class At { Open, RandomRoom, MidGame, Settled };
    struct Row {
        const char* what;
        At at;
        net::event::CallReceived call;
        const char* reason;  // empty: taken
    };
    // Builds the owner's start from the people who are in and the card order. The sender stays a
    // parameter so that a row can let another member try it.
    const auto start = [](MemberNumber sender, std::vector<MemberNumber> in,
                          std::vector<std::int32_t> cards) {
        return callOf(sender, call::ON_REMATCH_START, {std::move(cards), net::MemberNumbers{std::move(in)}});
    };
    // The three wrong lists fail in two ways. {20} is refused for having fewer than two people,
    // before it is compared with who is in. {20, 30, 40} and {40, 20} are long enough and fail
    // that comparison, the second by its order alone.
    const Row rows[] = {
        {"a press", At::Open, callOf(30, call::ON_REMATCH, {}), ""},
        {"the owner's start with who is in", At::Open, start(10, {20, 40}, order()), ""},
        {"a second press", At::Open, callOf(40, call::ON_REMATCH, {}), "a second rematch from member 40"},
        {"a press from nobody at the table", At::Open, callOf(77, call::ON_REMATCH, {}),
         "member 77, who holds no seat"},
        {"a press with an argument", At::Open, callOf(30, call::ON_REMATCH, {true}), "arguments (bool)"},
        {"a press in a random room", At::RandomRoom, callOf(30, call::ON_REMATCH, {}), "a random room"},
        {"a press during a game", At::MidGame, callOf(30, call::ON_REMATCH, {}), "before the game's end"},
        {"a late press", At::Settled, callOf(30, call::ON_REMATCH, {}), "after the next game was settled"},
        {"a start from another member", At::Open, start(30, {20, 40}, order()), "who is not the room owner"},
        {"a start leaving out one who is in", At::Open, start(10, {20}, order()), "fewer than two people"},
        {"a start naming one who is not in", At::Open, start(10, {20, 30, 40}, order()),
         "not who pressed Play again"},
        {"a start in another order", At::Open, start(10, {40, 20}, order()), "not who pressed Play again"},
        {"a start with a bad card order", At::Open, start(10, {20, 40}, badOrder), "not a permutation"},
        {"a second start", At::Settled, start(10, {20, 40}, order()), "after the next game was settled"},
        {"a start during a game", At::MidGame, start(10, {20, 40}, order()), "before the game's end"},
    };
    for (const Row& row : rows) {
        FakeTable t;
        t.privateTable = row.at != At::RandomRoom;
        // No deal is running and the last one is scored in every row, so the state of a deal
        // cannot be the cause of a refusal.
        t.dealRunning = t.unscored = false;
        t.empty = true;
        t.trick = 0;
        t.over = row.at != At::MidGame;
        // The random room keeps this open, so that only the kind of room can refuse the press. In
        // the middle of a game it is closed as well, yet the reason expected there is the missing
        // game end, so that has to be tested before the settling.
        t.rematchOpen = row.at == At::Open || row.at == At::RandomRoom;
        t.rematchIn = {20, 40};  // in the seating order: members 20 and 40 pressed
        const std::string why = checkReceivedCall(row.call, t);
        // An empty reason would be found at the start of any text, so the rows that must be taken
        // need an exact comparison.
        if (*row.reason == '\0')
            EXPECT_EQ(why, "") << row.what;
        else
            EXPECT_NE(why.find(row.reason), std::string::npos)
                << row.what << ": refused for \"" << why << "\"";
    }
}

// Each call is judged by the room as it stood at the call's place in the room's order: the owner's
// play for a seat whose member left, followed by the owner's own leave, is taken on every device
// however the leave was polled; the old owner's calls after its leave are refused, the new owner's
// taken.
TEST(ReceivedCallCheck, TheOwnerAtTheCallsPlaceInTheRoomsOrderMayActForASeatThatLeft) {
    FakeTable t;
    // The seat's connection and the room's list of members are separate state, so the leave is
    // entered in both.
    t.connected[1] = false;  // member 30 left
    t.room.memberLeft(30);
    const auto playFor30 = [](MemberNumber sender) {
        return callOf(sender, call::ON_CARD_DROPPED, {id(30), 2, 14});
    };
    EXPECT_EQ(checkReceivedCall(playFor30(10), t), "");
    // The seat being empty does not open it to everyone: member 40 is not the owner yet and is
    // refused, while the same call is taken from it at the end of this test.
    EXPECT_EQ(checkReceivedCall(playFor30(40), t), "a call for the seat of member 30 from another member");
    // Member 10 leaves after its play in the room's order; member 40 owns the room from there on.
    t.room.memberLeft(10);
    // The view reads the owner from the room, so the very next call is judged under member 40.
    // Seat 3 still counts as connected, so the refusals of member 10 do not rest on its
    // connection.
    t.room.ownerChanged(40);
    EXPECT_EQ(checkReceivedCall(playFor30(10), t), "a call for the seat of member 30 from another member");
    EXPECT_EQ(checkReceivedCall(callOf(10, call::SET_TURN, {id(30)}), t),
              "an owner's call from member 10, who is not the room owner");
    EXPECT_EQ(checkReceivedCall(callOf(40, call::SET_TURN, {id(30)}), t), "");
    EXPECT_EQ(checkReceivedCall(playFor30(40), t), "");
}

TEST(ReceivedCallCheck, ALeadMustBeOfTheAnnouncedSuitAndATrickGoesToItsWinner) {
    FakeTable t;
    // With no card on the table the next play is a lead, which is also held to the announced suit.
    t.trick = 0;
    t.announced = 3;
    // Suit 2 with rank 5 is code 205 in the playable list, so the seat may play the card; it is
    // the announced suit 3 that refuses it. With suit 2 announced the same call is taken.
    EXPECT_NE(checkReceivedCall(callOf(30, call::ON_CARD_DROPPED, {id(30), 2, 5}), t), "");
    t.announced = 2;
    EXPECT_EQ(checkReceivedCall(callOf(30, call::ON_CARD_DROPPED, {id(30), 2, 5}), t), "");
    // The trick is full and seat 2 has won it. Seat 2 is member 40's, so the call naming member 30
    // is refused and the one naming member 40 is taken.
    t.trick = 4;
    t.winner = 2;
    EXPECT_NE(checkReceivedCall(callOf(10, call::ON_TAKE_THE_TRICK, {id(30)}), t), "");
    EXPECT_EQ(checkReceivedCall(callOf(10, call::ON_TAKE_THE_TRICK, {id(40)}), t), "");
    t.trick = 1;
    // Seat 1 has already played in this trick, so it cannot be given the turn again. The same call
    // is taken in the first test, where the seat has not played.
    t.played[1] = true;
    EXPECT_NE(checkReceivedCall(callOf(10, call::SET_TURN, {id(30)}), t), "");
}

TEST(CardPermutation, OnlyEachOfZeroToFiftyOneOnce) {
    auto v = order();
    EXPECT_TRUE(isCardPermutation(v));
    // Any arrangement counts, not just the ascending one. The spoiled copies below start from this
    // reversed order, with 51 first and 50 second.
    std::reverse(v.begin(), v.end());
    EXPECT_TRUE(isCardPermutation(v));
    auto dup = v;
    // 50 now appears twice and 51 not at all, with every value still in range.
    dup[0] = dup[1];
    auto high = v;
    // One past the highest card; with the -1 below it tests the values just outside both ends of
    // the range.
    high[0] = 52;
    auto neg = v;
    neg[0] = -1;
    EXPECT_FALSE(isCardPermutation(dup));
    EXPECT_FALSE(isCardPermutation(high));
    EXPECT_FALSE(isCardPermutation(neg));
    EXPECT_FALSE(isCardPermutation({}));
    // Drops the final 0, leaving 51 different values that are all in range, so only the length can
    // give it away.
    EXPECT_FALSE(isCardPermutation(std::vector<std::int32_t>(v.begin(), v.end() - 1)));
}
