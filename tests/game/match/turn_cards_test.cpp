// Which of the human's cards can be picked up, and how they look, at each of its turns: leading,
// every card; following, only the cards the rule allows, the others greyed out.

#include <gtest/gtest.h>

#include "engine/ui/sprite.h"
#include "game/cards/card_manager.h"
#include "game/rules/black_lady.h"
#include "match_fixture.h"

using namespace game;
using game::testing::Human;
using game::testing::MatchFixture;

namespace {

// At each of the human's plays (before its hand is locked again), checks the rest of its hand.
struct TurnCheck : MatchObserver {
    MatchFixture* f = nullptr;
    int leads = 0, follows = 0, greyed = 0;
    void onPlay(int seat, const Card& played) override {
        if (seat != 0) return;
        const bool leading = f->gp().trickCards().empty();
        (leading ? leads : follows) += 1;
        // The rule as it stood for the turn: the played card has already left the hand.
        CardList turnHand = f->hand(0);
        turnHand.push_back(const_cast<Card*>(&played));
        const PlayableCards playable = BlackLady().playableCards(turnHand, f->seat(0).mSuit, leading);
        for (Card* card : f->hand(0)) {
            SCOPED_TRACE(card->GetSuitString() + card->GetRankString() +
                         (leading ? " leading" : " following"));
            const bool allowed = leading || playable.allows(card);
            EXPECT_EQ(f->drag(*card).mIsActive, allowed);
            const CardFaceCache& face = card->faceCache();
            ASSERT_NE(face.plate, nullptr);
            EXPECT_EQ(face.plate->color().r, allowed ? 1.0f : CardManager::DISABLED_PLATE);
            if (!allowed) ++greyed;
        }
    }
};

}  // namespace

TEST(HumanTurnCards, LeadingEveryCardFollowingOnlyTheAllowedOnes) {
    MatchFixture f(4, Human::Fast);
    TurnCheck check;
    check.f = &f;
    f.gp().addObserver(&check);
    // Two deals: the leads after a trick the human had to follow in are among them.
    ASSERT_TRUE(f.runUntil([&] { return check.leads + check.follows == 26; }, 600));
    EXPECT_GT(check.leads, 1);
    EXPECT_GT(check.follows, 1);
    EXPECT_GT(check.greyed, 0) << "some turn forbade a card";
    f.gp().removeObserver(&check);
}
