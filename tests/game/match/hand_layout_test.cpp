// Hand layout and card motion: the gap a played card leaves closes toward the centre slot from the
// side that held more cards; a hand lays into slots 0 upwards; the centred placement of a restored
// hand; the gathered deck's depths; the throw.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/ui/sprite.h"
#include "game/cards/card_manager.h"
#include "game/match/match_fixture.h"

using namespace game;
using game::testing::Human;
using game::testing::MatchFixture;
using game::testing::near;

namespace {

// The human's hand sorted and laid into slots 0 to 12, with its moves finished.
void settledFullHand(MatchFixture& f) {
    ASSERT_TRUE(f.runUntilHumanTurn());
    f.runFor(0.35);
    for (int i = 0; i < 13; ++i) ASSERT_EQ(f.drag(*f.hand(0)[static_cast<std::size_t>(i)]).mPosition, i);
}

std::vector<int> positions(MatchFixture& f, int seat) {
    std::vector<int> out;
    for (const Card* c : f.hand(seat)) out.push_back(f.drag(*c).mPosition);
    return out;
}

std::vector<int> run(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) out.push_back(i);
    return out;
}

int rootDepth(const Card& c) {
    return c.gameObject().getComponent<engine::Sprite>()->depth();
}

}  // namespace

TEST(HandLayout, PlayingFromAFullHandClosesTheGapFromTheSideWithMoreCards) {
    struct Case {
        int playedSlot;
        std::vector<int> slotsAfter;
        std::vector<int> moved;  // slots (before the play) whose cards move
        bool movedDown;
    };
    const std::vector<Case> cases{
        {0, run(0, 11), run(1, 12), true},    // left 5, right 6: the right side moves down
        {6, run(1, 12), run(0, 5), false},    // 6 and 6: the left side moves up
        {12, run(1, 12), run(0, 11), false},  // left 6, right 5: the left side moves up
        {3,
         [] {  // left 5, right 6: the cards above slot 3 move down
             std::vector<int> v = run(0, 2);
             for (int i = 3; i <= 11; ++i) v.push_back(i);
             return v;
         }(),
         run(4, 12), true},
        {9,
         [] {  // left 6, right 5: the cards below slot 9 move up
             std::vector<int> v = run(1, 9);
             for (int i = 10; i <= 12; ++i) v.push_back(i);
             return v;
         }(),
         run(0, 8), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("played slot " + std::to_string(c.playedSlot));
        MatchFixture f(41, Human::None);
        ASSERT_TRUE(f.runUntil([&] { return !f.recorder.chooserTimes.empty(); }));
        f.gp().onBid();
        settledFullHand(f);
        CardList before = f.hand(0);
        std::vector<engine::Vec3> eulers;
        for (const Card* card : before) eulers.push_back(card->gameObject().worldEuler());
        Card* played = before[static_cast<std::size_t>(c.playedSlot)];
        f.gp().throwCard_2(&f.seat(0), played);

        EXPECT_EQ(f.hand(0).size(), 12u);
        EXPECT_EQ(positions(f, 0), c.slotsAfter);
        for (int s = 0; s < 13; ++s) {
            if (s == c.playedSlot) continue;
            const Card& card = *before[static_cast<std::size_t>(s)];
            bool moves = std::find(c.moved.begin(), c.moved.end(), s) != c.moved.end();
            int expected = moves ? (c.movedDown ? s - 1 : s + 1) : s;
            EXPECT_EQ(f.drag(card).mPosition, expected) << "card from slot " << s;
            EXPECT_EQ(f.drag(card).mCurrentTargetLocation,
                      f.gp().mCardTargetFront[static_cast<std::size_t>(expected)]);
            // Moving down the card takes the lower slot's angle at once; moving up it turns in 0.1 s.
            if (moves && c.movedDown) {
                EXPECT_TRUE(near(card.gameObject().worldEuler(),
                                 f.gp().mCardTargetFront[static_cast<std::size_t>(expected)]->worldEuler()));
            }
            if (moves && !c.movedDown) {
                EXPECT_TRUE(near(card.gameObject().worldEuler(), eulers[static_cast<std::size_t>(s)]));
            }
        }
        // Depths stay as they were; after 0.3 s every card lies in its new slot at its angle.
        f.runFor(0.35);
        for (const Card* card : f.hand(0)) {
            engine::GameObject* slot =
                f.gp().mCardTargetFront[static_cast<std::size_t>(f.drag(*card).mPosition)];
            EXPECT_TRUE(near(card->gameObject().worldPosition(), slot->worldPosition()));
            EXPECT_TRUE(near(card->gameObject().worldEuler(), slot->worldEuler()));
        }
    }
}

TEST(HandLayout, PlayingTheOnlyCardOfAHandMovesNothing) {
    MatchFixture f(42, Human::None);
    ASSERT_TRUE(f.runUntil([&] { return !f.recorder.chooserTimes.empty(); }));
    f.gp().onBid();
    f.runFor(0.35);
    Player& bot = f.seat(2);
    Card* last = bot.getCards()[4];
    bot.clearCards();
    bot.mMeld.addCard(last);
    f.gp().repositionCards(&bot);
    std::vector<std::vector<int>> others;
    for (int s : {0, 1, 3}) others.push_back(positions(f, s));
    f.gp().throwCard_2(&bot, last);
    EXPECT_TRUE(bot.getCards().empty());
    EXPECT_EQ(bot.mTrickCard, last);
    EXPECT_EQ(f.drag(*last).mCurrentTargetLocation, f.gp().mLeadTargets[2]);
    std::size_t k = 0;
    for (int s : {0, 1, 3}) EXPECT_EQ(positions(f, s), others[k++]);
}

TEST(HandLayout, AFiveCardHandFillsSlotsZeroToFourNotTheCentre) {
    MatchFixture f(43, Human::None);
    ASSERT_TRUE(f.runUntil([&] { return !f.recorder.chooserTimes.empty(); }));
    Player& bot = f.seat(1);
    CardList five(bot.getCards().begin(), bot.getCards().begin() + 5);
    bot.clearCards();
    for (Card* c : five) bot.mMeld.addCard(c);
    f.gp().repositionCards(&bot);
    f.runFor(0.35);
    EXPECT_EQ(positions(f, 1), run(0, 4));
    for (int i = 0; i < 5; ++i) {
        const Card& card = *five[static_cast<std::size_t>(i)];
        engine::GameObject* slot = f.gp().mCardTargetLeft[static_cast<std::size_t>(i)];
        EXPECT_EQ(f.drag(card).mCurrentTargetLocation, slot);
        EXPECT_TRUE(near(card.gameObject().worldPosition(), slot->worldPosition()));
        EXPECT_TRUE(near(card.gameObject().worldEuler(), slot->worldEuler()));
        // The card takes its slot's depth (the renderer draws its root ten above it).
        EXPECT_EQ(rootDepth(card) - slot->getComponent<engine::Sprite>()->depth(),
                  rootDepth(*five[0]) - f.gp().mCardTargetLeft[0]->getComponent<engine::Sprite>()->depth());
    }
    EXPECT_GT(rootDepth(*five[4]), rootDepth(*five[0]));
}

TEST(HandLayout, TheCentredPlacementPutsTheMiddleCardInTheCentreSlot) {
    struct Case {
        std::size_t cards;
        std::vector<int> slots;
    };
    const std::vector<Case> cases{{1, {6}}, {2, {5, 6}}, {5, run(4, 8)}, {12, run(0, 11)}, {13, run(0, 12)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cards) + " cards");
        MatchFixture f(44, Human::None);
        ASSERT_TRUE(f.runUntil([&] { return !f.recorder.chooserTimes.empty(); }));
        Player& bot = f.seat(3);
        CardList kept(bot.getCards().begin(), bot.getCards().begin() + static_cast<std::ptrdiff_t>(c.cards));
        bot.clearCards();
        for (Card* card : kept) bot.mMeld.addCard(card);
        f.gp().repositionCardsToCenter(bot.getCards(), 3);
        f.runFor(0.35);
        EXPECT_EQ(positions(f, 3), c.slots);
        for (const Card* card : kept) {
            engine::GameObject* slot =
                f.gp().mPlayerTargets[static_cast<std::size_t>(3 * 13 + f.drag(*card).mPosition)];
            EXPECT_EQ(f.drag(*card).mCurrentTargetLocation, slot);
            EXPECT_TRUE(near(card->gameObject().worldPosition(), slot->worldPosition()));
        }
    }
    MatchFixture f(44, Human::None);
    CardList none;
    f.gp().repositionCardsToCenter(none, 0);  // an empty hand: nothing happens
}

TEST(HandLayout, TheGatheredDeckLiesFaceDownAtTheAnchorWithDepthsZeroToTwoHundredFiftyFive) {
    MatchFixture f(45, Human::None);
    ASSERT_TRUE(f.runUntil([&] { return !f.recorder.chooserTimes.empty(); }));
    f.runFor(0.35);  // the human's hand has been laid out
    const CardList& cards = f.gp().cards();
    ASSERT_EQ(cards.size(), 52u);
    f.drag(*cards[7]).mIsPassCard = true;
    f.gp().moveCardsToDeckPos();
    f.runFor(0.15);
    const int base = rootDepth(*cards[0]);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const Card& c = *cards[i];
        EXPECT_EQ(rootDepth(c) - base, static_cast<int>(5 * i)) << i;
        EXPECT_TRUE(c.IsFaceDown);
        EXPECT_TRUE(near(c.gameObject().worldPosition(), f.gp().mDeckInitialPos->worldPosition()));
        EXPECT_TRUE(near(c.gameObject().localScale(), {0.6f, 0.6f, 0.6f}));
        EXPECT_FALSE(f.drag(c).mIsPassCard);
    }
    EXPECT_EQ(rootDepth(*cards[51]) - base, 255);
    // Depth 0 is the first card's: the renderer puts it where a card set to depth 0 goes.
    CardManager::Instance()->SetCardDepth(cards[0], 0);
    EXPECT_EQ(rootDepth(*cards[0]), base);
}

TEST(HandMotion, AThrowFliesTheCardFaceUpToTheSeatsLeadTargetAndRecordsThePlay) {
    MatchFixture f(46, Human::None);
    ASSERT_TRUE(f.runUntil([&] { return !f.recorder.chooserTimes.empty(); }));
    f.gp().onBid();
    f.runFor(0.35);
    Player& bot = f.seat(3);
    Card* card = bot.getCards()[5];
    EXPECT_TRUE(card->IsFaceDown);
    f.gp().throwCard_2(&bot, card);
    f.runFor(0.12);
    engine::GameObject* lead = f.gp().mLeadTargets[3];
    EXPECT_TRUE(near(card->gameObject().worldPosition(), lead->worldPosition()));
    EXPECT_TRUE(near(card->gameObject().worldEuler(), lead->worldEuler()));
    EXPECT_TRUE(near(card->gameObject().localScale(), {0.6f, 0.6f, 0.6f}));
    EXPECT_FALSE(card->IsFaceDown);
    EXPECT_FALSE(f.drag(*card).mIsActive);
    EXPECT_EQ(f.drag(*card).mCurrentTargetLocation, lead);
    EXPECT_EQ(bot.getCards().size(), 12u);
    EXPECT_EQ(bot.mTrickCard, card);
    EXPECT_EQ(f.gp().lastTrickPlayer(), 3);
    ASSERT_FALSE(f.gp().playerToCardMap().empty());
    EXPECT_EQ(f.gp().playerToCardMap().back().mCard, card);
    // A card that is not in the seat's hand is not played: no hand loses a card, none moves.
    Card* other = f.hand(1)[0];
    const std::size_t entries = f.gp().playerToCardMap().size();
    std::vector<int> before = positions(f, 3);
    f.gp().throwCard_2(&bot, other);
    EXPECT_EQ(f.hand(1).size(), 13u);
    EXPECT_EQ(f.gp().playerToCardMap().size(), entries);
    EXPECT_EQ(positions(f, 3), before);
    EXPECT_EQ(bot.mTrickCard, card);
}
