// Online play where the room's order matters: owners leaving with steps pending, uneven latencies,
// and devices holding events under their ads. Every call is judged where it stands in the room's
// order, so every device takes or refuses it alike and the game ends on every device.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/label.h"
#include "game/match/match_observer.h"
#include "game/online/identity_bytes.h"
#include "game/online/online_calls.h"
#include "game/table/drag_drop_item_ex.h"
#include "online_room_support.h"

namespace {

// Whether a device has sent a call of a method (with its arguments' first identity, if any).
struct SentCalls : game::OnlineObserver {
    std::vector<std::pair<std::string, game::MemberNumber>> calls;
    void onCallSent(const std::string& method, const trickfour::net::Args& args) override {
        game::MemberNumber named = 0;
        if (!args.empty())
            if (auto* bytes = std::get_if<trickfour::net::ByteString>(&args[0]))
                if (auto id = game::readSingleIdentity(*bytes)) named = id->ID;
        calls.emplace_back(method, named);
    }
    bool sent(std::string_view method, game::MemberNumber named = 0) const {
        for (const auto& [m, n] : calls)
            if (m == method && (named == 0 || n == named)) return true;
        return false;
    }
};

// Refusals on every device of the group, to assert none came about.
struct Refusals {
    std::array<RefusalCount, 4> of;
    void watch(sim::DeviceGroup& group) {
        for (int i = 0; i < group.size(); ++i)
            group.device(i).online()->addOnlineObserver(&of[static_cast<std::size_t>(i)]);
    }
    void unwatch(sim::DeviceGroup& group) {
        for (int i = 0; i < group.size(); ++i)
            if (game::OnlineMatch* o = group.device(i).online())
                o->removeOnlineObserver(&of[static_cast<std::size_t>(i)]);
    }
    std::vector<std::string> all() const {
        std::vector<std::string> out;
        for (const RefusalCount& r : of) out.insert(out.end(), r.reasons.begin(), r.reasons.end());
        return out;
    }
};

bool seatedEverywhere(sim::DeviceGroup& group) {
    return group.everyDevice([](sim::Device& d) { return d.online() && d.online()->isSeated(); });
}

}  // namespace

// A room whose first device owns it, seated, with every device's refusals and the owner's sends
// watched; at the end every device still playing has finished, the traces agree and nothing was
// refused anywhere.
class OrderedRoom : public OnlineRoom {
protected:
    static sim::GroupSettings settings(std::vector<double> latencies) {
        sim::GroupSettings s;
        s.devices = 4;
        s.fastHuman = true;
        s.deviceLatencies = std::move(latencies);
        return s;
    }
    void seat(const sim::GroupSettings& s) {
        group = makeGroup(s);
        group->startGame();
        ASSERT_TRUE(group->runUntil([&] { return seatedEverywhere(*group); }, 60));
        refusals.watch(*group);
        owner = group->device(0).online();
        ASSERT_EQ(owner->roomOwner(), owner->localMember());
        owner->addOnlineObserver(&sent);
    }
    // The owner leaves the room right behind what it sent last (a closed connection would drop what
    // is still on its way), and its device stops there.
    void ownerLeavesTheRoom() {
        owner->removeOnlineObserver(&sent);
        owner->client().leaveRoom();
        group->device(0).stopped = true;
    }
    void finish() {
        if (!group->device(0).stopped) owner->removeOnlineObserver(&sent);
        finishAndCheck(*group, [this] { return traceTexts(); });
        refusals.unwatch(*group);
        EXPECT_EQ(refusals.all(), std::vector<std::string>{});
    }
    std::unique_ptr<sim::DeviceGroup> group;
    game::OnlineMatch* owner = nullptr;
    Refusals refusals;
    SentCalls sent;
};

// The owner plays for a seat whose member left, and leaves in the same frame: the others receive the
// play, the leave and the new owner in one poll, and take the play, as it came before the leave.
TEST_F(OrderedRoom, TheOwnersPlayForALeaverJustBeforeItLeavesIsTakenOnEveryDevice) {
    // The owner's messages reach the service at once: its play and its leave come to the others
    // together.
    seat(settings({0, 0.05, 0.05, 0.05}));
    ASSERT_TRUE(group->runUntil([&] { return inDealWithTricks(*group, 1); }, 600));
    const game::MemberNumber leaver = group->device(2).online()->localMember();
    group->leave(2);
    ASSERT_TRUE(group->runUntil([&] { return sent.sent(game::call::ON_CARD_DROPPED, leaver); }, 120));
    ownerLeavesTheRoom();
    finish();
}

// Uneven latencies, and the owner leaving a moment after it sent a deal's end: the deal is scored
// once on every device, the next deal is dealt once, by the new owner, from the order it was sent.
class OwnerLeavesAfterTheDealEnd : public OrderedRoom, public ::testing::WithParamInterface<double> {};

TEST_P(OwnerLeavesAfterTheDealEnd, WithUnevenLatenciesTheRoomScoresItOnceAndDealsOnce) {
    seat(settings({0.055, 0.048, 0.035, 0.048}));
    ASSERT_TRUE(group->runUntil([&] { return sent.sent(game::call::ON_NEW_ROUND); }, 3600));
    if (GetParam() > 0) group->runFor(GetParam());
    group->leave(0);
    finish();
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(group->device(i).deals(), 5);  // no deal dealt twice, none skipped
    }
}

INSTANTIATE_TEST_SUITE_P(OnlineRoom, OwnerLeavesAfterTheDealEnd, ::testing::Values(0.0, 0.035, 0.055, 0.1),
                         [](const auto& info) {
                             return "After" + std::to_string(int(info.param * 1000)) + "ms";
                         });

// The owner leaving with each of its delayed steps pending: the new owner takes that step, once.
class OwnerLeavesWithAStepPending : public OrderedRoom, public ::testing::WithParamInterface<const char*> {};

TEST_P(OwnerLeavesWithAStepPending, TheNewOwnerTakesItAndTheGameEndsEverywhere) {
    seat(settings({0.05, 0.05, 0.05, 0.05}));
    ASSERT_TRUE(group->runUntil([&] { return owner->isInvoking(GetParam()); }, 3600));
    group->leave(0);
    finish();
}

INSTANTIATE_TEST_SUITE_P(OnlineRoom, OwnerLeavesWithAStepPending,
                         ::testing::Values("invokeTakeTheTrick", "invokeNewTrick", "invokeNewRound",
                                           "invokeNewDeal"),
                         [](const auto& info) { return std::string(info.param).substr(6); });

// With the interstitial step after online deals, the owner deals the next deal and leaves while
// another device still shows its ad: that device holds the deal behind its ad and takes it
// afterwards, judged by the room as it was when the deal was sent, and bids in it.
TEST_F(OrderedRoom, WithAdsTheOwnerLeavingWhileAnotherDeviceShowsItsAdLeavesNoDeviceBehind) {
    QuietLog quiet;
    sim::GroupSettings s = settings({0.05, 0.05, 0.05, 0.05});
    // The owner's ads take 2 s, the others' 20 s.
    s.ads = {onlineDealAds(2, 0, 1), onlineDealAds(20, 0, 1), onlineDealAds(20, 0, 1),
             onlineDealAds(20, 0, 1)};
    seat(s);
    ASSERT_TRUE(group->runUntil(
        [&] {
            if (!sent.sent(game::call::DEAL)) return false;
            if (group->device(1).controller()->awaitsDealEndBoard()) return true;
            sent.calls.clear();  // a deal sent while nobody was under an ad
            return false;
        },
        3600));
    ownerLeavesTheRoom();
    finish();
}

// A member that stays connected but never bids or plays (a stuck or hostile device) does not stop
// the room: the owner bids for it when the bid count and the margin are over (15 + 5 s after its own
// chooser opened) and plays for it 9 + 5 s into each of its turns; the other three finish the game.
TEST_F(OrderedRoom, AConnectedMemberThatNeverActsIsBidAndPlayedForByTheOwnerAfterItsCountAndAMargin) {
    seat(settings({0.05, 0.05, 0.05, 0.05}));
    sim::Device& stuck = group->device(2);
    const game::MemberNumber member = stuck.online()->localMember();
    // Times on the owner's clock: its chooser opening, the turns it gives the stuck seat, and its
    // bids and plays for that seat.
    struct Times : game::OnlineObserver, game::MatchObserver {
        const engine::World* world = nullptr;
        game::MemberNumber member = 0;
        std::vector<double> chooser, turns, bids, plays;
        void onBidChooserOpened() override { chooser.push_back(world->now()); }
        void onCallSent(const std::string& method, const trickfour::net::Args& args) override {
            auto* bytes = args.empty() ? nullptr : std::get_if<trickfour::net::ByteString>(&args[0]);
            auto id = bytes ? game::readSingleIdentity(*bytes) : std::nullopt;
            if (!id || id->ID != member) return;
            if (method == game::call::SET_TURN) turns.push_back(world->now());
            if (method == game::call::ON_PLAYER_BIDDING_COMPLETE) bids.push_back(world->now());
            if (method == game::call::ON_CARD_DROPPED) plays.push_back(world->now());
        }
    } times;
    times.world = &group->device(0).world();
    times.member = member;
    owner->addOnlineObserver(&times);
    group->device(0).controller()->addObserver(&times);
    stuck.stopped = true;  // its frames stand still; its connection stays
    ASSERT_TRUE(group->runUntil([&] { return times.plays.size() >= 2; }, 600));
    owner->removeOnlineObserver(&times);
    group->device(0).controller()->removeObserver(&times);
    ASSERT_FALSE(times.chooser.empty());
    ASSERT_EQ(times.bids.size(), 1u);
    EXPECT_NEAR(times.bids[0] - times.chooser[0], 15.0 + 5.0, 0.05);
    ASSERT_GE(times.turns.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) EXPECT_NEAR(times.plays[k] - times.turns[k], 9.0 + 5.0, 0.05) << k;
    finish();
}

// The owner's delays, on its own clock: the trick taken 0.5 s after its fourth card, the next trick
// 0.5 s after that, the deal's end 1 s after its last trick, the next deal 2.5 s after the deal's end.
TEST_F(OrderedRoom, TheOwnersStepsComeAfterTheirDelays) {
    seat(settings({0.05, 0.05, 0.05, 0.05}));
    struct Steps : game::OnlineObserver, game::MatchObserver {
        const engine::World* world = nullptr;
        double lastPlay = -1, lastTrick = -1, lastRound = -1;
        std::vector<double> take, next, round, deal;
        void onPlay(int, const game::Card&) override { lastPlay = world->now(); }
        void onCallSent(const std::string& method, const trickfour::net::Args&) override {
            const double t = world->now();
            if (method == game::call::ON_TAKE_THE_TRICK) take.push_back(t - lastPlay);
            if (method == game::call::ON_NEW_TRICK) next.push_back(t - lastTrick);
            if (method == game::call::ON_NEW_ROUND) round.push_back(t - lastTrick);
            if (method == game::call::DEAL && lastRound >= 0) deal.push_back(t - lastRound);
            if (method == game::call::ON_TAKE_THE_TRICK) lastTrick = t;
            if (method == game::call::ON_NEW_ROUND) lastRound = t;
        }
    } steps;
    steps.world = &group->device(0).world();
    owner->addOnlineObserver(&steps);
    group->device(0).controller()->addObserver(&steps);
    ASSERT_TRUE(group->runUntil([&] { return steps.deal.size() >= 1; }, 3600));
    owner->removeOnlineObserver(&steps);
    group->device(0).controller()->removeObserver(&steps);
    const std::pair<const char*, std::pair<const std::vector<double>*, double>> delays[] = {
        {"take the trick", {&steps.take, 0.5}},
        {"next trick", {&steps.next, 0.5}},
        {"deal end", {&steps.round, 1.0}},
        {"next deal", {&steps.deal, 2.5}},
    };
    for (const auto& [what, d] : delays) {
        SCOPED_TRACE(what);
        ASSERT_FALSE(d.first->empty());
        for (double t : *d.first) EXPECT_NEAR(t, d.second, 0.02);
    }
    EXPECT_EQ(steps.take.size(), 13u);
    EXPECT_EQ(steps.next.size(), 12u);
    finish();
}

// Every device names the seat whose turn it is by where that seat sits on it: "Your Turn" on the
// seat's own device, "Now Left", "Now Top" and "Now Right" on the others.
TEST_F(OrderedRoom, TheTurnLabelNamesTheTurnsSeatByWhereItSitsOnEachDevice) {
    sim::GroupSettings s = settings({0.05, 0.05, 0.05, 0.05});
    s.fastHuman = false;  // each turn open on every device for its count
    seat(s);
    const char* texts[4] = {"Your Turn", "Now Left", "Now Top", "Now Right"};
    std::set<int> seen;
    // Through the first deal's turns, whenever every device has the same turn open.
    ASSERT_TRUE(group->runUntil(
        [&] {
            const int turn = group->device(0).online()->turnSeat();
            if (turn < 0) return false;
            const game::MemberNumber member = group->device(0).online()->memberOfSeat(turn);
            for (int i = 0; i < 4; ++i) {
                game::OnlineMatch& o = *group->device(i).online();
                if (o.turnSeat() < 0 || o.memberOfSeat(o.turnSeat()) != member) return false;
            }
            for (int i = 0; i < 4; ++i) {
                game::OnlineMatch& o = *group->device(i).online();
                const int seat = o.seatOfMember(member);
                EXPECT_EQ(group->device(i).controller()->mTurnIndicator->text(), texts[seat])
                    << "device " << i;
                seen.insert(seat);
            }
            return seen.size() == 4;
        },
        3600));
    refusals.unwatch(*group);
    owner->removeOnlineObserver(&sent);
    EXPECT_EQ(refusals.all(), std::vector<std::string>{});
}

// A connected member that stays silent through its turn's count and then leaves is played for as
// soon as its leave is known, not at the end of the margin.
TEST_F(OrderedRoom, AMemberLeavingAfterItsTurnsCountRanOutIsPlayedForAtOnce) {
    seat(settings({0.05, 0.05, 0.05, 0.05}));
    sim::Device& stuck = group->device(2);
    const game::MemberNumber member = stuck.online()->localMember();
    ASSERT_TRUE(group->runUntil([&] { return inDealWithTricks(*group, 1); }, 600));
    stuck.stopped = true;  // silent, still connected
    const int seat = owner->seatOfMember(member);
    ASSERT_TRUE(group->runUntil([&] { return owner->turnSeat() == seat; }, 600));
    group->runFor(11);  // past the count (9 s), inside the margin (5 s)
    ASSERT_EQ(owner->turnSeat(), seat);
    {
        engine::CurrentWorldScope current(stuck.world());
        stuck.online()->client().leaveRoom();
    }
    const double left = group->now();
    ASSERT_TRUE(group->runUntil([&] { return sent.sent(game::call::ON_CARD_DROPPED, member); }, 5));
    EXPECT_LT(group->now() - left, 0.5);
    finish();
}

// When the human follows a led suit online, only the cards the follow rule allows can be picked up:
// the led suit's cards when it holds any, else its spades, else the whole hand.
TEST_F(OrderedRoom, AFollowingHumansCardsAreEnabledByTheFollowRule) {
    sim::GroupSettings s = settings({0.05, 0.05, 0.05, 0.05});
    s.fastHuman = false;
    seat(s);
    struct Follows : game::MatchObserver {
        game::GamePlayScript* controller = nullptr;
        game::OnlineMatch* online = nullptr;
        int checked = 0;
        void onHumanTurn(bool leading) override {
            if (leading) return;
            const auto led = static_cast<game::SUIT>(online->announcedSuit());
            const game::CardList& hand = controller->onlineSeat(0)->getCards();
            auto holds = [&](game::SUIT suit) {
                return std::any_of(hand.begin(), hand.end(),
                                   [&](const game::Card* c) { return c->suit() == suit; });
            };
            const bool anyLed = holds(led), anySpade = holds(game::SUIT::Spade);
            for (const game::Card* c : hand) {
                const bool allowed =
                    anyLed ? c->suit() == led : (!anySpade || c->suit() == game::SUIT::Spade);
                EXPECT_EQ(game::dragOf(c)->mIsActive, allowed) << c->gameObject().name();
            }
            ++checked;
        }
    };
    std::array<Follows, 4> follows;
    for (int i = 0; i < 4; ++i) {
        follows[i].controller = group->device(i).controller();
        follows[i].online = group->device(i).online();
        follows[i].controller->addObserver(&follows[i]);
    }
    ASSERT_TRUE(group->runUntil(
        [&] {
            int checked = 0;
            for (const Follows& f : follows) checked += f.checked;
            return checked >= 12;
        },
        3600));
    for (Follows& f : follows) f.controller->removeObserver(&f);
    refusals.unwatch(*group);
    owner->removeOnlineObserver(&sent);
}
