// Input that should not arrive: a drop while no turn of the human runs, a drop of a card the human
// does not hold or may not play, a missing card. Nothing is played, no card moves between places,
// the dropped card goes back to its home, and the game goes on.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/match/score_board.h"
#include "match_fixture.h"

using namespace game;
using game::testing::Human;
using game::testing::MatchFixture;
using game::testing::near;

namespace {

// A named point in the match, given as a condition that is tested while the game runs.
struct Moment {
    std::string what;
    std::function<bool(MatchFixture&)> reached;
};

// The moments follow one deal from start to end. The first is caught halfway, with seven cards in
// the human's hand, and the seat and scoreboard pointers are tested before use because the
// conditions are also evaluated before those objects exist.
std::vector<Moment> moments() {
    return {
        {"the deal", [](MatchFixture& f) { return f.gp().seat(0) && f.hand(0).size() == 7; }},
        {"the bidding", [](MatchFixture& f) { return f.gp().isShowingBidPrompt(); }},
        {"a bot's wait",
         [](MatchFixture& f) { return f.recorder.plays.size() == 2 && !f.gp().isHumanTurn(); }},
        {"the award", [](MatchFixture& f) { return f.gp().trickCards().size() == 4; }},
        {"the scoreboard",
         [](MatchFixture& f) { return f.gp().scoreBoard() && f.gp().scoreBoard()->mIsShowing; }},
    };
}

}  // namespace

TEST(BadInput, ADropWhileNoTurnOfTheHumanRunsPlaysNothingAndTheGameGoesOn) {
    for (const Moment& m : moments()) {
        SCOPED_TRACE(m.what);
        // Each moment gets its own match, so a drop at one point cannot disturb the way to the
        // next.
        MatchFixture f(91, Human::Fast);
        ASSERT_TRUE(f.runUntil([&] { return m.reached(f); }, 300));
        // Guards the premise: if the human's turn were running, the drops below could be legal
        // plays and would prove nothing.
        ASSERT_FALSE(f.gp().isHumanTurn());
        const std::size_t plays = f.recorder.plays.size();
        std::array<std::size_t, 4> sizes{};
        for (int s = 0; s < 4; ++s) sizes[static_cast<std::size_t>(s)] = f.hand(s).size();
        CardList tried;
        // One card from the human's hand, one from a bot's hand and one from the table, as far as
        // they exist at this moment. The emptiness checks are needed because front() and back() on
        // an empty list are undefined.
        if (!f.hand(0).empty()) tried.push_back(f.hand(0).front());
        if (!f.hand(2).empty()) tried.push_back(f.hand(2).back());
        if (!f.gp().trickCards().empty()) tried.push_back(f.gp().trickCards().front());
        for (Card* c : tried) {
            // Both ways in are tried: the match's handler called directly, and the release of a
            // drag.
            f.gp().onCardDroppedByPlayer(c);
            f.drag(*c).Drop();  // the drag behaviour's own release path
        }
        f.gp().onCardDroppedByPlayer(nullptr);
        EXPECT_EQ(f.recorder.plays.size(), plays);
        for (int s = 0; s < 4; ++s) EXPECT_EQ(f.hand(s).size(), sizes[static_cast<std::size_t>(s)]);
        // The game goes on: the next deal is dealt in full with every card in one place.
        const std::size_t deals = f.recorder.deals.size();
        // A new deal proves that the refused drops neither stalled the match nor lost a card,
        // since a card left in the wrong place would upset the full deal checked next.
        ASSERT_TRUE(f.runUntil([&] { return f.recorder.deals.size() == deals + 1; }, 300));
        f.expectEachCardOnce({}, "next deal");
    }
}

TEST(BadInput, DuringTheHumansTurnOnlyALegalCardOfTheHandIsPlayed) {
    MatchFixture f(92, Human::TimeOut);
    ASSERT_TRUE(f.playUntilAFollowWithIllegalCards());
    const std::size_t plays = f.recorder.plays.size();
    // The argument false asks for the split that applies when following, not leading. Both lists
    // have entries here, because the match was run to a turn with illegal cards in the hand.
    CardThrowHelper split = f.seat(0).getThrowableAndNonThrowableCards(false);
    Card* illegal = split.mNonThrowableCards.front();
    Card* botCard = f.hand(1).front();
    Card* onTable = f.gp().trickCards().front();
    // The home position is read before the drop, so the later comparison does not depend on what
    // the drop does to the card.
    const engine::Vec3 illegalHome = f.drag(*illegal).mCurrentTargetLocation->worldPosition();
    for (Card* c : {illegal, botCard, onTable}) f.gp().onCardDroppedByPlayer(c);
    f.gp().onCardDroppedByPlayer(nullptr);
    EXPECT_EQ(f.recorder.plays.size(), plays);
    EXPECT_TRUE(f.gp().isHumanTurn()) << "the turn goes on";
    // The refusals must leave the turn's timer pending; otherwise a human who then does nothing
    // would hold up the match.
    EXPECT_TRUE(f.gp().isInvoking("startTurnTimer"));
    // The refused card needs a moment to travel back before its position is compared.
    f.runFor(0.25);
    EXPECT_TRUE(near(illegal->gameObject().worldPosition(), illegalHome)) << "the refused card is back home";
    // A legal card is still accepted afterwards, so the refusals did not use up or lock the turn.
    f.gp().onCardDroppedByPlayer(split.mThrowableCards.front());
    ASSERT_EQ(f.recorder.plays.size(), plays + 1);
    EXPECT_EQ(f.recorder.plays.back().card, split.mThrowableCards.front());
    f.expectEachCardOnce(f.playedThisDeal());
}

TEST(BadInput, ASecondPlayInTheSameTurnIsRefused) {
    MatchFixture f(93, Human::TimeOut);
    ASSERT_TRUE(f.runUntilHumanTurn());
    // Both cards are picked before the first play, because removing one shifts the later
    // positions: the card at 8 would then be at 7.
    Card* first = f.hand(0)[3];
    Card* second = f.hand(0)[8];
    f.gp().onCardDroppedByPlayer(first);
    // No time passes between the two drops, so the second must be refused by the turn's state and
    // not by a later step of the match.
    f.gp().onCardDroppedByPlayer(second);
    ASSERT_EQ(f.recorder.plays.size(), 1u);
    EXPECT_EQ(f.recorder.plays[0].card, first);
    // Thirteen cards less the one played; the second card must still be in the hand.
    EXPECT_EQ(f.hand(0).size(), 12u);
    ASSERT_TRUE(f.runUntil([&] { return f.recorder.trickWinners.size() == 1; }, 10));
    f.expectEachCardOnce(f.playedThisDeal());
}
