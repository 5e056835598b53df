// The bid chooser: a slider reading times 8, rounded to the nearest whole bid with halves going to
// the even neighbour, a reading of 0 shown and taken as 1; on a free slider, on the scene's nine-step
// slider, and from one deal's bidding to the next.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/ui/controls.h"
#include "engine/ui/label.h"
#include "game/match/bid_slider.h"
#include "match_fixture.h"

using namespace game;
using game::testing::Human;
using game::testing::MatchFixture;

namespace {

// One slider reading with the label text and the bid it must give.
struct SliderCase {
    float value;
    const char* label;
    int bid;
};

// Sets the slider to `value` from a different reading, so its change handler runs.
void setFresh(engine::Slider& slider, float value) {
    // The detour goes to the far end, which differs from every value used: 0.5 goes by way of 1,
    // 0.6 by way of 0.
    slider.setValue(value > 0.5f ? 0.0f : 1.0f);
    slider.setValue(value);
}

}  // namespace

TEST(BidSlider, AFreeSliderRoundsToTheNearestBidWithHalvesToTheEvenOne) {
    engine::World world;
    engine::GameObject& o = world.createObject("chooser");
    auto& slider = o.addComponent<engine::Slider>();
    auto& label = o.addComponent<engine::Label>("");
    auto& bid = o.addComponent<BidSlider>();
    // There is no scene to connect the parts, so the test does it, before the first change can
    // reach the handler.
    bid.mSlider = &slider;
    bid.mBidValue = &label;
    slider.addOnChange([&bid](float) { bid.onSliderValueChange(); });
    // Sixteenths are exact in a float, so 5/16 times 8 is exactly 2.5 and the halves below are
    // true ties.
    const std::vector<SliderCase> cases{
        {0.0f, "1", 1},       {1.0f / 16, "1", 1},   // 0.5 goes to 0, shown and taken as 1
        {1.0f / 8, "1", 1},   {3.0f / 16, "2", 2},   // 1.5 goes to 2
        {5.0f / 16, "2", 2},  {7.0f / 16, "4", 4},   // 2.5 to 2, 3.5 to 4
        {0.5f, "4", 4},       {0.6f, "5", 5},        // 4.8
        {13.0f / 16, "6", 6}, {15.0f / 16, "8", 8},  // 6.5 to 6, 7.5 to 8
        {1.0f, "8", 8},
    };
    for (const SliderCase& c : cases) {
        setFresh(slider, c.value);
        EXPECT_EQ(label.text(), c.label) << c.value;
        EXPECT_EQ(bid.getValue(), c.bid) << c.value;
    }
}

TEST(BidSlider, TheScenesNineStepSliderGivesTheSameBids) {
    MatchFixture f(31, Human::None);
    BidSlider& bid = *f.gp().mBidSlider;
    // Nine steps put the stops at the eighths from 0 to 1, one for each whole reading from 0 to 8.
    // The case 3/16 lies midway between two stops and must still give 2.
    ASSERT_EQ(bid.mSlider->numberOfSteps(), 9);
    const std::vector<SliderCase> cases{
        {0.0f, "1", 1}, {1.0f / 16, "1", 1}, {3.0f / 16, "2", 2}, {0.5f, "4", 4}, {1.0f, "8", 8}};
    for (const SliderCase& c : cases) {
        setFresh(*bid.mSlider, c.value);
        EXPECT_EQ(bid.mBidValue->text(), c.label) << c.value;
        EXPECT_EQ(bid.getValue(), c.bid) << c.value;
    }
}

TEST(BidSlider, TheHumansBidIsTheChoosersValueAndTheChooserOpensAtThePreviousDealsValue) {
    MatchFixture f(32, Human::Fast);
    BidSlider& bid = *f.gp().mBidSlider;
    ASSERT_TRUE(f.runUntil([&] { return f.recorder.chooserTimes.size() == 1; }));
    EXPECT_EQ(bid.mBidValue->text(), "1") << "untouched at the first deal";
    bid.mSlider->setValue(5.0f / 8);
    EXPECT_EQ(bid.mBidValue->text(), "5");
    ASSERT_TRUE(f.runUntil([&] { return f.recorder.bids.size() == 4; }));
    EXPECT_EQ(f.recorder.bids[0], std::make_pair(0, 5));
    EXPECT_EQ(f.seat(0).bid(1), 5);
    EXPECT_EQ(f.gp().seatView(f.seat(0)).scoreLabel->text(), "0/5");
    // The bots choose their own bids, so these are only held to the range 1 to 8, and each label
    // is compared with its seat's record.
    for (int s = 1; s < 4; ++s) {
        int b = f.seat(s).bid(1);
        EXPECT_GE(b, 1);
        EXPECT_LE(b, 8);
        EXPECT_EQ(f.gp().seatView(f.seat(s)).scoreLabel->text(), "0/" + std::to_string(b));
    }
    EXPECT_FALSE(bid.mDialog->activeSelf());

    ASSERT_TRUE(f.runUntil([&] { return f.recorder.chooserTimes.size() == 2; }, 300));
    EXPECT_TRUE(bid.mDialog->activeSelf());
    EXPECT_EQ(bid.mBidValue->text(), "5") << "the chooser is not reset between deals";
    // The recorder runs on across deals: 8 bids are two deals of four seats. The test leaves the
    // slider alone in the second deal, so the human's 5 is carried over.
    ASSERT_TRUE(f.runUntil([&] { return f.recorder.bids.size() == 8; }));
    EXPECT_EQ(f.seat(0).bid(2), 5);
}

TEST(BidSlider, TheNilControlBidsZeroAndAConfirmOutsideTheBiddingDoesNothing) {
    MatchFixture f(33, Human::None);
    ASSERT_TRUE(f.runUntil([&] { return f.recorder.chooserTimes.size() == 1; }));
    f.gp().onBidNill();
    EXPECT_EQ(f.seat(0).bid(1), 0);
    EXPECT_EQ(f.gp().seatView(f.seat(0)).scoreLabel->text(), "00");
    // The turn is still the human's after the bid, so it cannot be the turn alone that refuses the
    // calls below.
    EXPECT_TRUE(f.gp().isHumanTurn());
    const std::size_t bids = f.recorder.bids.size();
    // An untouched slider would bid 1 here, so the 0 at the end shows that this call changed
    // nothing. A second nil would leave 0 as well; only the count of recorded bids can catch that
    // one.
    f.gp().onBid();
    f.gp().onBidNill();
    EXPECT_EQ(f.recorder.bids.size(), bids) << "the bidding is over: no second bid";
    EXPECT_EQ(f.seat(0).bid(1), 0);
}
