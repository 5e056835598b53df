// The deal as it lands on the table: card 4r + n of the deal list goes to seat n, slot r; the
// human's cards fly face up and larger, the bots' face down and smaller, none can be dragged; after
// the bidding only the human's hand is sorted, the bots' stay in deal order. Checked for the first
// deal (the deck's build order) and the second (the order of the reshuffle at the deal's end).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/sprite.h"
#include "game/cards/card_template.h"
#include "game/themes/theme_tiles.h"
#include "match_fixture.h"

using namespace game;
using game::testing::Human;
using game::testing::MatchFixture;
using game::testing::plate;

namespace {

bool sortedBySuitThenRank(const CardList& hand) {
    return std::is_sorted(hand.begin(), hand.end(), [](const Card* a, const Card* b) {
        if (a->suit() != b->suit()) return a->suit() < b->suit();
        return a->rank() < b->rank();
    });
}

// Checks the table right after the deal's last card has left the deck, before the bidding opens.
void expectDealtAsTheRuleSays(MatchFixture& f, const CardList& order) {
    ASSERT_EQ(order.size(), 52u);
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE("seat " + std::to_string(n));
        const CardList& hand = f.hand(n);
        ASSERT_EQ(hand.size(), 13u);
        for (int r = 0; r < 13; ++r) {
            const Card* card = hand[static_cast<std::size_t>(r)];
            SCOPED_TRACE("slot " + std::to_string(r));
            EXPECT_EQ(card, order[static_cast<std::size_t>(4 * r + n)]) << "card 4r + n";
            engine::GameObject* slot = f.gp().seatView(f.seat(n)).cardTargets[static_cast<std::size_t>(r)];
            EXPECT_EQ(f.drag(*card).mCurrentTargetLocation, slot);
            EXPECT_EQ(f.drag(*card).mPosition, 13 * r);
            EXPECT_FALSE(f.drag(*card).mIsActive) << "no card can be dragged during the deal";
            // The root takes the slot's depth + 10 (the renderer's offset).
            EXPECT_EQ(card->gameObject().getComponent<engine::Sprite>()->depth(), slotDepth(slot) + 10);
            const float scale = card->gameObject().localScale().x;
            if (n == 0) {
                EXPECT_FALSE(card->IsFaceDown);
                EXPECT_EQ(plate(card), "Cards/CardFront");
                EXPECT_FLOAT_EQ(scale, 0.7f);
            } else {
                EXPECT_TRUE(card->IsFaceDown);
                EXPECT_EQ(plate(card), themes::cardBackPicture());
                EXPECT_FLOAT_EQ(scale, 0.4f);
            }
        }
    }
}

}  // namespace

TEST(Deal, EachCardGoesToItsSeatAndSlotFaceAndScaleBySeatInTheFirstAndSecondDeal) {
    MatchFixture f(31, Human::Fast);
    for (std::size_t deal = 1; deal <= 2; ++deal) {
        SCOPED_TRACE("deal " + std::to_string(deal));
        ASSERT_TRUE(f.runUntil([&] { return f.recorder.deals.size() == deal; }, 600));
        const CardList order = f.gp().cards();
        expectDealtAsTheRuleSays(f, order);
        // The observer was told the same hands.
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(f.recorder.deals.back()[static_cast<std::size_t>(n)], f.hand(n));

        // After the bidding (the bots' bids lay their hands out again) only the human's hand is sorted.
        ASSERT_TRUE(f.runUntilHumanTurn(5));
        EXPECT_TRUE(sortedBySuitThenRank(f.hand(0)));
        for (int n = 1; n < 4; ++n) {
            SCOPED_TRACE("seat " + std::to_string(n));
            for (int r = 0; r < 13; ++r) {
                const Card* card = f.hand(n)[static_cast<std::size_t>(r)];
                EXPECT_EQ(card, order[static_cast<std::size_t>(4 * r + n)]) << "still in deal order";
                EXPECT_EQ(f.drag(*card).mCurrentTargetLocation,
                          f.gp().seatView(f.seat(n)).cardTargets[static_cast<std::size_t>(r)]);
                EXPECT_TRUE(card->IsFaceDown);
            }
        }
    }
}
