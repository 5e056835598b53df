/*
 * Feeds made-up remote calls to checkReceivedCall, which answers with an empty string to accept a
 * call and with some other text to refuse it. The calls are judged against a fake table whose
 * fields the tests set directly, as seen by one member of a four-seat room. Accepted calls come
 * first, then refused ones, then the rules for a member who left, for leads and for taking a
 * trick. Card orders are also tested on their own at the end.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "game/online/call_check.h"
#include "game/online/identity_bytes.h"
#include "game/online/online_calls.h"

using namespace game;
namespace net = trickfour::net;

namespace {

// A table seen from member 20's device: members 10 (owner), 20, 30, 40 at seats 3, 0, 1, 2.
struct FakeTable : OnlineTableView {
    // The defaults describe a running deal in which all have bid and seat 1 (member 30) is to play
    // the second card of a trick. Tests change only the fields their case needs.
    MemberNumber owner = 10;
    std::vector<MemberNumber> seatMembers{20, 30, 40, 10};
    std::array<bool, 4> connected{true, true, true, true};
    bool seated = true, dealRunning = true;
    std::array<bool, 4> bid{true, true, true, true};
    // For the announced suit and the winner, -1 means none yet.
    int turn = 1, trick = 1, announced = -1, winner = -1;  // seat 1 follows a card
    std::array<bool, 4> played{};
    bool empty = false;
    // The cards seat `turn` may play, as suit * 100 + rank.
    std::vector<int> playable{205, 214};

    MemberNumber roomOwner() const override { return owner; }
    MemberNumber localMember() const override { return 20; }
    std::vector<MemberNumber> roomMembers() const override { return {10, 20, 30, 40}; }
    bool isSeated() const override { return seated; }
    int seatOfMember(MemberNumber m) const override {
        for (int s = 0; s < 4; ++s)
            if (seatMembers[static_cast<std::size_t>(s)] == m) return s;
        return -1;
    }
    MemberNumber memberOfSeat(int s) const override { return seatMembers[static_cast<std::size_t>(s)]; }
    bool isSeatConnected(int s) const override { return connected[static_cast<std::size_t>(s)]; }
    bool isDealRunning() const override { return dealRunning; }
    bool hasBid(int s) const override { return bid[static_cast<std::size_t>(s)]; }
    int turnSeat() const override { return turn; }
    int trickSize() const override { return trick; }
    bool hasPlayedInTrick(int s) const override { return played[static_cast<std::size_t>(s)]; }
    int announcedSuit() const override { return announced; }
    bool mayPlay(int s, int suit, int rank) const override {
        return s == turn && std::find(playable.begin(), playable.end(), suit * 100 + rank) != playable.end();
    }
    int trickWinner() const override { return winner; }
    bool handsEmpty() const override { return empty; }
};

// The same number written by id and by seatsList gives different bytes, which lets a test pass a
// list where a single identity is due, and the reverse.
net::ByteString id(MemberNumber m) {
    return ObjectToByteArray(SerializedPlayer{m});
}
net::ByteString seatsList(std::vector<MemberNumber> ms) {
    IdentityList l;
    for (auto m : ms) l.push_back({m});
    return ObjectToByteArray(l);
}
std::vector<std::int32_t> order() {
    std::vector<std::int32_t> v(52);
    std::iota(v.begin(), v.end(), 0);
    return v;
}
// The sender is given apart from the identity inside the arguments, so a call can claim to speak
// for a seat that is not the sender's.
net::event::CallReceived callOf(MemberNumber sender, std::string_view method, net::Args args) {
    return {sender, std::string(method), std::move(args)};
}

}  // namespace

TEST(ReceivedCallCheck, CallsByTheRulesPass) {
    // One table is carried through the whole test, so each change stays in force for the calls
    // after it.
    FakeTable t;
    EXPECT_EQ(checkReceivedCall(callOf(30, call::ON_CARD_DROPPED, {id(30), 2, 14}), t), "");  // a follow
    t.bid[2] = false;
    EXPECT_EQ(checkReceivedCall(callOf(40, call::ON_PLAYER_BIDDING_COMPLETE, {id(40), 8}), t), "");
    t.bid[2] = true;
    EXPECT_EQ(checkReceivedCall(callOf(10, call::SET_TURN, {id(30)}), t), "");
    EXPECT_EQ(checkReceivedCall(callOf(30, call::ON_UPDATE_PLAYER_PROFILE,
                                       {id(30), 12, true, std::string(), std::string("Guest_4")}),
                                t),
              "");
    // Between deals nothing is running, the hands are empty and no card is on the table. A deal, a
    // new round and the hand-over to bots are accepted in this state and refused in the middle of
    // a deal.
    t.dealRunning = false;
    t.empty = true;
    t.trick = 0;
    EXPECT_EQ(checkReceivedCall(callOf(10, call::DEAL, {seatsList({10, 20, 30, 40})}), t), "");
    EXPECT_EQ(checkReceivedCall(callOf(10, call::ON_NEW_ROUND, {order()}), t), "");
    EXPECT_EQ(checkReceivedCall(callOf(10, call::ON_CONTINUE_WITH_BOTS, {}), t), "");
    t.seated = false;
    EXPECT_EQ(checkReceivedCall(callOf(10, call::INIT_WAIT_TIMER, {4}), t), "");
    EXPECT_EQ(checkReceivedCall(
                  callOf(10, call::CANCEL_WAIT_TIMER, {order(), net::MemberNumbers{{10, 20, 30, 40}}}), t),
              "");
}

TEST(ReceivedCallCheck, ForgedAndMalformedCallsAreRefused) {
    auto badOrder = order();
    // Still 52 entries, but 0 appears twice and 51 is missing.
    badOrder[51] = 0;
    struct Row {
        const char* what;
        net::event::CallReceived call;
    };
    const Row rows[] = {
        {"unknown method", callOf(10, "dropTable", {})},
        {"wrong argument type", callOf(10, call::SET_TURN, {std::int32_t{30}})},
        {"missing argument", callOf(30, call::ON_CARD_DROPPED, {id(30), 2})},
        {"extra argument", callOf(10, call::ON_CONTINUE_WITH_BOTS, {true})},
        {"non-owner setTurn", callOf(30, call::SET_TURN, {id(30)})},
        {"non-owner new round", callOf(40, call::ON_NEW_ROUND, {order()})},
        {"play for another seat", callOf(40, call::ON_CARD_DROPPED, {id(30), 2, 14})},
        {"owner plays for a connected seat", callOf(10, call::ON_CARD_DROPPED, {id(30), 2, 14})},
        {"play out of turn", callOf(40, call::ON_CARD_DROPPED, {id(40), 2, 14})},
        {"card not in hand", callOf(30, call::ON_CARD_DROPPED, {id(30), 0, 2})},
        {"rank out of range", callOf(30, call::ON_CARD_DROPPED, {id(30), 2, 15})},
        {"undecodable identity", callOf(30, call::ON_CARD_DROPPED, {net::ByteString{1, 2, 3}, 2, 14})},
        {"a list where one seat is due", callOf(30, call::ON_CARD_DROPPED, {seatsList({30}), 2, 14})},
        {"identity of nobody seated", callOf(30, call::ON_CARD_DROPPED, {id(99), 2, 14})},
        {"bid of 0", callOf(30, call::ON_PLAYER_BIDDING_COMPLETE, {id(30), 0})},
        {"bid of 99", callOf(30, call::ON_PLAYER_BIDDING_COMPLETE, {id(30), 99})},
        {"second bid", callOf(30, call::ON_PLAYER_BIDDING_COMPLETE, {id(30), 3})},
        {"setSuit from a seat not in turn", callOf(40, call::SET_SUIT, {std::int32_t{2}})},
        {"avatar 13",
         callOf(30, call::ON_UPDATE_PLAYER_PROFILE, {id(30), 13, true, std::string(), std::string("x")})},
        {"deal mid-deal", callOf(10, call::DEAL, {seatsList({10, 20, 30, 40})})},
        {"trick taken early", callOf(10, call::ON_TAKE_THE_TRICK, {id(30)})},
        {"wait count after seating", callOf(10, call::INIT_WAIT_TIMER, {4})},
        {"hand-over mid-deal", callOf(10, call::ON_CONTINUE_WITH_BOTS, {})},
        {"new round mid-deal", callOf(10, call::ON_NEW_ROUND, {order()})},
    };
    for (const Row& row : rows) {
        // A new table with the default state for each row, so no row can affect the next. Any
        // non-empty answer counts as a refusal; its wording is not compared.
        FakeTable t;
        EXPECT_NE(checkReceivedCall(row.call, t), "") << row.what;
    }
    // The passing test accepts a new round and a deal in this state, so the refusals must come
    // from the arguments: a bad order, three members, member 30 twice in place of 40, and a single
    // identity.
    FakeTable ended;
    ended.trick = 0;
    ended.dealRunning = false;
    ended.empty = true;
    EXPECT_NE(checkReceivedCall(callOf(10, call::ON_NEW_ROUND, {badOrder}), ended), "");
    EXPECT_NE(checkReceivedCall(callOf(10, call::DEAL, {seatsList({10, 20, 30})}), ended), "");
    EXPECT_NE(checkReceivedCall(callOf(10, call::DEAL, {seatsList({10, 20, 30, 30})}), ended), "");
    EXPECT_NE(checkReceivedCall(callOf(10, call::DEAL, {id(10)}), ended), "");  // "deal" takes only a list
    FakeTable waiting;
    waiting.seated = false;
    EXPECT_NE(
        checkReceivedCall(
            callOf(10, call::CANCEL_WAIT_TIMER, {badOrder, net::MemberNumbers{{10, 20, 30, 40}}}), waiting),
        "");
    // Four numbers, but 50 is not in the room and the local member 20 is left out.
    EXPECT_NE(
        checkReceivedCall(
            callOf(10, call::CANCEL_WAIT_TIMER, {order(), net::MemberNumbers{{10, 30, 40, 50}}}), waiting),
        "");
    EXPECT_NE(checkReceivedCall(callOf(10, call::INIT_WAIT_TIMER, {0}), waiting), "");
    EXPECT_NE(checkReceivedCall(callOf(10, call::SET_TURN, {id(30)}), waiting), "");  // before the seating
}

TEST(ReceivedCallCheck, TheOwnerMayActForASeatWhoseMemberLeftAndNoOneElseMay) {
    FakeTable t;
    // Seat 1 belongs to member 30, so this is the seat the owner may now play for; while it is
    // connected, the same call is one of the refused rows above.
    t.connected[1] = false;
    EXPECT_EQ(checkReceivedCall(callOf(10, call::ON_CARD_DROPPED, {id(30), 2, 14}), t), "");
    EXPECT_NE(checkReceivedCall(callOf(40, call::ON_CARD_DROPPED, {id(30), 2, 14}), t), "");
    t.owner = 40;  // the owner moved: the old owner's calls are refused
    EXPECT_NE(checkReceivedCall(callOf(10, call::ON_CARD_DROPPED, {id(30), 2, 14}), t), "");
    EXPECT_NE(checkReceivedCall(callOf(10, call::SET_TURN, {id(30)}), t), "");
    EXPECT_EQ(checkReceivedCall(callOf(40, call::SET_TURN, {id(30)}), t), "");
}

TEST(ReceivedCallCheck, ALeadMustBeOfTheAnnouncedSuitAndATrickGoesToItsWinner) {
    FakeTable t;
    // An empty trick makes the next card a lead. The card of suit 2, rank 5 is playable
    // throughout, so only the announced suit decides between the two answers.
    t.trick = 0;
    t.announced = 3;
    EXPECT_NE(checkReceivedCall(callOf(30, call::ON_CARD_DROPPED, {id(30), 2, 5}), t), "");
    t.announced = 2;
    EXPECT_EQ(checkReceivedCall(callOf(30, call::ON_CARD_DROPPED, {id(30), 2, 5}), t), "");
    // Four cards make the trick complete. Seat 2 won it, so the call must name member 40, not
    // member 30 at seat 1.
    t.trick = 4;
    t.winner = 2;
    EXPECT_NE(checkReceivedCall(callOf(10, call::ON_TAKE_THE_TRICK, {id(30)}), t), "");
    EXPECT_EQ(checkReceivedCall(callOf(10, call::ON_TAKE_THE_TRICK, {id(40)}), t), "");
    t.trick = 1;
    // A seat that has already played in the trick cannot be given the turn; the same call passes
    // in the first test, where this flag is false.
    t.played[1] = true;
    EXPECT_NE(checkReceivedCall(callOf(10, call::SET_TURN, {id(30)}), t), "");
}

TEST(CardPermutation, OnlyEachOfZeroToFiftyOneOnce) {
    auto v = order();
    EXPECT_TRUE(isCardPermutation(v));
    std::reverse(v.begin(), v.end());
    EXPECT_TRUE(isCardPermutation(v));
    // The reversed order starts 51, 50. Each copy keeps 52 entries and breaks the rule in its own
    // way: 50 twice with 51 missing, 52 above the range, -1 below it.
    auto dup = v;
    dup[0] = dup[1];
    auto high = v;
    high[0] = 52;
    auto neg = v;
    neg[0] = -1;
    EXPECT_FALSE(isCardPermutation(dup));
    EXPECT_FALSE(isCardPermutation(high));
    EXPECT_FALSE(isCardPermutation(neg));
    EXPECT_FALSE(isCardPermutation({}));
    EXPECT_FALSE(isCardPermutation(std::vector<std::int32_t>(v.begin(), v.end() - 1)));
}
