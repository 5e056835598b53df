// A card back chosen in the middle of a match shows on every face-down card of the match, wherever
// the card lies: under the deck, in a bot's hand, or on the drag layer a card the player dragged
// has moved to for good.

#include <gtest/gtest.h>

#include <string>

#include "../match/match_fixture.h"
#include "engine/ui/sprite.h"
#include "game/cards/card_template.h"
#include "game/match/score_board.h"
#include "game/table/drag_drop_item_ex.h"

using namespace game;
using game::testing::FRAME;
using game::testing::Human;
using game::testing::MatchFixture;
using game::testing::plate;

namespace {

// The face-down cards of the whole scene that do not show `back`, by name.
std::string cardsNotShowing(MatchFixture& f, const std::string& back, std::size_t& faceDown) {
    std::string wrong;
    faceDown = 0;
    for (const Card* c : f.allCards()) {
        if (!c->IsFaceDown) continue;
        ++faceDown;
        if (plate(c) != back) wrong += " " + c->gameObject().name() + " (" + plate(c) + ")";
    }
    return wrong;
}

}  // namespace

TEST(CardBack, AChosenBackShowsOnEveryFaceDownCardAlsoOneThePlayerDragged) {
    MatchFixture f(51, Human::TimeOut);
    ASSERT_TRUE(f.runUntilHumanTurn());
    f.runFor(0.35);  // the hand has settled in its slots
    Card* dragged = f.hand(0)[3];
    const double last = f.dragCard(*dragged, {0, 40, 0}, f.now() + FRAME);
    f.runTo(last + FRAME);
    ASSERT_EQ(f.recorder.plays.size(), 1u);
    ASSERT_EQ(f.recorder.plays[0].card, dragged) << "the dragged card was played";
    ASSERT_NE(dragged->gameObject().parent(), f.hand(1).front()->gameObject().parent())
        << "it left the deck's object";

    // On the board between deals every card lies face down at the deck.
    ASSERT_TRUE(f.runUntil([&] { return f.gp().scoreBoard()->mIsShowing; }, 600));
    f.runFor(1);
    std::size_t faceDown = 0;
    f.gp().onCardThemeChange(f.world.find("back4"));
    EXPECT_EQ(cardsNotShowing(f, "Themes/back4", faceDown), "");
    EXPECT_EQ(faceDown, 52u);

    // In the next deal's bidding: the bots' 39 cards.
    ASSERT_TRUE(f.runUntil([&] { return f.recorder.chooserTimes.size() == 2; }, 60));
    f.gp().onCardThemeChange(f.world.find("back6"));
    EXPECT_EQ(cardsNotShowing(f, "Themes/back6", faceDown), "");
    EXPECT_EQ(faceDown, 39u);
}
