// Card passing: the pass button's arrow shows the stored direction (an unknown value leaves the
// arrows alone), and a card taken out of the pass selection goes back into the sorted hand; with
// pointer input a pass card let go outside the pass area leaves the selection, inside it goes back.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "engine/prefs/prefs.h"
#include "game/cards/card_list_helpers.h"
#include "game/cards/constants.h"
#include "game/match/controller_state.h"
#include "match_fixture.h"

using namespace game;
using game::testing::ControllerState;
using game::testing::FRAME;
using game::testing::Human;
using game::testing::MatchFixture;
using game::testing::near;

namespace {

std::array<bool, 3> arrows(MatchFixture& f) {
    std::array<bool, 3> out{};
    for (std::size_t i = 0; i < 3; ++i) out[i] = f.gp().mArrows[i]->activeSelf();
    return out;
}

void setArrows(MatchFixture& f, std::array<bool, 3> shown) {
    for (std::size_t i = 0; i < 3; ++i) f.gp().mArrows[i]->setActive(shown[i]);
}

bool sortedHand(const CardList& hand) {
    for (std::size_t i = 1; i < hand.size(); ++i) {
        auto key = [](const Card* c) {
            return static_cast<int>(c->suit()) * 100 + static_cast<int>(c->rank());
        };
        if (key(hand[i - 1]) > key(hand[i])) return false;
    }
    return true;
}

// After the bidding, the human moves three cards of the hand into the pass selection, as the
// restore of a stored pass would.
CardList selectThree(MatchFixture& f, std::array<std::size_t, 3> indices) {
    CardList picked;
    for (std::size_t i : indices) picked.push_back(f.hand(0)[i]);
    for (Card* c : picked) {
        f.seat(0).removeCard(c);
        engine::GameObject* slot = f.gp().getEmptySlot();
        EXPECT_NE(slot, nullptr);
        tween(c->gameObject()).moveTo(slot->worldPosition(), 0.3);
        DragDropItemEx& d = f.drag(*c);
        d.mIsPassCard = true;
        d.mCurrentTargetLocation = slot;
        d.mIsActive = true;
        ControllerState::passSelection(f.gp()).push_back(c);
    }
    f.gp().repositionCards(&f.seat(0));
    f.gp().setPassButtonState(true);
    f.gp().setDragStateForUserCards(false);
    f.runFor(0.35);
    return picked;
}

}  // namespace

TEST(PassDirection, TheArrowOfTheStoredDirectionShowsAndAnUnknownValueLeavesTheArrowsAsTheyAre) {
    struct Case {
        std::optional<int> stored;
        std::array<bool, 3> before, after;
    };
    const std::vector<Case> cases{
        {std::nullopt, {false, true, true}, {true, false, false}},  // nothing stored: left
        {Constants::PASS_DIRECTN_LEFT, {false, true, false}, {true, false, false}},
        {Constants::PASS_DIRECTN_RIGHT, {true, false, true}, {false, true, false}},
        {Constants::PASS_DIRECTN_ACROSS, {true, true, false}, {false, false, true}},
        {3, {false, true, true}, {false, true, true}},
        {3, {true, false, false}, {true, false, false}},
        {-1, {false, false, true}, {false, false, true}},
    };
    for (const Case& c : cases) {
        MatchFixture f(51, Human::None);
        if (c.stored) engine::prefs().setInt(Constants::PREF_KEY_PASS_DIRECTION, *c.stored);
        setArrows(f, c.before);
        f.gp().setPassButtonArrowDirection();
        EXPECT_EQ(arrows(f), c.after) << (c.stored ? *c.stored : -100);
    }
}

TEST(PassDirection, ThePassButtonShowsOrHidesWithTheArrowUpdated) {
    MatchFixture f(52, Human::None);
    Utils::setPassDirection(Constants::PASS_DIRECTN_RIGHT);
    EXPECT_EQ(engine::prefs().getInt(Constants::PREF_KEY_PASS_DIRECTION, -1), Constants::PASS_DIRECTN_RIGHT);
    f.gp().setPassButtonState(true);
    EXPECT_TRUE(f.gp().mPassButton->activeSelf());
    EXPECT_EQ(arrows(f), (std::array<bool, 3>{false, true, false}));
    f.gp().setPassButtonState(false);
    EXPECT_FALSE(f.gp().mPassButton->activeSelf());
    // Every new game hides it.
    f.gp().setPassButtonState(true);
    ASSERT_TRUE(f.runUntil([&] { return !f.recorder.chooserTimes.empty(); }));
    f.gp().onNewGame();
    EXPECT_FALSE(f.gp().mPassButton->activeSelf());
}

TEST(PassSelection, ACardTakenOutOfTheSelectionGoesBackIntoTheSortedHand) {
    MatchFixture f(53, Human::None);
    ASSERT_TRUE(f.runUntil([&] { return !f.recorder.chooserTimes.empty(); }));
    f.runFor(0.35);
    CardList picked = selectThree(f, {1, 5, 9});
    ASSERT_EQ(f.hand(0).size(), 10u);
    ASSERT_TRUE(f.gp().freePassSlots().empty());
    engine::GameObject* passSlot = f.drag(*picked[1]).mCurrentTargetLocation;

    f.gp().onPassCardChangeNeeded(picked[1]);
    EXPECT_EQ(f.hand(0).size(), 11u);
    EXPECT_TRUE(sortedHand(f.hand(0)));
    EXPECT_FALSE(f.drag(*picked[1]).mIsPassCard);
    ASSERT_EQ(f.gp().freePassSlots().size(), 1u);
    EXPECT_EQ(f.gp().freePassSlots().back(), passSlot) << "its pass slot is free again";
    EXPECT_EQ(f.gp().passSelection(), (CardList{picked[0], picked[2]}));
    EXPECT_FALSE(f.gp().mPassButton->activeSelf()) << "fewer than three cards selected";
    for (const Card* c : f.hand(0)) EXPECT_TRUE(f.drag(*c).mIsActive) << "the hand can be picked from again";
    f.runFor(0.35);
    const int at = f.drag(*picked[1]).mPosition;
    EXPECT_EQ(f.drag(*picked[1]).mCurrentTargetLocation,
              f.gp().mCardTargetFront[static_cast<std::size_t>(at)]);
    EXPECT_TRUE(near(picked[1]->gameObject().worldPosition(),
                     f.gp().mCardTargetFront[static_cast<std::size_t>(at)]->worldPosition()));
    // A second card out: the slot goes to the end of the free list again.
    engine::GameObject* secondSlot = f.drag(*picked[0]).mCurrentTargetLocation;
    f.gp().onPassCardChangeNeeded(picked[0]);
    EXPECT_EQ(f.gp().freePassSlots().back(), secondSlot);
    EXPECT_EQ(f.hand(0).size(), 12u);
    EXPECT_TRUE(sortedHand(f.hand(0)));
}

TEST(PassSelection, APassCardLetGoOutsideThePassAreaLeavesTheSelectionAndInsideItGoesBack) {
    MatchFixture f(54, Human::None);
    ASSERT_TRUE(f.runUntil([&] { return !f.recorder.chooserTimes.empty(); }));
    f.runFor(0.35);
    CardList picked = selectThree(f, {0, 6, 12});
    engine::GameObject* home = f.drag(*picked[1]).mCurrentTargetLocation;

    // A short move: the card still overlaps the pass area and goes back to its pass slot.
    double last = f.dragCard(*picked[1], home->worldPosition() + engine::Vec3{15, 20, 0}, f.now() + FRAME);
    f.runTo(last + 0.25);
    EXPECT_TRUE(f.drag(*picked[1]).mIsPassCard);
    EXPECT_EQ(f.gp().passSelection().size(), 3u);
    EXPECT_TRUE(near(picked[1]->gameObject().worldPosition(), home->worldPosition()));

    // Onto the table far from the pass area: out of the selection and back into the hand.
    last = f.dragCard(*picked[1], {-420, 230, 0}, f.now() + FRAME);
    f.runTo(last + 0.05);
    EXPECT_FALSE(f.drag(*picked[1]).mIsPassCard);
    EXPECT_EQ(f.gp().passSelection().size(), 2u);
    EXPECT_EQ(f.hand(0).size(), 11u);
    EXPECT_TRUE(sortedHand(f.hand(0)));
    EXPECT_TRUE(f.recorder.plays.empty()) << "taking a card out of the selection plays nothing";
}
