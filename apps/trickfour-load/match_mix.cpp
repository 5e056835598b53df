/*
 * Builds the timed list of calls that one room's four seats send during a game, and shares a few
 * such lists out over all rooms. A ScriptWriter moves a clock forward through the seating and the
 * deals, adding calls as it goes; a last pass sorts them, encodes their frames and indexes them by
 * sender and receiver. MatchMix keeps the finished scripts, gives each room a starting phase, and
 * holds the atomic send times through which a sending thread and a receiving thread work out
 * latency.
 */
#include "apps/trickfour-load/match_mix.h"

#include <algorithm>
#include <numeric>
#include <random>

#include "game/online/identity_bytes.h"
#include "game/online/online_calls.h"
#include "net/protocol/codec.h"

namespace trickfour::load {

namespace {

namespace call = game::call;
using net::Args;

// Moments of the game's own flow, in seconds (see game/online/online_match.cpp and the timeline of
// a --fast-human game over the hub).
constexpr double JOIN_GAP = 0.5;     // the joiners arrive half a second apart
constexpr double BIDS_AFTER = 2.85;  // the deal's animation, then the chooser open for 1 s
constexpr double TAKE_AFTER = 0.5;   // "onTakeTheTrick" after the trick's last card
constexpr double NEW_TRICK_AFTER = 0.5;
constexpr double NEW_ROUND_AFTER = 1.0;
constexpr double NEXT_DEAL_AFTER = 2.5;
// Comes on top of the NEXT_DEAL_AFTER that already follows the last deal, so a cycle ends 2.5 +
// 2.5 = 5 s after its last call.
constexpr double NEXT_GAME_AFTER = 2.5;  // a rematch: the same room seated again

// Goes 0, 3, 2, 1 and back to 0. Adding MATCH_SEATS before taking 1 away keeps the remainder from
// going negative at seat 0.
int nextSeat(int seat) {
    return (seat + MATCH_SEATS - 1) % MATCH_SEATS;  // play goes round to the previous member
}

net::ByteString identity(int seat) {
    return game::ObjectToByteArray(game::SerializedPlayer{seat + 1});
}

// Good for one script, since write() moves the result out. All draws come from one generator in a
// fixed order, so a seed gives the same script again; an extra draw anywhere changes everything
// after it.
class ScriptWriter {
public:
    ScriptWriter(std::uint64_t seed, const MatchPacing& pacing) : mRandom(seed), mPacing(pacing) {}

    MatchScript write() {
        seating();
        for (int d = 0; d < MATCH_DEALS; ++d) deal();
        mScript.cycleSeconds = mNow + NEXT_GAME_AFTER;
        finish();
        return std::move(mScript);
    }

private:
    // Calls may be added out of time order, and their frames stay empty until finish().
    void add(double at, int seat, std::string_view method, Args args, int to = -1) {
        mScript.calls.push_back(ScriptCall{at, seat, to, std::string(method), std::move(args), {}});
    }
    double answer() const { return mPacing.frameSeconds; }
    double human() const { return mPacing.frameSeconds + mPacing.thinkSeconds; }

    std::vector<std::int32_t> cardOrder() {
        std::vector<std::int32_t> cards(52);
        std::iota(cards.begin(), cards.end(), 0);
        std::shuffle(cards.begin(), cards.end(), mRandom);
        return cards;
    }

    // The owner's count to itself as the room opens and to each joiner as it arrives; at the
    // fourth, the seating with the first card order, and every device's profile.
    void seating() {
        const double open = mPacing.frameSeconds * 3;
        add(open, 0, call::INIT_WAIT_TIMER, {std::int32_t{10}}, 0);
        for (int j = 1; j < MATCH_SEATS; ++j) {
            const double at = open + JOIN_GAP * j;
            // Counts down from 9 by whole seconds since the room opened: the first joiner, 0.5 s
            // in, gets 9 - 0 = 9 and the third, 1.5 s in, gets 9 - 1 = 8.
            add(at, 0, call::INIT_WAIT_TIMER, {std::int32_t{9 - static_cast<int>(at - open)}}, j);
        }
        mNow = open + JOIN_GAP * (MATCH_SEATS - 1);
        mOrder = cardOrder();
        add(mNow, 0, call::CANCEL_WAIT_TIMER, {mOrder, net::MemberNumbers{{1, 2, 3, 4}}});
        for (int s = 0; s < MATCH_SEATS; ++s) {
            std::uniform_int_distribution<int> avatar(1, 12), guest(0, 99);
            // The owner sends its profile together with the seating; the other seats answer one
            // frame later.
            add(s == 0 ? mNow : mNow + answer(), s, call::ON_UPDATE_PLAYER_PROFILE,
                {identity(s), std::int32_t{avatar(mRandom)}, true, std::string(),
                 "Guest_" + std::to_string(guest(mRandom))});
        }
    }

    // Needs a full card order in mOrder, left there by seating() or by the end of the previous
    // deal.
    void deal() {
        game::IdentityList seats;
        for (int s = 0; s < MATCH_SEATS; ++s) seats.push_back(game::SerializedPlayer{s + 1});
        add(mNow, 0, call::DEAL, {game::ObjectToByteArray(seats)});
        // Card 4r + n of the order goes to the n-th seat of the deal's list.
        std::array<std::vector<std::int32_t>, MATCH_SEATS> hands;
        for (std::size_t i = 0; i < mOrder.size(); ++i) hands[i % MATCH_SEATS].push_back(mOrder[i]);

        std::uniform_int_distribution<int> bid(1, 8);
        // All four bids fall at the same moment; they do not wait for each other.
        const double bids = mNow + BIDS_AFTER + mPacing.thinkSeconds;
        for (int s = 0; s < MATCH_SEATS; ++s)
            add(bids, s, call::ON_PLAYER_BIDDING_COMPLETE, {identity(s), std::int32_t{bid(mRandom)}});
        mNow = bids + answer();

        int leader = 0;  // the owner opens each deal
        add(mNow, 0, call::SET_TURN, {identity(leader)});
        for (int trick = 0; trick < 13; ++trick) {
            int seat = leader;
            for (int k = 0; k < MATCH_SEATS; ++k) {
                auto& hand = hands[static_cast<std::size_t>(seat)];
                // The range needs a hand that is not empty. 52 cards over four seats make 13 each,
                // and a seat plays one per trick, so the last trick still finds one card.
                std::uniform_int_distribution<std::size_t> pick(0, hand.size() - 1);
                const std::size_t at = pick(mRandom);
                const std::int32_t card = hand[at];
                hand.erase(hand.begin() + static_cast<std::ptrdiff_t>(at));
                // Cards 0 to 51 split into suits 0 to 3 and ranks 2 to 14: card 40 is suit 3 and
                // rank 1 + 2 = 3.
                const std::int32_t suit = card / 13, rank = card % 13 + 2;
                mNow += human();
                if (k == 0) add(mNow, seat, call::SET_SUIT, {suit});
                add(mNow, seat, call::ON_CARD_DROPPED, {identity(seat), suit, rank});
                seat = nextSeat(seat);
                // The fourth play hands the turn to nobody; the end of the trick follows it.
                if (k + 1 < MATCH_SEATS) {
                    mNow += answer();
                    add(mNow, 0, call::SET_TURN, {identity(seat)});
                }
            }
            std::uniform_int_distribution<int> winner(0, MATCH_SEATS - 1);
            leader = winner(mRandom);
            mNow += TAKE_AFTER + answer();
            add(mNow, 0, call::ON_TAKE_THE_TRICK, {identity(leader)});
            // The last trick is followed by the end of the round, not by a new trick.
            if (trick == 12) break;
            mNow += NEW_TRICK_AFTER;
            add(mNow, 0, call::ON_NEW_TRICK, {identity(leader)});
            add(mNow, 0, call::SET_TURN, {identity(leader)});
        }
        mNow += NEW_ROUND_AFTER;
        mOrder = cardOrder();
        add(mNow, 0, call::ON_NEW_ROUND, {mOrder});
        mNow += NEXT_DEAL_AFTER;
    }

    void finish() {
        // Sorting is needed because the joiners' profiles lie one frame after the first deal call,
        // which is added later. It must be stable: calls of the same moment, such as the suit and
        // the card that opens a trick, keep the order they were added in. The indexes below refer
        // to the sorted list, so it may not be reordered afterwards.
        std::stable_sort(mScript.calls.begin(), mScript.calls.end(),
                         [](const ScriptCall& a, const ScriptCall& b) { return a.at < b.at; });
        for (std::size_t i = 0; i < mScript.calls.size(); ++i) {
            ScriptCall& c = mScript.calls[i];
            // Seats count from 0 and members from 1, so seat 2 is addressed as member 3.
            c.frame = net::frameOf(net::ClientMessage{
                net::SendCall{c.to < 0 ? net::TO_ALL : c.to + 1, false, c.method, c.args}});
            const int index = static_cast<int>(i);
            mScript.sends[static_cast<std::size_t>(c.seat)].push_back(index);
            for (int r = 0; r < MATCH_SEATS; ++r)
                if (c.to < 0 || c.to == r)
                    mScript.receives[static_cast<std::size_t>(r)][static_cast<std::size_t>(c.seat)].push_back(
                        index);
        }
    }

    std::mt19937_64 mRandom;
    MatchPacing mPacing;
    MatchScript mScript;
    std::vector<std::int32_t> mOrder;
    double mNow = 0;
};

}  // namespace

std::size_t MatchScript::deliveries() const {
    std::size_t n = 0;
    for (const ScriptCall& c : calls) n += c.to < 0 ? MATCH_SEATS : 1;
    return n;
}

double MatchScript::meanFrameBytes() const {
    if (calls.empty()) return 0;
    std::size_t bytes = 0;
    for (const ScriptCall& c : calls) bytes += c.frame.size();
    return static_cast<double>(bytes) / static_cast<double>(calls.size());
}

MatchScript matchScript(std::uint64_t seed, const MatchPacing& pacing) {
    return ScriptWriter(seed, pacing).write();
}

MatchMix::MatchMix(int rooms, std::uint64_t seed, const MatchPacing& pacing, int scripts) {
    // At least one script is made, as script() takes a remainder by their number, and never more
    // than there are rooms: 3 rooms get 3 scripts, 250 rooms share the default 16.
    for (int i = 0; i < std::max(1, std::min(scripts, rooms)); ++i)
        mScripts.push_back(matchScript(seed + static_cast<std::uint64_t>(i), pacing));
    std::mt19937_64 random(seed ^ 0x5eedu);
    for (int r = 0; r < rooms; ++r) {
        const MatchScript& s = script(r);
        // A random point in the cycle for each room keeps the rooms from sending their deals and
        // bids in step.
        mPhase.push_back(std::uniform_real_distribution<double>(0, s.cycleSeconds)(random));
        // Room for two cycles, so a call's send time survives while the next cycle is already
        // being sent. The array sits behind a pointer because atomics cannot be moved when the
        // vector grows.
        const std::size_t slots = 2 * s.calls.size();
        mSentAt.push_back(std::make_unique<std::atomic<std::int64_t>[]>(slots));
        for (std::size_t k = 0; k < slots; ++k) mSentAt.back()[k] = 0;
    }
}

const MatchScript& MatchMix::script(int room) const {
    return mScripts[static_cast<std::size_t>(room) % mScripts.size()];
}

// Even and odd cycles take turns in the two halves: with 749 calls, call 7 of cycle 5 is slot 749
// + 7 = 756. Cycle 7 writes the same slot, so a delivery must be timed before then. The cycle may
// not be negative.
std::atomic<std::int64_t>& MatchMix::sentAt(int room, std::int64_t cycle, int call) {
    const std::size_t calls = script(room).calls.size();
    return mSentAt[static_cast<std::size_t>(room)]
                  [static_cast<std::size_t>(cycle % 2) * calls + static_cast<std::size_t>(call)];
}

// The first script can speak for all, since chance picks cards, bids and winners but neither the
// number of calls nor their moments. With the default pacing that is 749 calls in 107.05 s, or
// about 1.75 a second for each member.
double MatchMix::callsPerMemberSecond() const {
    const MatchScript& s = mScripts.front();
    return static_cast<double>(s.calls.size()) / MATCH_SEATS / s.cycleSeconds;
}

}  // namespace trickfour::load
