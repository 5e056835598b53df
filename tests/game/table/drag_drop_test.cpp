// The drag rules with real pointer input through the headless backend: let go over the hand area the
// card goes back, anywhere else it is played; only the cards the rules allow can be picked up; a
// second pointer does not move or drop the held card; a card held when the hand is switched off goes
// home, and one played while held stays played.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/ui/box_collider.h"
#include "game/match/match_fixture.h"

using namespace game;
using engine::Vec3;
using game::testing::FRAME;
using game::testing::Human;
using game::testing::MatchFixture;
using game::testing::near;

namespace {

bool inHand(MatchFixture& f, const Card* c) {
    const CardList& h = f.hand(0);
    return std::find(h.begin(), h.end(), c) != h.end();
}

std::size_t humanPlays(MatchFixture& f) {
    return static_cast<std::size_t>(std::count_if(f.recorder.plays.begin(), f.recorder.plays.end(),
                                                  [](const auto& p) { return p.seat == 0; }));
}

// Runs to the human's turn and on until the hand has settled in its slots (the layout's moves take
// 0.3 s; while they run they hold the card where they take it).
bool settledHumanTurn(MatchFixture& f) {
    if (!f.runUntilHumanTurn()) return false;
    f.runFor(0.35);
    return true;
}

const Vec3 TABLE_CENTRE{0, 40, 0};
const Vec3 TABLE_CORNER{-420, 230, 0};

}  // namespace

TEST(DragDrop, ACardLetGoOverTheHandAreaGoesBackToItsSlotAndIsNotPlayed) {
    MatchFixture f(11, Human::TimeOut);
    ASSERT_TRUE(settledHumanTurn(f));
    Card* card = f.hand(0)[4];
    engine::GameObject* slot = f.gp().mCardTargetFront[4];
    ASSERT_EQ(f.drag(*card).mCurrentTargetLocation, slot);
    // Thirty pixels up: still over the hand area.
    Vec3 to = card->gameObject().worldPosition() + Vec3{0, 30, 0};
    double last = f.dragCard(*card, to, f.now() + FRAME, 0, 3, false);
    f.runTo(last);
    EXPECT_TRUE(f.drag(*card).mPressed);
    EXPECT_TRUE(f.drag(*card).mIsDragging);
    EXPECT_GT(card->gameObject().worldPosition().y, slot->worldPosition().y + 5) << "the held card follows";
    EXPECT_FALSE(card->gameObject().getComponent<engine::BoxCollider>()->enabled()) << "off while held";
    f.backend.release(last + FRAME, 0, f.toScreen(to));
    f.runTo(last + FRAME + 0.25);
    EXPECT_FALSE(f.drag(*card).mPressed);
    EXPECT_TRUE(card->gameObject().getComponent<engine::BoxCollider>()->enabled());
    EXPECT_TRUE(near(card->gameObject().worldPosition(), slot->worldPosition()));
    EXPECT_TRUE(near(card->gameObject().worldEuler(), slot->worldEuler()));
    EXPECT_TRUE(inHand(f, card));
    EXPECT_EQ(humanPlays(f), 0u);
    EXPECT_TRUE(f.gp().isHumanTurn());
}

TEST(DragDrop, ACardLetGoAnywhereOutsideTheHandAreaIsPlayed) {
    for (Vec3 where : {TABLE_CENTRE, TABLE_CORNER, Vec3{560, -300, 0}}) {
        MatchFixture f(12, Human::TimeOut);
        ASSERT_TRUE(settledHumanTurn(f));
        Card* card = f.hand(0)[9];
        double last = f.dragCard(*card, where, f.now() + FRAME);
        f.runTo(last + 0.2);
        ASSERT_EQ(humanPlays(f), 1u) << where.x << "," << where.y;
        EXPECT_EQ(f.recorder.plays[0].card, card);
        EXPECT_FALSE(inHand(f, card));
        EXPECT_EQ(f.gp().trickCards().front(), card);
        EXPECT_EQ(f.drag(*card).mCurrentTargetLocation, f.gp().mLeadTargets[0]);
        EXPECT_TRUE(near(card->gameObject().worldPosition(), f.gp().mLeadTargets[0]->worldPosition()));
        // It lies at the lead target's angle: the drag's upright and back-home turns do not undo it.
        EXPECT_TRUE(near(card->gameObject().worldEuler(), f.gp().mLeadTargets[0]->worldEuler()));
        EXPECT_FALSE(f.drag(*card).mIsActive);
        EXPECT_FALSE(f.gp().isHumanTurn());
        EXPECT_FALSE(f.gp().isInvoking("startTurnTimer"));
        f.expectEachCardOnce(f.playedThisDeal());
    }
}

TEST(DragDrop, OnlyTheCardsTheRulesAllowCanBePickedUp) {
    MatchFixture f(13, Human::TimeOut);
    ASSERT_TRUE(f.playUntilAFollowWithIllegalCards());
    CardThrowHelper split = f.seat(0).getThrowableAndNonThrowableCards(false);
    Card* illegal = split.mNonThrowableCards.front();
    Card* legal = split.mThrowableCards.front();
    EXPECT_FALSE(f.drag(*illegal).mIsActive);
    EXPECT_TRUE(f.drag(*legal).mIsActive);
    const std::size_t before = humanPlays(f);
    const Vec3 home = illegal->gameObject().worldPosition();

    double last = f.dragCard(*illegal, TABLE_CENTRE, f.now() + FRAME);
    f.runTo(last + 0.3);
    EXPECT_EQ(humanPlays(f), before) << "a card the rules forbid cannot be dragged out";
    EXPECT_TRUE(inHand(f, illegal));
    EXPECT_FALSE(f.drag(*illegal).mPressed);
    EXPECT_TRUE(near(illegal->gameObject().worldPosition(), home)) << "it never moved";
    EXPECT_TRUE(f.gp().isHumanTurn());

    last = f.dragCard(*legal, TABLE_CENTRE, f.now() + FRAME);
    f.runTo(last + 0.2);
    EXPECT_EQ(humanPlays(f), before + 1);
    EXPECT_EQ(f.recorder.plays.back().card, legal);
}

TEST(DragDrop, ASecondPointerNeitherMovesNorDropsTheHeldCard) {
    MatchFixture f(14, Human::TimeOut);
    ASSERT_TRUE(settledHumanTurn(f));
    Card* held = f.hand(0)[2];
    const Vec3 start = held->gameObject().worldPosition();
    double t = f.dragCard(*held, start + Vec3{0, 40, 0}, f.now() + FRAME, 0, 2, false);
    f.runTo(t);
    const Vec3 heldAt = held->gameObject().worldPosition();
    // Pointer 1 presses the bare table and sweeps across it, then lets go over the table centre.
    engine::Vec2 bare = f.toScreen({300, 120, 0});
    ASSERT_EQ(engine::PointerRouter::hitTest(f.world, {300, 120, 0}), nullptr);
    f.backend.press(t + FRAME, 1, bare);
    for (int i = 1; i <= 4; ++i)
        f.backend.move(t + FRAME * (1 + i), 1, bare + engine::Vec2{-60.0f * i, 40.0f * i});
    f.backend.release(t + FRAME * 6, 1, f.toScreen(TABLE_CENTRE));
    // Pointer 1 also presses where the held card is: its collider is off, so it cannot take it.
    f.backend.press(t + FRAME * 7, 1, f.toScreen(heldAt));
    f.backend.release(t + FRAME * 8, 1, f.toScreen(TABLE_CENTRE));
    f.runTo(t + FRAME * 9);
    EXPECT_TRUE(near(held->gameObject().worldPosition(), heldAt)) << "the second pointer moved the held card";
    EXPECT_TRUE(f.drag(*held).mPressed);
    EXPECT_EQ(f.drag(*held).mTouchID, 0);
    EXPECT_TRUE(inHand(f, held));
    // The holding pointer still decides: let go over the hand area, the card goes home.
    f.backend.release(t + FRAME * 10, 0, f.toScreen(heldAt));
    f.runTo(t + FRAME * 10 + 0.25);
    EXPECT_TRUE(near(held->gameObject().worldPosition(), start));
    EXPECT_TRUE(inHand(f, held));
    // Pointer 1's second press, at most on a neighbour that it never moved, played nothing either.
    EXPECT_EQ(humanPlays(f), 0u);
}

TEST(DragDrop, ASecondFingersCardDroppedFirstSendsTheHeldCardHomeWhenLetGo) {
    MatchFixture f(15, Human::TimeOut);
    ASSERT_TRUE(settledHumanTurn(f));
    Card* first = f.hand(0)[1];
    Card* second = f.hand(0)[11];
    double t = f.dragCard(*first, TABLE_CORNER, f.now() + FRAME, 0, 3, false);
    t = f.dragCard(*second, TABLE_CENTRE, t + FRAME, 1, 3, true);
    f.runTo(t + FRAME);
    ASSERT_EQ(humanPlays(f), 1u);
    EXPECT_EQ(f.recorder.plays[0].card, second);
    EXPECT_TRUE(f.drag(*first).mPressed) << "the first card is still held";
    // Letting the first card go over the table: the hand is switched off now, so it goes home.
    f.backend.release(t + 2 * FRAME, 0, f.toScreen(TABLE_CORNER));
    f.runTo(t + 2 * FRAME + 0.35);  // past the gap closing's 0.3 s move and the 0.2 s move home
    EXPECT_EQ(humanPlays(f), 1u);
    EXPECT_TRUE(inHand(f, first));
    EXPECT_FALSE(f.drag(*first).mPressed);
    EXPECT_TRUE(first->gameObject().getComponent<engine::BoxCollider>()->enabled());
    EXPECT_TRUE(
        near(first->gameObject().worldPosition(), f.drag(*first).mCurrentTargetLocation->worldPosition()));
    // The game goes on to the human's next turn with every card in one place.
    ASSERT_TRUE(f.runUntilHumanTurn(30));
    f.expectEachCardOnce(f.playedThisDeal());
}

TEST(DragDrop, ACardHeldThroughTheTimeOutGoesHomeWhenLetGo) {
    // Hold a card that the hand's gap closing after the time-out's play leaves in its slot, so only
    // the release can bring it back. Slots 0 to 5 shift up when the played card was in slot 6 or
    // higher, the slots above it shift down otherwise; a play from slot 0 or 12 moves every card, so
    // a deal whose time-out card lies there is passed over.
    std::unique_ptr<MatchFixture> fixture;
    Card* timeOutCard = nullptr;
    int removed = 0;
    for (std::uint64_t seed = 16; seed < 40; ++seed) {
        fixture.reset();  // one scene, backend and seed at a time
        fixture = std::make_unique<MatchFixture>(seed, Human::TimeOut);
        ASSERT_TRUE(settledHumanTurn(*fixture));
        timeOutCard = fixture->seat(0).getRandomThrowCardOnTimeUp(true);
        const CardList& h = fixture->hand(0);
        removed = static_cast<int>(std::find(h.begin(), h.end(), timeOutCard) - h.begin());
        if (removed > 0 && removed < 12) break;
    }
    MatchFixture& f = *fixture;
    ASSERT_TRUE(removed > 0 && removed < 12);
    Card* held = removed >= 6 ? f.hand(0).back() : f.hand(0).front();
    const Vec3 home = held->gameObject().worldPosition();
    f.dragCard(*held, TABLE_CENTRE, f.now() + FRAME, 0, 3, false);
    ASSERT_TRUE(f.runUntil([&] { return humanPlays(f) == 1; }, 10));
    EXPECT_EQ(f.recorder.plays[0].card, timeOutCard);
    EXPECT_TRUE(f.drag(*held).mPressed);
    f.runFor(0.35);
    EXPECT_FALSE(near(held->gameObject().worldPosition(), home, 50)) << "still where the pointer holds it";
    f.backend.release(f.now() + FRAME, 0, f.toScreen(TABLE_CENTRE));
    f.runFor(0.3);
    EXPECT_EQ(humanPlays(f), 1u) << "the release of a card held over the time-out plays nothing";
    EXPECT_TRUE(inHand(f, held));
    EXPECT_TRUE(near(held->gameObject().worldPosition(), home));
    EXPECT_TRUE(
        near(held->gameObject().worldPosition(), f.drag(*held).mCurrentTargetLocation->worldPosition()));
    EXPECT_TRUE(held->gameObject().getComponent<engine::BoxCollider>()->enabled());
}

TEST(DragDrop, ACardThatTheTimeOutPlaysWhileHeldStaysOnTheTableWhenLetGo) {
    MatchFixture f(17, Human::TimeOut);
    ASSERT_TRUE(f.runUntilHumanTurn());
    const double turn = f.now();
    Card* card = f.seat(0).getRandomThrowCardOnTimeUp(true);
    f.dragCard(*card, TABLE_CORNER, turn + FRAME, 0, 3, false);
    f.runTo(turn + 9.0 + FRAME);
    ASSERT_EQ(humanPlays(f), 1u);
    ASSERT_EQ(f.recorder.plays[0].card, card);
    EXPECT_FALSE(f.drag(*card).mPressed) << "played for the human, the card is no longer held";
    // Hold on past the award and the gather of the trick, then let go.
    ASSERT_TRUE(f.runUntil([&] { return !f.recorder.trickWinners.empty(); }, 30));
    f.runFor(0.6);
    const int winner = f.recorder.trickWinners[0];
    f.backend.move(f.now() + FRAME, 0, f.toScreen({0, 0, 0}));
    f.backend.release(f.now() + 2 * FRAME, 0, f.toScreen({0, 0, 0}));
    f.runFor(0.4);
    EXPECT_TRUE(near(card->gameObject().worldPosition(),
                     f.gp().mTrickTargets[static_cast<std::size_t>(winner)]->worldPosition()))
        << "the card stays on the winner's pile";
    EXPECT_EQ(humanPlays(f), 1u);
}

TEST(DragDrop, ACardIsNotPickedUpOutsideTheHumansTurn) {
    MatchFixture f(18, Human::TimeOut);
    // During the bidding the hand lies sorted in its slots but nothing is draggable.
    ASSERT_TRUE(f.runUntil([&] { return !f.recorder.chooserTimes.empty(); }));
    f.runFor(0.4);
    Card* card = f.hand(0)[6];
    const Vec3 home = card->gameObject().worldPosition();
    double last = f.dragCard(*card, TABLE_CENTRE, f.now() + FRAME);
    f.runTo(last + 0.1);
    EXPECT_FALSE(f.drag(*card).mPressed);
    EXPECT_TRUE(near(card->gameObject().worldPosition(), home));
    EXPECT_EQ(humanPlays(f), 0u);
}
