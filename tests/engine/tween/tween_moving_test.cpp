#include <gtest/gtest.h>

#include "engine/app/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"

using namespace engine;

// A backend sleeps while nothing moves: a delayed tween is not moving before its delay has passed,
// moves until its end, and stops counting once it has ended, been cancelled or lost its object.
TEST(TweensMoving, FromStartAfterDelayUntilEnd) {
    World w;
    FrameLoop loop(w);
    GameObject& o = w.createObject("card");
    EXPECT_FALSE(w.tweens().anyMoving(w.now()));
    tween(o).moveTo({100, 0, 0}, 0.5).delay(0.5);
    EXPECT_FALSE(w.tweens().anyMoving(w.now()));
    loop.runFor(0.25, StepMode::Fixed);
    EXPECT_FALSE(w.tweens().anyMoving(w.now()));
    loop.runFor(0.5, StepMode::Fixed);
    EXPECT_TRUE(w.tweens().anyMoving(w.now()));
    loop.runFor(0.5, StepMode::Fixed);
    EXPECT_FALSE(w.tweens().anyMoving(w.now()));
}

TEST(TweensMoving, CancelledOrOrphanedTweensDoNotCount) {
    World w;
    FrameLoop loop(w);
    GameObject& a = w.createObject("a");
    GameObject& b = w.createObject("b");
    uint64_t id = tween(a).moveTo({100, 0, 0}, 2.0).id();
    tween(b).scaleTo({2, 2, 2}, 2.0);
    loop.stepFixed();
    EXPECT_TRUE(w.tweens().anyMoving(w.now()));
    w.tweens().cancel(id);
    EXPECT_TRUE(w.tweens().anyMoving(w.now()));
    w.destroy(b);
    EXPECT_FALSE(w.tweens().anyMoving(w.now()));
}
