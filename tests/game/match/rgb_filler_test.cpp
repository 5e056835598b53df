// The turn ring on its own: it fills over 10 s, turns from its current colour to the middle colour in
// 5 s and on to the end colour in 5 more, hides itself at the end, and never goes back to its start
// colour, so each run starts where the previous one stopped.

#include <gtest/gtest.h>

#include "backends/headless/headless_backend.h"
#include "engine/core/world.h"
#include "engine/ui/sprite.h"
#include "game/match/rgb_filler.h"
#include "match_fixture.h"

using namespace game;
using game::testing::mix;
using game::testing::near;

namespace {

struct RingFixture {
    engine::World world;
    backends::HeadlessBackend backend{world};
    RGBFiller* ring = nullptr;
    engine::Sprite* sprite = nullptr;
    RingFixture() {
        engine::GameObject& o = world.createObject("TurnTimer");
        sprite = &o.addComponent<engine::Sprite>();
        ring = &o.addComponent<RGBFiller>();
        ring->loaderSprite = sprite;
        o.setActive(false);
    }
};

}  // namespace

TEST(TurnRing, ARunFillsForTenSecondsThroughTheMiddleColourToTheEndColourThenHides) {
    RingFixture f;
    const engine::Color start = f.ring->_playerTurnTimerStart, mid = f.ring->_playerTurnTimerMid,
                        end = f.ring->_playerTurnTimerEnd;
    f.ring->StartTurnTimer();
    EXPECT_TRUE(f.ring->gameObject().activeSelf());
    EXPECT_EQ(f.sprite->fillAmount(), 0.0f);
    f.backend.runFor(2.5);
    EXPECT_NEAR(f.sprite->fillAmount(), 0.25f, 1e-4f);
    EXPECT_TRUE(near(f.sprite->color(), mix(start, mid, 0.5f)));
    f.backend.runFor(2.5);
    EXPECT_TRUE(near(f.ring->_playerTurnTimerStart, mid));
    f.backend.runFor(2.5);
    EXPECT_TRUE(near(f.ring->_playerTurnTimerStart, mix(mid, end, 0.5f)));
    EXPECT_NEAR(f.sprite->fillAmount(), 0.75f, 1e-4f);
    f.backend.runFor(2.5);
    EXPECT_FALSE(f.ring->gameObject().activeSelf()) << "a run that reaches 10 s hides the ring";
    EXPECT_EQ(f.sprite->fillAmount(), 0.0f);
    EXPECT_TRUE(near(f.ring->_playerTurnTimerStart, end));
    // The next run starts from the end colour: its first phase goes from red back to the middle.
    f.ring->StartTurnTimer();
    f.backend.runFor(2.5);
    EXPECT_TRUE(near(f.ring->_playerTurnTimerStart, mix(end, mid, 0.5f)));
}

TEST(TurnRing, AStopHidesTheRingAndKeepsTheColourForTheNextRun) {
    RingFixture f;
    const engine::Color start = f.ring->_playerTurnTimerStart, mid = f.ring->_playerTurnTimerMid;
    f.ring->StartTurnTimer();
    f.backend.runFor(3.0);
    f.ring->StopTurnTimer();
    EXPECT_FALSE(f.ring->gameObject().activeSelf());
    EXPECT_EQ(f.sprite->fillAmount(), 0.0f);
    const engine::Color stopped = f.ring->_playerTurnTimerStart;
    EXPECT_TRUE(near(stopped, mix(start, mid, 0.6f)));
    f.backend.runFor(10);
    EXPECT_EQ(f.ring->_playerTurnTimerStart, stopped) << "nothing runs while the ring is stopped";
    f.ring->StartTurnTimer();
    f.backend.runFor(2.5);
    EXPECT_TRUE(near(f.ring->_playerTurnTimerStart, mix(stopped, mid, 0.5f)));
}

TEST(TurnRing, AStartDuringARunRestartsTheFillFromZeroAndTheColourFromWhereItIs) {
    RingFixture f;
    const engine::Color start = f.ring->_playerTurnTimerStart, mid = f.ring->_playerTurnTimerMid;
    f.ring->StartTurnTimer();
    f.backend.runFor(4.0);
    const engine::Color at4 = f.ring->_playerTurnTimerStart;
    EXPECT_TRUE(near(at4, mix(start, mid, 0.8f)));
    f.ring->StartTurnTimer();
    EXPECT_EQ(f.sprite->fillAmount(), 0.0f);
    f.backend.runFor(2.5);
    EXPECT_NEAR(f.sprite->fillAmount(), 0.25f, 1e-4f);
    EXPECT_TRUE(near(f.ring->_playerTurnTimerStart, mix(at4, mid, 0.5f)));
    f.backend.runFor(7.5);
    EXPECT_FALSE(f.ring->gameObject().activeSelf()) << "the restarted run ends 10 s after its start";
}

TEST(TurnRing, TheSeatsRingObjectStartsAndStopsItsRunAndNoRingIsSkipped) {
    RingFixture f;
    startTurnRing(nullptr);
    stopTurnRing(nullptr);
    engine::GameObject& bare = f.world.createObject("NoRing");
    startTurnRing(&bare);  // an object without a ring: nothing to run
    startTurnRing(&f.ring->gameObject());
    EXPECT_TRUE(f.ring->gameObject().activeSelf());
    f.backend.runFor(2.5);
    EXPECT_NEAR(f.sprite->fillAmount(), 0.25f, 1e-4f);
    stopTurnRing(&f.ring->gameObject());
    EXPECT_FALSE(f.ring->gameObject().activeSelf());
    EXPECT_EQ(f.sprite->fillAmount(), 0.0f);
}
