// The load tool's match mix: every call is one of the game's own with its argument types and
// identity bytes, each game deals and plays out five whole deals in the game's order, and a real
// server relays every frame of a game to the members it is meant for, in order, refusing none.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

#include "apps/trickfour-load/match_mix.h"
#include "game/online/identity_bytes.h"
#include "game/online/online_calls.h"
#include "tests/net/net_test_support.h"

namespace trickfour::load {
namespace {

using namespace std::chrono_literals;
namespace net = trickfour::net;

// Sorting a copy and comparing it with 0 to 51 rejects a missing card, a duplicate, a number out
// of range and a wrong length in one test.
bool isCardOrder(const std::vector<std::int32_t>& cards) {
    std::vector<std::int32_t> sorted = cards, all(52);
    std::sort(sorted.begin(), sorted.end());
    std::iota(all.begin(), all.end(), 0);
    return sorted == all;
}

// The default pacing and two explicit ones, the last with a zero in it, so that the checks on call
// times do not rest on a single rhythm.
const std::vector<MatchPacing> PACINGS = {MatchPacing{}, MatchPacing{1.0 / 60, 2.5}, MatchPacing{0.1, 0}};

TEST(MatchMix, EveryCallIsOneOfTheGamesOwnWithItsTypesSenderAndIdentities) {
    for (std::uint64_t seed : {1u, 2u, 77u}) {
        for (const MatchPacing& pacing : PACINGS) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " think " + std::to_string(pacing.thinkSeconds));
            const MatchScript script = matchScript(seed, pacing);
            ASSERT_FALSE(script.calls.empty());
            double last = 0;
            // Sender found for each call in the lists by seat; -1 means that no list has named it
            // yet.
            std::vector<int> sentBy(script.calls.size(), -1);
            for (std::size_t i = 0; i < script.calls.size(); ++i) {
                const ScriptCall& c = script.calls[i];
                SCOPED_TRACE(std::to_string(i) + " " + c.method);
                const game::CallSignature* sig = game::findCallSignature(c.method);
                ASSERT_NE(sig, nullptr);
                // The count has to match before the loop below may index both argument lists with
                // the same k.
                ASSERT_EQ(c.args.size(), sig->args.size());
                for (std::size_t k = 0; k < c.args.size(); ++k)
                    EXPECT_EQ(net::typeOf(c.args[k]), sig->args[k]);
                ASSERT_GE(c.seat, 0);
                ASSERT_LT(c.seat, MATCH_SEATS);
                // The owner is seat 0, which is the member that creates the room in the relay test
                // below.
                if (sig->sender == game::CallSender::Owner) {
                    EXPECT_EQ(c.seat, 0);
                }
                // The seat's own calls name the seat that sends them.
                if (sig->sender == game::CallSender::Seat && !c.args.empty() &&
                    net::typeOf(c.args[0]) == net::ValueType::Bytes) {
                    auto id = game::readSingleIdentity(std::get<net::ByteString>(c.args[0]));
                    ASSERT_TRUE(id);
                    // Seats count from 0 and identities from 1, so seat 2 sends identity 3.
                    EXPECT_EQ(id->ID, c.seat + 1);
                }
                for (const net::Value& v : c.args) {
                    if (auto* bytes = std::get_if<net::ByteString>(&v)) {
                        // A deal carries a list of all four identities in seat order; any other
                        // byte argument holds a single identity, which may be any of the four.
                        if (c.method == game::call::DEAL) {
                            auto list = game::readIdentityList(*bytes);
                            ASSERT_TRUE(list);
                            ASSERT_EQ(list->size(), 4u);
                            for (int s = 0; s < 4; ++s)
                                EXPECT_EQ((*list)[static_cast<std::size_t>(s)].ID, s + 1);
                        } else {
                            auto id = game::readSingleIdentity(*bytes);
                            ASSERT_TRUE(id);
                            EXPECT_GE(id->ID, 1);
                            EXPECT_LE(id->ID, 4);
                        }
                    }
                    if (auto* cards = std::get_if<std::vector<std::int32_t>>(&v)) {
                        EXPECT_TRUE(isCardOrder(*cards));
                    }
                    if (auto* members = std::get_if<net::MemberNumbers>(&v)) {
                        EXPECT_EQ(members->numbers, (std::vector<net::MemberNumber>{1, 2, 3, 4}));
                    }
                }
                // The frame is the SendCall the server decodes, to the room or to one member.
                ASSERT_GT(c.frame.size(), 4u);
                // The message starts after the first four bytes of the frame, which is why the
                // size is checked before substr skips them. On a failed decode, why holds the
                // reason that the assertion prints.
                std::string why;
                auto decoded =
                    net::decodeClientMessage(std::string_view(c.frame).substr(4), net::Limits{}, &why);
                ASSERT_TRUE(decoded) << why;
                // A negative target means the whole room. Otherwise the seat becomes a member
                // number: seat 2 is addressed as member 3.
                EXPECT_EQ(*decoded, net::ClientMessage(net::SendCall{c.to < 0 ? net::TO_ALL : c.to + 1, false,
                                                                     c.method, c.args}));
                // Calls are stored in the order of their times; two calls may share the same time,
                // but none may go back.
                EXPECT_GE(c.at, last);
                last = c.at;
            }
            // The cycle must end after the last call, not together with it.
            EXPECT_GT(script.cycleSeconds, last);
            // The lists by seat hold each call once for its sender and for each of its receivers.
            for (int s = 0; s < MATCH_SEATS; ++s)
                for (int i : script.sends[static_cast<std::size_t>(s)]) {
                    // A value other than -1 here means that the call was already listed, under
                    // this seat or another.
                    EXPECT_EQ(sentBy[static_cast<std::size_t>(i)], -1);
                    sentBy[static_cast<std::size_t>(i)] = s;
                }
            for (std::size_t i = 0; i < script.calls.size(); ++i) {
                const ScriptCall& c = script.calls[i];
                // A call missing from the lists still has -1 and fails here, as does one listed
                // under the wrong seat.
                EXPECT_EQ(sentBy[i], c.seat);
                for (int r = 0; r < MATCH_SEATS; ++r) {
                    // Indexed by receiver first and sender second.
                    const auto& list =
                        script.receives[static_cast<std::size_t>(r)][static_cast<std::size_t>(c.seat)];
                    // Exactly one entry counts as listed, so a call entered twice for a seat that
                    // should receive it fails as well. A call to the whole room is listed for its
                    // own sender too.
                    const bool listed = std::count(list.begin(), list.end(), static_cast<int>(i)) == 1;
                    EXPECT_EQ(listed, c.to < 0 || c.to == r) << i << " to seat " << r;
                }
            }
        }
    }
}

// Replays the script through a small model of the table: the hands, the bids, the seat to play and
// the trick so far. Each call is checked against that model and then updates it, so a call out of
// order fails at the point where it breaks the game.
TEST(MatchMix, EachGameDealsAndPlaysFiveWholeDealsInTheGamesOrder) {
    for (const MatchPacing& pacing : PACINGS) {
        const MatchScript script = matchScript(5, pacing);
        std::vector<std::int32_t> order;
        std::array<std::set<std::int32_t>, 4> hands;
        std::set<int> bids;
        // The -1 values stand for not known yet. The taker is kept from one trick to the next,
        // while turn is cleared at every deal.
        int deals = 0, rounds = 0, tricks = 0, trickSize = 0, turn = -1, suit = -1, taker = -1, profiles = 0;
        auto seatOf = [](const net::Value& v) {
            return game::readSingleIdentity(std::get<net::ByteString>(v))->ID - 1;
        };
        for (const ScriptCall& c : script.calls) {
            SCOPED_TRACE(c.method + " by seat " + std::to_string(c.seat) + " in deal " +
                         std::to_string(deals));
            // The first card order arrives with this call, before any deal; later orders come with
            // ON_NEW_ROUND.
            if (c.method == game::call::CANCEL_WAIT_TIMER) {
                EXPECT_EQ(deals, 0);
                order = std::get<std::vector<std::int32_t>>(c.args[0]);
            } else if (c.method == game::call::ON_UPDATE_PLAYER_PROFILE) {
                ++profiles;
                const auto avatar = std::get<std::int32_t>(c.args[1]);
                EXPECT_TRUE(avatar >= 1 && avatar <= 12);
                EXPECT_TRUE(std::get<bool>(c.args[2]));  // a guest
            } else if (c.method == game::call::DEAL) {
                ASSERT_EQ(order.size(), 52u);
                // The previous deal must have been played out to the last card before new hands
                // are filled.
                for (auto& h : hands) EXPECT_TRUE(h.empty());
                // Cards go round one at a time: seat 0 gets positions 0, 4, 8 and so on, which
                // makes 13 cards for each seat.
                for (std::size_t i = 0; i < 52; ++i) hands[i % 4].insert(order[i]);
                ++deals;
                bids.clear();
                tricks = 0;
                turn = -1;
            } else if (c.method == game::call::ON_PLAYER_BIDDING_COMPLETE) {
                const auto bid = std::get<std::int32_t>(c.args[1]);
                EXPECT_TRUE(bid >= 1 && bid <= 8);
                EXPECT_TRUE(bids.insert(c.seat).second);  // once per seat and deal
            } else if (c.method == game::call::SET_TURN) {
                EXPECT_EQ(bids.size(), 4u);  // play starts when every seat has bid
                const int next = seatOf(c.args[0]);
                // The first lead of a deal is not checked, as no trick has been taken in it yet.
                if (trickSize == 0 && tricks > 0) {
                    EXPECT_EQ(next, taker);  // the taker leads
                }
                if (trickSize > 0) {
                    // The turn passes to the next lower seat: from 2 to 1, and from 0 to 3, since
                    // (0 + 3) % 4 is 3.
                    EXPECT_EQ(next, (turn + 3) % 4);
                }
                turn = next;
            } else if (c.method == game::call::SET_SUIT) {
                // The suit is announced by the seat that is about to lead, before any card of the
                // trick lies on the table.
                EXPECT_EQ(c.seat, turn);
                EXPECT_EQ(trickSize, 0);
                suit = std::get<std::int32_t>(c.args[0]);
            } else if (c.method == game::call::ON_CARD_DROPPED) {
                EXPECT_EQ(c.seat, turn);
                const auto playedSuit = std::get<std::int32_t>(c.args[1]);
                const auto rank = std::get<std::int32_t>(c.args[2]);
                // Only the lead is compared with the announced suit; the cards that follow may be
                // of another suit.
                if (trickSize == 0) {
                    EXPECT_EQ(playedSuit, suit);
                }
                // Turns suit and rank back into the card number: suit 2 with rank 14 is 26 + 14 -
                // 2 = 38. Erasing exactly one element proves that the seat was dealt this card and
                // has not played it before.
                EXPECT_EQ(hands[static_cast<std::size_t>(c.seat)].erase(playedSuit * 13 + rank - 2), 1u);
                ++trickSize;
            } else if (c.method == game::call::ON_TAKE_THE_TRICK) {
                EXPECT_EQ(trickSize, 4);
                trickSize = 0;
                ++tricks;
                taker = seatOf(c.args[0]);
            } else if (c.method == game::call::ON_NEW_TRICK) {
                EXPECT_EQ(seatOf(c.args[0]), taker);
                // The thirteenth trick is followed by a new round, not by another trick.
                EXPECT_LT(tricks, 13);
            } else if (c.method == game::call::ON_NEW_ROUND) {
                // A round ends with 13 tricks taken and no card left in any hand; only then does
                // the order for the next deal replace the old one.
                EXPECT_EQ(tricks, 13);
                for (auto& h : hands) EXPECT_TRUE(h.empty());
                order = std::get<std::vector<std::int32_t>>(c.args[0]);
                ++rounds;
            }
        }
        EXPECT_EQ(profiles, 4);
        EXPECT_EQ(deals, MATCH_DEALS);
        // The last deal is closed by a new round too, so rounds equal deals and the final order is
        // not dealt within the script.
        EXPECT_EQ(rounds, MATCH_DEALS);
    }
}

TEST(MatchMix, ARealServerRelaysAWholeGameToTheMembersEachCallIsFor) {
    auto settings = net::test::loopbackSettings();
    settings.callsPerSecond = 100000;  // the script is sent as fast as it is read back
    settings.callBurst = 100000;
    auto server = net::test::startServer(settings);
    std::vector<std::unique_ptr<net::test::RawConnection>> seats;
    for (int s = 0; s < MATCH_SEATS; ++s) {
        auto& c = *seats.emplace_back(std::make_unique<net::test::RawConnection>(server->port()));
        c.hello();
        // Seat 0 opens the room and lists the RT property, so that the others, who join by that
        // property and the same member limit, are matched to it.
        if (s == 0) {
            net::RoomOptions room = net::test::roomNamed("match", MATCH_SEATS);
            room.properties = {{"RT", std::int32_t{1}}};
            room.listedKeys = {"RT"};
            c.send(net::CreateRoom{room});
        } else {
            c.send(net::JoinRandom{{{"RT", std::int32_t{1}}}, MATCH_SEATS});
        }
        // Waiting for the answer before the next seat connects fixes the joining order, and with
        // it the member numbers.
        auto joined = c.readUntil<net::RoomJoined>();
        ASSERT_TRUE(joined);
        ASSERT_EQ(joined->self, s + 1);  // the seats of the script are the members in joining order
    }
    const MatchScript script = matchScript(3);
    // The times in the script are ignored here. Each call is read back by all its receivers before
    // the next one is sent, so the order of arrival is checked along the way.
    for (const ScriptCall& c : script.calls) {
        seats[static_cast<std::size_t>(c.seat)]->sendBytes(c.frame);
        for (int r = 0; r < MATCH_SEATS; ++r) {
            if (c.to >= 0 && c.to != r) continue;
            SCOPED_TRACE(c.method + " from seat " + std::to_string(c.seat) + " at seat " + std::to_string(r));
            std::optional<net::Call> got;
            // Messages other than calls are passed over until the first call arrives. If the read
            // yields nothing, got stays empty and the assertion after the loop fails.
            while (auto m = seats[static_cast<std::size_t>(r)]->read(5s)) {
                // A refusal or a goodbye ends the test at once, instead of being passed over like
                // other messages.
                ASSERT_FALSE(std::holds_alternative<net::Refused>(*m));
                ASSERT_FALSE(std::holds_alternative<net::Bye>(*m));
                if (auto* call = std::get_if<net::Call>(&*m)) {
                    got = *call;
                    break;
                }
            }
            ASSERT_TRUE(got);
            // The relayed call names the sender by member number, one above its seat, and must
            // keep the method and arguments unchanged.
            EXPECT_EQ(*got, (net::Call{c.seat + 1, c.method, c.args}));
        }
    }
    // Nothing else arrived anywhere: a call routed to a member it was not for would be read here.
    for (auto& s : seats) {
        s->send(net::SendCall{net::TO_ALL, false, "end", {}});
    }
    // Four seats each sent one closing call to everyone, so every seat reads four. A stray call
    // waiting ahead of them would be read first and fail on its method name.
    for (auto& s : seats)
        for (int k = 0; k < MATCH_SEATS; ++k) {
            std::optional<net::Call> got;
            while (auto m = s->read(5s))
                if (auto* call = std::get_if<net::Call>(&*m)) {
                    got = *call;
                    break;
                }
            ASSERT_TRUE(got);
            EXPECT_EQ(got->method, "end");
        }
}

}  // namespace
}  // namespace trickfour::load
